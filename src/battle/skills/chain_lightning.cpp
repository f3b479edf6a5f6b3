/*
 * Carries a hit from enemy to enemy, each time to the nearest one not yet struck, dealing the same
 * damage at each jump and drawing a jagged line along it. TryExecute runs the whole chain in one
 * call; only the lines and the delayed damage popups play out over time. Each line is an object of
 * its own that thins out and then destroys itself. Enemies are held through Ref across damage
 * calls, because a hit may remove its target.
 */
#include "battle/skills/chain_lightning.h"

#include <algorithm>

#include "battle/enemies/enemy.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/units/unit.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rounding.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sorting.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr const char* kTag = "[ChainLightningSkillHandler] ";
constexpr const char* kVfxRootTag = "VFXRoot";
constexpr size_t kSearchBufferSize = 32;
constexpr float kMinLineDuration = 0.03f;
constexpr float kMinLineLife = 0.01f;
constexpr float kMinLineWidth = 0.001f;
constexpr int kMinSegments = 2;
constexpr float kFlatDirEpsilon = 0.00001f;
constexpr float kSideEpsilonSqr = 0.0001f;

bool Active(const Enemy* enemy) {
  return enemy && enemy->object().activeInHierarchy();
}

float DistanceSqr(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

// Values already set are kept; the tag lookup only fills an empty parent, and without a world the
// lines have no parent.
void ChainLightningSkillHandler::Awake() {
  if (!owner) owner = GetComponent<Unit>();
  if (!chainLightningVfxParent) {
    if (World* world = World::CurrentOrNull())
      chainLightningVfxParent = world->FindObjectWithTag(kVfxRootTag);
  }
}

void ChainLightningSkillHandler::Bind(Unit& unit) {
  owner = &unit;
}

// The first target takes no damage here: it is only where the chain starts. An abort for a missing
// owner, skill or target comes before any damage or effect.
void ChainLightningSkillHandler::TryExecute(const UnitSkillDef* def, Enemy* firstTarget, int baseDamage,
                                            HitGrade grade, int skillLevel) {
  if (!owner) owner = GetComponent<Unit>();
  Unit* unit = owner.get();
  if (!unit) return LogWarning(std::string(kTag) + "abort: owner is null");
  if (!def) return LogWarning(std::string(kTag) + "abort: def is null");
  if (!firstTarget) return LogWarning(std::string(kTag) + "abort: firstTarget is null");

  // The trigger has drawn the skill's chance already: a second draw here would square it.
  const ChainLightningOnHitData& data = def->chainLightningOnHit;
  // At least one jump is tried, even if the data gives 0 for this level.
  const int jumps = std::max(1, data.GetMaxJumps(skillLevel));
  const float radius = std::max(minSearchRadius, data.GetJumpRadius(skillLevel));
  // A baseDamage of 0 or less means the unit's own damage is used.
  const int base = baseDamage > 0 ? baseDamage : unit->Damage();
  // Halves round to the even number: base 25 at multiplier 0.5 is 12.5 and deals 12. A zero or
  // negative multiplier still deals 1.
  const int damage = std::max(
      1, RoundHalfEven(std::max(0.0f, data.GetDamageMultiplier(skillLevel)) * static_cast<float>(base)));
  LogInfo(
      Format("[ChainLightningSkillHandler] START / owner={0} / firstTarget={1} / baseDamage={2} / "
             "chainDamage={3} / radius={4} / maxChains={5}",
             unit->object().name(), firstTarget->object().name(), baseDamage, damage, radius, jumps));

  // Holds every enemy the chain has touched, so it cannot jump back. Three successful jumps leave
  // four entries, the total logged at the end.
  std::set<Ref<Enemy>> excluded{Ref<Enemy>(firstTarget)};
  Ref<Enemy> current = firstTarget;
  for (int i = 0; i < jumps; ++i) {
    // If the last struck enemy is gone after its damage, current is empty and the chain stops
    // there.
    Enemy* next = current ? FindNearestChainTarget(current.get(), radius, excluded) : nullptr;
    if (!next) {
      LogInfo(Format("[ChainLightningSkillHandler] no next target / chainIndex={0}", i));
      break;
    }
    LogInfo(Format("[ChainLightningSkillHandler] HIT / chainIndex={0} / from={1} / to={2} / chainDamage={3}",
                   i, current->object().name(), next->object().name(), damage));
    // Drawn before the damage, while both enemies still exist and their positions can be read.
    SpawnChainLightningVfx(current.get(), next, data, grade);
    excluded.emplace(next);
    // Taken before the hit, since the raw pointer may no longer be valid afterwards.
    Ref<Enemy> struck = next;
    DealSkillDamageWithPopup(next, damage, data.popupDelay, false, grade);
    current = struck;
  }
  LogInfo(Format("[ChainLightningSkillHandler] END / totalHitCountIncludingFirst={0}", excluded.size()));
}

// The query picks colliders that touch the circle, while the ranking uses the enemies' own
// positions, so an enemy whose centre lies just outside the radius can still be chosen. An enemy
// with several colliders may turn up more than once without changing the result.
Enemy* ChainLightningSkillHandler::FindNearestChainTarget(Enemy* from, float radius,
                                                          const std::set<Ref<Enemy>>& excluded) const {
  const Unit* unit = owner.get();
  if (!from || !unit) {
    LogWarning("[ChainLightningSkillHandler.FindNearestChainTarget] abort: from or owner is null");
    return nullptr;
  }
  const Vec3 at = from->object().position();
  Enemy* best = nullptr;
  float bestSqr = 0;
  for (Collider* collider : PhysicsWorld::OverlapCircle({at.x, at.y}, radius, unit->cfg().aoe.aoeEnemyLayer,
                                                        true, kSearchBufferSize)) {
    Enemy* enemy = collider->object().GetComponentInParent<Enemy>();
    // A collider with no Enemy above it yields null here and is passed over.
    if (!Active(enemy) || excluded.contains(Ref<Enemy>(enemy))) continue;
    float d = DistanceSqr(enemy->object().position(), at);
    // Squared distances order the same way as real ones and need no square root. On a tie the
    // first one found stays.
    if (!best || d < bestSqr) {
      best = enemy;
      bestSqr = d;
    }
  }
  return best;
}

void ChainLightningSkillHandler::SpawnChainLightningVfx(Enemy* from, Enemy* to,
                                                        const ChainLightningOnHitData& data, HitGrade grade) {
  if (!from || !to) return;
  // A grade beyond the table uses the last look. The table needs at least one entry, since size()
  // - 1 would wrap round on an empty one.
  const size_t g = std::min(static_cast<size_t>(grade), gradeLooks.size() - 1);
  const ChainLightningLook& look = gradeLooks[g];
  SceneObject* line = SceneObject::Create("ChainLightningVFX", chainLightningVfxParent.get());
  line->SetLocalPosition(Vec3(0, 0, 0));
  line->SetLocalRotation(0);
  line->SetLocalScale(1);
  auto& renderer = line->AddComponent<LineRenderer>();
  renderer.sortingLayer = SortingLayers::Id(chainLightningSortingLayerName);
  renderer.sortingOrder = chainLightningOrderInLayer;
  // Added after the line's renderer, so that the effect's Awake finds that one and has no need to
  // add another.
  auto& effect = line->AddComponent<ChainLightningLineEffect>();
  if (look.glow.a > 0) {
    SceneObject* halo = SceneObject::Create("Glow", line);
    auto& under = halo->AddComponent<LineRenderer>();
    under.sortingLayer = renderer.sortingLayer;
    // One order below the main line, so the halo is drawn behind it.
    under.sortingOrder = chainLightningOrderInLayer - 1;
    under.SetGradient({{look.glow, 0}, {look.glow, 0.5f}, {look.glow.WithAlpha(0), 1}});
    // Must be set before Play, which copies the line's points to the glow and sizes it.
    effect.glow = &under;
    effect.glowWidth = look.glowWidth;
  }

  const Vec3 start = from->object().position() + chainLightningWorldOffset;
  const Vec3 end = to->object().position() + chainLightningWorldOffset;
  // The line lives as long as the popup is delayed, so it fades out about when the number appears.
  // A delay of 0 still gives 0.03 seconds.
  const float duration = std::max(kMinLineDuration, data.popupDelay);
  // Two segments are the least that leave an inner point to push aside; with one the line would be
  // straight.
  const int segments = std::max(kMinSegments, chainLightningSegments);
  const float jitter = std::max(0.0f, chainLightningJitter);
  const SceneObject* parent = chainLightningVfxParent.get();
  LogInfo(
      Format("[ChainLightningSkillHandler.VFX] play / start={0} / end={1} / duration={2} / segments={3} / "
             "jitter={4} / parent={5}",
             start, end, duration, segments, jitter, parent ? parent->name() : std::string("null")));
  effect.Play(segments, {data.startColor, 0}, {data.midColor, 0.5f}, {data.endColor, 1}, start, end, duration,
              chainLightningStartWidth * look.widthScale, chainLightningEndWidth * look.widthScale, jitter);
}

// The immediate popup is suppressed before the damage goes in, leaving the delayed one to show the
// number. If the hit removes the target, the Ref reads empty and no delayed popup is asked for.
void ChainLightningSkillHandler::DealSkillDamageWithPopup(Enemy* target, int damage, float popupDelay,
                                                          bool isCrit, HitGrade grade) {
  if (!target || damage <= 0) return;
  Ref<Enemy> hit = target;
  target->SuppressImmediatePopupOnce();
  target->TakeDamage(damage, owner.get());
  if (hit) hit->ShowDamagePopupDelayed(damage, isCrit, grade, popupDelay);
}

void ChainLightningLineEffect::Awake() {
  lr = GetComponent<LineRenderer>();
  if (!lr) lr = &object().AddComponent<LineRenderer>();
  lr->textureMode = LineTextureMode::Stretch;
}

void ChainLightningLineEffect::Play(int segments, ColorKey startKey, ColorKey midKey, ColorKey endKey,
                                    Vec3 start, Vec3 end, float duration, float widthStart, float widthEnd,
                                    float jitter) {
  // An earlier run still going would destroy the object at its end, in the middle of the new
  // flash.
  if (_co) StopRoutine(_co);
  _co.Reset();
  LineRenderer* line = lr.get();
  if (!line) return;
  line->startWidth = std::max(kMinLineWidth, widthStart);
  line->endWidth = std::max(kMinLineWidth, widthEnd);
  line->SetGradient({startKey, midKey, endKey});

  const int n = std::max(1, segments);
  const Vec2 a(start.x, start.y);
  const Vec2 b(end.x, end.y);
  const Vec2 span = b - a;
  const float length = glm::length(span);
  // Start and end at the same point give a zero direction instead of a division by zero.
  const Vec2 dir = length > kFlatDirEpsilon ? span / length : Vec2(0, 0);
  // The side is the line's normal in the screen plane: dir x forward.
  Vec2 side(dir.y, -dir.x);
  // Span (3, 4) gives direction (0.6, 0.8) and side (0.8, -0.6). With a zero direction the side is
  // zero too, so the points are pushed vertically instead.
  if (glm::dot(side, side) < kSideEpsilonSqr) side = Vec2(0, 1);
  line->points.clear();
  // n segments make n + 1 points: n = 4 puts them at 0, 0.25, 0.5, 0.75 and 1. Only the three
  // inner ones are pushed aside, so the ends stay on the two enemies.
  for (int i = 0; i <= n; ++i) {
    float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
    Vec2 point = a + span * t;
    if (i > 0 && i < n) point += side * GameRandom().Range(-jitter, jitter);
    line->points.push_back(point);
  }
  // The points already hold world x and y, so the object stays at the origin and supplies only the
  // depth.
  object().SetPosition(Vec3(0, 0, start.z));
  // The glow gets a copy of the finished points, so both lines follow the same random bends.
  if (LineRenderer* under = glow.get()) under->points = line->points;
  ShapeGlow();
  _co = StartRoutine(CoPlay(std::max(kMinLineLife, duration), line->startWidth, line->endWidth));
}

// Reads the line's current widths, so it must run again after each change to them for the glow to
// keep its proportion.
void ChainLightningLineEffect::ShapeGlow() {
  LineRenderer* line = lr.get();
  LineRenderer* under = glow.get();
  if (!line || !under) return;
  under->startWidth = line->startWidth * glowWidth;
  under->endWidth = line->endWidth * glowWidth;
}

// The starting widths come in as arguments because the line's own are overwritten each frame;
// shrinking from those would compound.
Routine ChainLightningLineEffect::CoPlay(float life, float widthStart, float widthEnd) {
  float elapsed = 0;
  while (elapsed < life) {
    elapsed += Time().deltaTime;
    // Falls evenly from 1 to 0: with a life of 0.2 and 0.05 elapsed it is 0.75, so a width of 0.1
    // is drawn at 0.075.
    float f = 1 - std::clamp(elapsed / life, 0.0f, 1.0f);
    if (LineRenderer* line = lr.get()) {
      line->startWidth = std::max(kMinLineWidth, f * widthStart);
      line->endWidth = std::max(kMinLineWidth, f * widthEnd);
      ShapeGlow();
    }
    co_await NextFrame();
  }
  // Removes the whole object and not just this component, so the effect needs an object to itself.
  Destroy(object());
}

}  // namespace keg
