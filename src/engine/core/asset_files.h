// The asset folder as the game reads it: data/*.json as they stand in the tree, art/**.png baked
// from the SVG sources. Paths here are relative to it: "data/units.json", "art/units/archer/icon.png".
//
//   auto units = LoadAssetRecord<UnitTable>("data/units.json");
//   if (!units) return Fail(units.error);   // "data/units.json: $.units[2].cost: expected an integer ..."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/records.h"

namespace keg {

// By default $KEG_ASSETS, else the folder "assets" beside the program.
const std::string& AssetRoot();
void SetAssetRoot(std::string root);

std::string AssetPath(std::string_view relative);
bool AssetExists(std::string_view relative);
// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadAssetText(std::string_view relative);

// A baked picture by its sprite name: "units/archer/icon" is art/units/archer/icon.png.
bool SpriteExists(std::string_view spriteName);

// Reads an authored record strictly; a missing file is an error naming it.
template <class T>
ReadResult<T> LoadAssetRecord(std::string_view relative) {
  std::optional<std::string> text = ReadAssetText(relative);
  if (!text) {
    ReadResult<T> result;
    result.error = std::string(relative) + ": cannot read " + AssetPath(relative);
    return result;
  }
  ReadResult<T> result = FromJson<T>(*text, JsonMode::Strict, relative);
  if (!result && result.error.empty())
    result.error = std::string(relative) + ": holds null, expected a record";
  return result;
}

}  // namespace keg
