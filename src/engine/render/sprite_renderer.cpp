#include "engine/render/sprite_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"

namespace keg {

void SpriteRenderer::SetSprite(std::string_view name) {
  _sprite = FindSprite(name);
}

Rect SpriteRenderer::worldBounds() const {
  if (!_sprite) return {};
  return QuadBounds(PlaceSprite(*_sprite, object().worldMatrix(), color, flipX, flipY));
}

void SpriteRenderer::Submit(DrawList& list, const Camera& camera) {
  if (!_sprite) return;
  Color tint = finalColor();
  if (tint.a <= 0 && effect.glowWidth <= 0) return;
  Rect reach =
      QuadBounds(PlaceSprite(*_sprite, object().worldMatrix(), tint, flipX, flipY, effect.glowWidth));
  if (!camera.worldView().Overlaps(reach)) return;
  list.AddSprite(*_sprite, object().worldMatrix(), tint, flipX, flipY, sortKey(), effect);
}

void SpriteRenderer::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const SpriteRenderer*>(&source);
  if (!other) return;
  _sprite = other->_sprite;
  color = other->color;
  flipX = other->flipX;
  flipY = other->flipY;
  effect = other->effect;
  sortingLayer = other->sortingLayer;
  sortingOrder = other->sortingOrder;
  _animatedTint = other->_animatedTint;
}

}  // namespace keg
