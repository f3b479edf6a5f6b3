// What the game reads from its asset folder (engine/core/asset_files.h) once at start: the sprite
// sheet, the glyph atlas, the animation clips and the animator controllers. Loading them installs
// the sheet and the atlas as the engine's current ones; dropping them takes them out again.
//
// They never change while the game runs, so a relaunch within one process keeps them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_data.h"
#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/animator_controller.h"

namespace keg {

class SpriteSheet;
class GlyphAtlas;

class GameAssets {
 public:
  // Null, with one sentence that names the file at fault, when anything is missing or malformed.
  static std::unique_ptr<GameAssets> Load(std::string& error);
  ~GameAssets();
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  SpriteSheet& sprites() { return *_sprites; }
  GlyphAtlas& glyphs() { return *_glyphs; }
  const AnimationLibrary& clips() const { return _clips; }
  const BattleData& battle() const { return _battle; }
  // nullptr for a name that no file under data/animators has.
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;

  // What the game asked for that the folder did not have, one line each ("sprite ui/coin",
  // "glyph U+1F37A", "sound sfx/pop"). Empty while everything asked for was there.
  std::vector<std::string> Missing() const;

 private:
  GameAssets() = default;

  std::unique_ptr<SpriteSheet> _sprites;
  std::unique_ptr<GlyphAtlas> _glyphs;
  AnimationLibrary _clips;
  BattleData _battle;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
};

}  // namespace keg
