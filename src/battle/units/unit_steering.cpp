/*
 * Works out one step of a unit's walk per call and hands the new position to the unit's PlaceAt.
 * MoveTowards mixes the direction to the target with AvoidanceVector and SeparationOffset, both
 * built from the registry's alive snapshot, while ReturnHomeTick goes straight home without them.
 * ShouldLockNow is the one test behind both the body lock and the pause in separation. Bind
 * supplies the body, without which no lock is wanted, and the id that staggers separation.
 */
#include "battle/units/unit_steering.h"

#include <algorithm>
#include <cmath>

#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_registry.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinMoveFactor = 0.01f;
constexpr float kDirectionEpsilon = 0.00001f;
// Closer than 0.001 a neighbour gives no usable direction, and at zero distance the division by
// dist would fail.
constexpr float kNeighbourMinSqr = 0.000001f;
constexpr float kSeparationShare = 0.35f;     // how much of the separation push enters a step
constexpr float kRangedFromMeleePush = 1.6f;  // ranged units keep clear of melee ones
constexpr float kAheadAvoidBoost = 1.5f;      // neighbours in the way count more
constexpr float kMoveJumpSqr = 1;             // a step this long is logged: something teleported
constexpr float kMinAvoidRadius = 0.01f;
constexpr float kMinFacingDx = 0.001f;

Vec2 Xy(Vec3 v) {
  return {v.x, v.y};
}

// With a maximum of 2, (3, 4) has length 5 and becomes (1.2, 1.6); shorter vectors pass unchanged.
Vec2 ShortenedTo(Vec2 v, float maxLength) {
  float length = glm::length(v);
  return length > maxLength && length > 0 ? v / length * maxLength : v;
}

}  // namespace

// With idMod 2 and everyN 3 this holds on frames 1, 4 and 7. The floor of 1 prevents a modulo by
// zero.
bool OnThrottleFrame(int idMod, int everyN) {
  return (Time().frameCount + idMod) % std::max(1, everyN) == 0;
}

void UnitSteering::Bind(Rigidbody* body, int idMod) {
  _rb = body;
  if (body) _rbConstraintsBefore = body->constraints;
  _idMod = idMod;
}

// Each factor has its own floor of 0.01, so a speed or multiplier of 0 leaves a creep, not a
// standstill.
float UnitSteering::WalkStep() const {
  const MovementSettings& move = _unit.cfg().move;
  return Time().deltaTime * std::max(move.moveSpeed, kMinMoveFactor) *
         std::max(move.moveSpeedMult, kMinMoveFactor);
}

void UnitSteering::ReturnHomeTick() {
  Vec2 position = Xy(_unit.object().position());
  Vec2 to = Xy(_unit.homePos) - position;
  if (glm::dot(to, to) <= _unit.stopEpsilonSqr()) return;
  // The qualifier is needed, since the member MoveTowards hides the free function here. Both
  // depths are 0, so the whole step is spent in the plane.
  Vec3 next = keg::MoveTowards(Vec3(position, 0), Vec3(Xy(_unit.homePos), 0), WalkStep());
  _unit.PlaceAt(Xy(next));
}

void UnitSteering::MoveTowards(Vec3 target) {
  Vec3 position = _unit.object().position();
  Vec2 to = Xy(target) - Xy(position);
  float toSqr = glm::dot(to, to);
  if (toSqr <= _unit.stopEpsilonSqr()) {
    _unit.PlaceAt(Xy(target));
    return;
  }
  float toLength = std::sqrt(toSqr);
  Vec2 dir = toLength > kDirectionEpsilon ? to / toLength : Vec2(0);
  Vec2 sep = _unit.cfg().sep.useSeparation ? SeparationOffset() : Vec2(0);
  // The sum is scaled back to length 1 below, so the pushes turn the step without changing its
  // length. If they cancel dir almost wholly (a sum shorter than 0.01), the direct heading stays.
  Vec2 v = dir + AvoidanceVector(dir) + kSeparationShare * sep;
  if (glm::dot(v, v) >= 0.0001f) {
    float length = glm::length(v);
    dir = length > kDirectionEpsilon ? v / length : Vec2(0);
  }
  Vec2 next = Xy(position) + dir * WalkStep();
  Vec2 left = Xy(target) - next;
  if (glm::dot(left, left) <= _unit.stopEpsilonSqr()) next = Xy(target);
  Vec3 jump = Vec3(next, 0) - position;
  if (glm::dot(jump, jump) > kMoveJumpSqr)
    LogInfo(
        Format("[Unit][MoveJump] {0} {1} -> {2}", _unit.object().name(), position, Vec3(next, Unit::kDepth)));
  _unit.PlaceAt(next);
}

Vec2 UnitSteering::SeparationOffset() const {
  const SeparationSettings& sep = _unit.cfg().sep;
  if (ShouldLockNow() || !sep.useSeparation) return Vec2(0);
  // On the frames in between the push is zero, not the last value.
  if (!OnThrottleFrame(_idMod, _unit.cfg().perf.separationEveryNFrames)) return Vec2(0);
  Vec2 self = Xy(_unit.object().position());
  Vec2 sum(0);
  int count = 0;
  for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
    const Unit* other = ref.get();
    if (other == &_unit) continue;
    if (_unit.IsMeleeLike() && other->IsRangedLike()) continue;
    Vec2 away = self - Xy(other->object().position());
    float sqr = glm::dot(away, away);
    if (sqr <= kNeighbourMinSqr || sqr > sep.sepRadius * sep.sepRadius) continue;
    float dist = std::sqrt(sqr);
    // The weight falls evenly to 0 at the radius: with radius 1, a neighbour at 0.25 counts 0.75,
    // or 1.2 when a ranged unit backs off from a melee one.
    float w = 1 - dist / sep.sepRadius;
    if (_unit.IsRangedLike() && other->IsMeleeLike()) w *= kRangedFromMeleePush;
    sum += away / dist * w;
    ++count;
  }
  if (count == 0) return Vec2(0);
  return ShortenedTo(sum / static_cast<float>(count) * sep.sepStrength, sep.sepMaxOffset);
}

Vec2 UnitSteering::AvoidanceVector(Vec2 desiredDir) const {
  const AvoidanceSettings& avoid = _unit.cfg().avoid;
  if (!avoid.useAllyAvoidance) return Vec2(0);
  float radius = std::max(avoid.avoidRadius, kMinAvoidRadius);
  Vec2 self = Xy(_unit.object().position());
  Vec2 sum(0);
  int count = 0;
  for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
    const Unit* other = ref.get();
    if (other == &_unit || !other->object().activeInHierarchy() || other->IsDead()) continue;
    if (other->IsRangedLike() && _unit.IsMeleeLike()) continue;
    Vec2 away = self - Xy(other->object().position());
    float sqr = glm::dot(away, away);
    if (sqr <= kNeighbourMinSqr || sqr > radius * radius) continue;
    float dist = std::sqrt(sqr);
    float w = 1 - dist / radius;
    // The negated vector points at the neighbour, so the dot product is the cosine of its angle
    // off the heading.
    if (glm::dot(desiredDir, -away / dist) > avoid.aheadDotBoost) w *= kAheadAvoidBoost;
    sum += away / dist * w;
    ++count;
  }
  if (count == 0) return Vec2(0);
  Vec2 avg = sum / static_cast<float>(count);
  float along = glm::dot(avg, desiredDir);
  // The sideways part of the push and the whole push have separate strengths. For heading (1, 0)
  // and avg (-0.6, 0.2), along is -0.6 and the sideways part (0, 0.2); a neighbour dead ahead
  // leaves no sideways part, only the repulsion.
  Vec2 result = (avg - desiredDir * along) * avoid.avoidLateralStrength + avg * avoid.avoidRepelStrength;
  return ShortenedTo(result, avoid.maxAvoidOffset);
}

bool UnitSteering::ShouldLockNow() const {
  const RigidbodyLockSettings& lock = _unit.cfg().rbLock;
  if (!_rb || !lock.lockRigidbodyWhileAttacking) return false;
  if (lock.lockOnlyInCombatPhase) {
    const RunController* live = RunControllers::Live();
    if (!live || live->phase != GamePhase::Combat) return false;
  }
  const UnitAttack* attack = _unit.AttackModule();
  if (attack && attack->HasPendingAttackTarget()) return true;
  // Without a pending target, the stop window alone holds a healer; other units also need
  // lockAlsoDuringStopMoveWindow.
  bool inStopWindow = Time().time < _unit.StopMoveUntil();
  return inStopWindow && (_unit.IsHealerMode() || lock.lockAlsoDuringStopMoveWindow);
}

void UnitSteering::ApplyRigidbodyLock() {
  Rigidbody* body = _rb.get();
  if (!body) return;
  bool want = ShouldLockNow();
  if (want == _rbLocked) return;
  _rbLocked = want;
  if (!want) {
    body->constraints = _rbConstraintsBefore;
    return;
  }
  // Read again at each lock, so constraints changed since Bind come back on release. The early
  // return on an unchanged state keeps the frozen value from being saved here as the one to
  // restore.
  _rbConstraintsBefore = body->constraints;
  body->constraints = _unit.cfg().rbLock.lockRotationToo ? Rigidbody::kFreezeAll : Rigidbody::kFreezePosition;
  body->velocity = Vec2(0);
  body->angularVelocity = 0;
}

void UnitSteering::FaceToTarget(Vec3 target) {
  SpriteRenderer* sprite = _unit.mainSprite();
  if (!sprite) return;
  float dx = target.x - _unit.object().position().x;
  // A target almost straight above or below keeps the present facing.
  if (std::abs(dx) < kMinFacingDx) return;
  _facingRight = dx > 0;
  // Figures face left. A figure of parts turns as one: its animated node is mirrored, since
  // flipping a single part would tear it off the rest. A lone sprite flips itself.
  Animator* anim = _unit.animator();
  SceneObject* figure = anim ? &anim->object() : nullptr;
  if (figure && figure != &_unit.object() && figure != _unit.visualRoot()) {
    Vec3 scale = figure->localScale();
    // Taking the absolute value first makes repeated calls harmless: a scale of 2 or -2 becomes -2
    // facing right and 2 facing left.
    scale.x = std::abs(scale.x) * (_facingRight ? -1.0f : 1.0f);
    figure->SetLocalScale(scale);
    return;
  }
  sprite->flipX = _facingRight;
}

}  // namespace keg
