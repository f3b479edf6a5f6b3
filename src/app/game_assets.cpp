/*
 * Loads the game's assets in one go and makes them the engine's current ones, or returns null with
 * a reason. Load checks the folders first, then reads glyphs, sprites, animations and battle data
 * while an observer listens for logged errors. Only when all of that went well are the raw
 * pointers installed, so a failed load replaces nothing. The GameAssets object owns what they
 * point to and must outlive their use.
 */
#include "app/game_assets.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "engine/render/animation/animation_set.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/sound/audio_clip.h"

namespace keg {
namespace {

namespace fs = std::filesystem;

// Catches the first error logged while it lives: the loaders report a bad file in the log and
// carry on without it, which for the game's own assets is a broken build, not a nuisance.
class FirstLoggedError {
 public:
  // The observer holds this object's address, so the object has to stay where it was made until
  // the destructor removes the observer. Later errors are ignored, since the first is the
  // likeliest to name the cause.
  FirstLoggedError()
      : _id(AddLogObserver([this](LogLevel level, std::string_view line) {
          if (level == LogLevel::Error && _first.empty()) _first = std::string(line);
        })) {}
  ~FirstLoggedError() { RemoveLogObserver(_id); }
  const std::string& first() const { return _first; }

 private:
  // Declared before _id because members are made in this order: the string must exist before the
  // observer that writes to it is added.
  std::string _first;
  int _id;
};

}  // namespace

std::unique_ptr<GameAssets> GameAssets::Load(std::string& error, SpritePixels pixels) {
  const fs::path root = AssetRoot();
  if (!fs::is_directory(root)) {
    error =
        fmt::format("there is no asset folder at {} (set KEG_ASSETS to the game's assets)", root.string());
    return nullptr;
  }
  for (const char* part : {"art", "fonts", "data/animations", "data/animators"}) {
    if (!fs::is_directory(root / part)) {
      error = fmt::format("the asset folder {} has no {}/", root.string(), part);
      return nullptr;
    }
  }

  std::unique_ptr<GameAssets> assets(new GameAssets());
  // Lives until Load returns by any path, so it hears every loader below.
  FirstLoggedError logged;
  std::string why;
  assets->_glyphs = LoadGlyphAtlas((root / "fonts").string(), &why);
  if (!assets->_glyphs) {
    error = "cannot load the game's glyphs: " + why;
    return nullptr;
  }
  assets->_sprites = SpriteSheet::LoadFolder((root / "art").string(), SpriteSheet::kPixelsPerUnit, pixels);
  try {
    assets->_animations =
        AnimationSet::LoadFolders((root / "data/animations").string(), (root / "data/animators").string());
  } catch (const std::exception& bad) {
    error = bad.what();
    return nullptr;
  }
  // Bad authored data stops the start here, naming the file and the place in it.
  auto battle = LoadBattleData();
  if (!battle.value) {
    error = battle.error;
    return nullptr;
  }
  assets->_battle = std::move(*battle.value);
  // Asked after the last loader and before anything is installed, so an error that a loader only
  // logged still fails the start.
  if (!logged.first().empty()) {
    error = logged.first();
    return nullptr;
  }
  SpriteSheet::SetCurrent(assets->_sprites.get());
  SetMainGlyphAtlas(assets->_glyphs.get());
  AnimationSet::SetCurrent(assets->_animations.get());
  return assets;
}

// Each pointer is cleared only if it is still this object's own, so assets installed later by
// another Load stay current. This body runs before the members are freed, so the engine is not
// left pointing at them.
GameAssets::~GameAssets() {
  if (SpriteSheet::Current() == _sprites.get()) SpriteSheet::SetCurrent(nullptr);
  if (MainGlyphAtlas() == _glyphs.get()) SetMainGlyphAtlas(nullptr);
  if (AnimationSet::Current() == _animations.get()) AnimationSet::SetCurrent(nullptr);
}

std::vector<std::string> GameAssets::Missing() const {
  std::vector<std::string> missing;
  for (const auto& name : _sprites->missing()) missing.push_back("sprite " + name);
  // Pads to at least four hex digits: 0x41 becomes U+0041, while 0x1F37A keeps its five.
  for (char32_t c : _glyphs->missing()) missing.push_back(fmt::format("glyph U+{:04X}", uint32_t(c)));
  // Sounds come from AudioClips' own static list, not from a member of this object.
  for (const auto& name : AudioClips::missing()) missing.push_back("sound " + name);
  for (const auto& what : _animations->missing()) missing.push_back(what);
  return missing;
}

}  // namespace keg
