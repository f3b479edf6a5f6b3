// What the game reads from its asset folder (engine/core/asset_files.h) once at start: the sprite
// sheet, the glyph atlas, the animation clips and the animator controllers, and the battle data.
// Loading them installs the sheet, the atlas and the animations as the engine's current ones;
// dropping them takes them out again.
//
// They never change while the game runs, so a relaunch within one process keeps them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_data.h"
#include "engine/render/sprite_sheet.h"

namespace keg {

class AnimationSet;
class GlyphAtlas;

class GameAssets {
 public:
  // Null, with one sentence that names the file at fault, when anything is missing or malformed.
  // A run that never draws needs the pictures' sizes only (SpritePixels::None).
  static std::unique_ptr<GameAssets> Load(std::string& error, SpritePixels pixels = SpritePixels::HandToGpu);
  ~GameAssets();
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  SpriteSheet& sprites() { return *_sprites; }
  GlyphAtlas& glyphs() { return *_glyphs; }
  const AnimationSet& animations() const { return *_animations; }
  const BattleData& battle() const { return _battle; }

  // What the game asked for that the folder did not have, one line each ("sprite ui/coin",
  // "glyph U+1F37A", "sound sfx/pop", "animator troll"). Empty while everything asked for was there.
  std::vector<std::string> Missing() const;

 private:
  GameAssets() = default;

  std::unique_ptr<SpriteSheet> _sprites;
  std::unique_ptr<GlyphAtlas> _glyphs;
  std::unique_ptr<AnimationSet> _animations;
  BattleData _battle;
};

}  // namespace keg
