/*
 * Places one sprite in the world and adds it to the draw list when it can be seen. Submit and
 * worldBounds both start from DrawMatrix, which is worked out anew from the object's world matrix
 * on each call, so no cached placement has to be kept in step here.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"

namespace keg {

void SpriteRenderer::SetSprite(std::string_view name) {
  _sprite = FindSprite(name);
}

Mat3 SpriteRenderer::DrawMatrix() const {
  Mat3 world = object().worldMatrix();
  if (offset.x == 0 && offset.y == 0) return world;
  // Columns 0 and 1 are the object's axes in world space, so the offset turns and scales with it:
  // with axes (0, 2) and (-2, 0), an offset of (1, 0) moves the pivot by (0, 2).
  world[2] += world[0] * offset.x + world[1] * offset.y;
  return world;
}

Rect SpriteRenderer::worldBounds() const {
  if (!_sprite) return {};
  // A flip mirrors the picture about its pivot: the same as mirroring the matrix.
  Mat3 world = DrawMatrix();
  if (flipX) world[0] = -world[0];
  if (flipY) world[1] = -world[1];
  return CanvasBounds(*_sprite, world);
}

void SpriteRenderer::Submit(DrawList& list, const Camera& camera) {
  if (!_sprite) return;
  Color tint = finalColor();
  // A fully faded sprite is still submitted while it has a glow.
  if (tint.a <= 0 && effect.glowWidth <= 0) return;
  Mat3 world = DrawMatrix();
  Rect reach = QuadBounds(PlaceSprite(*_sprite, world, tint, flipX, flipY, effect.glowWidth));
  if (!camera.worldView().Overlaps(reach)) return;
  list.AddSprite(*_sprite, world, tint, flipX, flipY, sortKey(), effect);
}

void SpriteRenderer::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const SpriteRenderer*>(&source);
  // A source of another type leaves this renderer unchanged.
  if (!other) return;
  _sprite = other->_sprite;
  color = other->color;
  flipX = other->flipX;
  flipY = other->flipY;
  offset = other->offset;
  effect = other->effect;
  sortingLayer = other->sortingLayer;
  sortingOrder = other->sortingOrder;
  _animatedTint = other->_animatedTint;
}

}  // namespace keg
