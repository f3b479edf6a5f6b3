// Draws one sprite at its object's transform.
#pragma once

#include <string_view>

#include "engine/render/animation/animated_color_target.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderable.h"

namespace keg {

struct Sprite;

class SpriteRenderer : public Renderable, public AnimatedColorTarget {
 public:
  // Sprites belong to the sprite sheet, which outlives every scene.
  void SetSprite(const Sprite* sprite) { _sprite = sprite; }
  // From the current sheet; a missing name is reported and draws nothing.
  void SetSprite(std::string_view name);
  const Sprite* sprite() const { return _sprite; }

  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // Where the sprite's pivot sits, in the object's local units. A character's part turns about its
  // object's origin (its joint), while the picture is drawn from its own pivot this far away.
  Vec2 offset{0, 0};
  // Outline glow and hit flash.
  SpriteEffect effect;

  // A clip's colour and alpha multiply `color`, so that a fade and a team colour do not overwrite
  // each other.
  void SetAnimatedColor(Color multiplier) override { _animatedTint = multiplier; }
  Color animatedColor() const { return _animatedTint; }
  // The colour it is drawn with.
  Color finalColor() const { return color * _animatedTint; }

  // The world rectangle that holds the drawn sprite (glow excluded); empty without a sprite.
  Rect worldBounds() const;

  void Submit(DrawList& list, const Camera& camera) override;
  void CopyStateFrom(const Component& source) override;

 private:
  const Sprite* _sprite = nullptr;
  Color _animatedTint = Color::White();

  Mat3 DrawMatrix() const;
};

}  // namespace keg
