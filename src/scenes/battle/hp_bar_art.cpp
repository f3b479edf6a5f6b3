/*
 * Builds a bar object with its own sorting group, adds a frame child and a fill child sized to the
 * asked width, and stores the parts on its HPbar component.
 */
#include "scenes/battle/hp_bar_art.h"

#include "battle/feedback/hp_bar.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {

namespace {

// The frame's art fits a fill 0.8 wide.
constexpr float kFrameFitsWidth = 0.8f;

}  // namespace

HPbar& BuildHpBar(SceneObject& owner, Vec2 at, float width, const char* fillSprite) {
  SceneObject* barObject = SceneObject::Create("HPbar", &owner);
  barObject->SetLocalPosition(at);
  barObject->AddComponent<SortingGroup>();
  auto& bar = barObject->AddComponent<HPbar>();
  SceneObject* frame = SceneObject::Create("frame", barObject);
  auto& frameSprite = frame->AddComponent<SpriteRenderer>();
  frameSprite.SetSprite("world/hp_frame");
  // A width of 0.8 leaves the frame at scale 1, while 1.2 stretches it to 1.5, sideways only.
  frame->SetLocalScale(Vec3(width / kFrameFitsWidth, 1, 1));
  SceneObject* fill = SceneObject::Create("fill", barObject);
  fill->SetLocalScale(Vec3(width, 1, 1));
  auto& fillArt = fill->AddComponent<SpriteRenderer>();
  fillArt.SetSprite(fillSprite);
  // Draws the fill over the frame.
  fillArt.sortingOrder = 1;
  bar.fill = fill;
  bar.fillSR = &fillArt;
  bar.frameSR = &frameSprite;
  return bar;
}

}  // namespace keg
