// A unit card: a face in its rarity's colour, a tag at the top left, a portrait, a name and an
// optional cost at the bottom.
#pragma once

#include <optional>
#include <string>

#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

struct CardContent {
  std::string title;     // the unit's name
  std::string tag;       // "영웅", "전사"
  std::string portrait;  // a sprite name: "units/archer/icon"
  theme::Rarity rarity = theme::Rarity::Common;
  std::optional<int> cost;  // beer
};

Widget Card(SceneObject& parent, std::string name, const CardContent& content, Vec2 size = {300, 380});

}  // namespace keg::kit
