/*
 * Spawns a skill's pictures and runs the coroutine that pops, fades and destroys them. Both
 * spawners build a scene object with a sprite on the shared effect layer and order, then hand its
 * removal to a SkillFxFade component. The fade reads its fields once its routine runs, so the
 * spawners fill them straight after adding it.
 */
#include "battle/skills/skill_fx.h"

#include <algorithm>
#include <vector>

#include "engine/core/asset_files.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr const char* kRingSprite = "fx/ring";
constexpr const char* kFxLayer = "FX";
// The ring art is 256 pixels across at 192 pixels to a world unit.
constexpr float kRingArtDiameter = 256.0f / 192.0f;
constexpr float kMinRadius = 0.05f;
// Above every actor's drawing order (they reach about 10,500).
constexpr int kFxOrder = 12000;

}  // namespace

void SkillFxFade::Start() {
  StartRoutine(CoPlay());
}

Routine SkillFxFade::CoPlay() {
  std::vector<Ref<SpriteRenderer>> sprites;
  std::vector<float> alphas;
  // Each sprite's own alpha is kept beside it, so a half-transparent sprite fades from its own
  // value instead of jumping to full.
  for (SpriteRenderer* sprite : object().GetComponentsInChildren<SpriteRenderer>(true)) {
    sprites.emplace_back(sprite);
    alphas.push_back(sprite->color.a);
  }
  const Vec3 rest = object().localScale();
  co_await Tween(lifeTime, Clock::Game, [&, rest](float t) {
    // Growth ends where the fade begins: with fadeStart 0.4, t = 0.2 is halfway through the pop.
    // The 0.01 floor avoids dividing by zero.
    float pop = popScale + (1 - popScale) * EaseOutBack(std::min(1.0f, t / std::max(0.01f, fadeStart)));
    object().SetLocalScale(rest * pop);
    // With fadeStart 0.4, t = 0.7 gives 1 - 0.3 / 0.6 = 0.5.
    float fade = t <= fadeStart ? 1 : 1 - (t - fadeStart) / std::max(0.01f, 1 - fadeStart);
    for (size_t i = 0; i < sprites.size(); ++i)
      if (SpriteRenderer* sprite = sprites[i].get()) sprite->color.a = alphas[i] * fade;
  });
  Destroy(object());
}

SceneObject* SpawnSkillFx(std::string_view name, Vec3 position, SceneObject* parent, float scale,
                          float lifeTime) {
  if (name.empty() || !SpriteExists(name)) return nullptr;
  SceneObject* effect = SceneObject::Create(std::string(name), parent);
  effect->SetPosition(position);
  auto& sprite = effect->AddComponent<SpriteRenderer>();
  sprite.SetSprite(name);
  sprite.sortingLayer = SortingLayers::Id(kFxLayer);
  sprite.sortingOrder = kFxOrder;
  if (scale != 1) effect->SetLocalScale(effect->localScale() * scale);
  if (lifeTime > 0) {
    auto& fade = effect->AddComponent<SkillFxFade>();
    fade.lifeTime = lifeTime;
  }
  return effect;
}

SceneObject* SpawnSkillRing(Vec3 center, float radius, Color tint, float lifeTime) {
  SceneObject* ring = SceneObject::Create("~SkillRing");
  ring->SetPosition(center);
  // Radius 2 needs a diameter of 4, so the scale is 4 / 1.333 = 3. The fade later takes this scale
  // as its resting size.
  ring->SetLocalScale(2 * std::max(kMinRadius, radius) / kRingArtDiameter);
  auto& sprite = ring->AddComponent<SpriteRenderer>();
  sprite.SetSprite(kRingSprite);
  sprite.color = tint;
  sprite.sortingLayer = SortingLayers::Id(kFxLayer);
  sprite.sortingOrder = kFxOrder;
  auto& fade = ring->AddComponent<SkillFxFade>();
  fade.lifeTime = lifeTime;
  fade.popScale = 0.3f;
  fade.fadeStart = 0.3f;
  return ring;
}

}  // namespace keg
