#include "app/game_assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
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
  FirstLoggedError()
      : _id(AddLogObserver([this](LogLevel level, std::string_view line) {
          if (level == LogLevel::Error && _first.empty()) _first = std::string(line);
        })) {}
  ~FirstLoggedError() { RemoveLogObserver(_id); }
  const std::string& first() const { return _first; }

 private:
  std::string _first;
  int _id;
};

std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::unique_ptr<GameAssets> GameAssets::Load(std::string& error) {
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
  FirstLoggedError logged;
  std::string why;
  assets->_glyphs = LoadGlyphAtlas((root / "fonts").string(), &why);
  if (!assets->_glyphs) {
    error = "cannot load the game's glyphs: " + why;
    return nullptr;
  }
  assets->_sprites = SpriteSheet::LoadFolder((root / "art").string());
  try {
    assets->_clips.LoadFolder((root / "data/animations").string());
    for (const fs::path& file : JsonFiles(root / "data/animators")) {
      auto controller =
          std::make_shared<const AnimatorController>(AnimatorController::Load(file.string(), assets->_clips));
      assets->_controllers.emplace(file.stem().string(), std::move(controller));
    }
  } catch (const std::exception& bad) {
    error = bad.what();
    return nullptr;
  }
  // Bad authored data stops the start here, naming the file and the place in it.
  auto battle = LoadBattleData();
  if (!battle) {
    error = battle.error;
    return nullptr;
  }
  assets->_battle = std::move(*battle);
  if (!logged.first().empty()) {
    error = logged.first();
    return nullptr;
  }
  SpriteSheet::SetCurrent(assets->_sprites.get());
  SetMainGlyphAtlas(assets->_glyphs.get());
  return assets;
}

GameAssets::~GameAssets() {
  if (SpriteSheet::Current() == _sprites.get()) SpriteSheet::SetCurrent(nullptr);
  if (MainGlyphAtlas() == _glyphs.get()) SetMainGlyphAtlas(nullptr);
}

std::shared_ptr<const AnimatorController> GameAssets::FindController(std::string_view name) const {
  auto found = _controllers.find(name);
  return found == _controllers.end() ? nullptr : found->second;
}

std::vector<std::string> GameAssets::Missing() const {
  std::vector<std::string> missing;
  for (const auto& name : _sprites->missing()) missing.push_back("sprite " + name);
  for (char32_t c : _glyphs->missing()) missing.push_back(fmt::format("glyph U+{:04X}", uint32_t(c)));
  for (const auto& name : AudioClips::missing()) missing.push_back("sound " + name);
  return missing;
}

}  // namespace keg
