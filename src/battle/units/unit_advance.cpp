/*
 * Walks a unit from its slot to its combat position and tells the live run controller once. Begin
 * picks the start and end points and sets the state; while that is Forward, each Tick takes one
 * step, and once it is Done, Tick sends the report, which a flag keeps from repeating. In state
 * None, Tick only holds the unit still, so Begin has to come first.
 */
#include "battle/units/unit_advance.h"

#include <algorithm>
#include <cmath>

#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_placement.h"
#include "battle/units/unit_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Floors the speed: a unit set to 0 would not reach its end point, and so would not report.
constexpr float kMinPreMoveSpeed = 0.01f;
constexpr float kMinArriveDistance = 0.001f;
constexpr float kSameHomeX = 0.0001f;

Vec2 Xy(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

void UnitAdvance::Begin() {
  _reportedArrivedThisWave = false;
  const PreCombatSettings& pre = _unit.cfg().pre;
  if (!pre.usePreCombatMove) {
    MoveToCombatStart();
    _state = State::Done;
    return;
  }

  // With up positive, home y 2, back 1.6 and forward 3.2, the walk runs from y 3.6 down to 0.4,
  // before clamping.
  Vec2 axis = pre.preCombatUpIsPositiveY ? Vec2(0, 1) : Vec2(0, -1);
  float back = std::max(0.0f, pre.preCombatBackYOffset);
  float forward = std::max(0.0f, pre.preCombatForwardDistance);
  Vec2 start = Xy(_unit.homePos) + axis * back + Vec2(SpreadX(), 0);
  Vec2 end = start - axis * forward;
  // Walked to and measured against as clamped, or an end point outside the band is never reached.
  _finalPos = _unit._drawOrder.ClampedToScreen(Vec3(end, Unit::kDepth));
  _unit.PlaceAt(start);
  _unit.ClampToScreen();
  _state = State::Forward;
  _unit.SetMoving(true);
}

// Ranks the unit in the line by home x, and units of one column by id, so that they get different
// places. With homes at -1, 0 and 0, both units at 0 have left 1, but one has ties 0 and the other
// ties 1, in a count of 3.
float UnitAdvance::SpreadX() const {
  const PreCombatSettings& pre = _unit.cfg().pre;
  const auto& units = UnitRegistry::GetAliveSnapshot();
  if (!pre.preCombatSpread || units.empty()) return 0;
  int count = 0, left = 0, ties = 0;
  for (const Ref<Unit>& ref : units) {
    const Unit* other = ref.get();
    if (!other->object().activeInHierarchy() || other->IsDead()) continue;
    ++count;
    float dx = other->homePos.x - _unit.homePos.x;
    if (dx < -kSameHomeX) ++left;
    if (other != &_unit && std::abs(dx) <= kSameHomeX && other->id() < _unit.id()) ++ties;
  }
  return SpreadOffsetX(SpreadLane(left, ties, count), pre);
}

void UnitAdvance::MoveToCombatStart() {
  const PreCombatSettings& pre = _unit.cfg().pre;
  if (!pre.useCombatStartOffset || pre.combatStartYOffset <= 0) return;
  _unit.PlaceAt({_unit.homePos.x, _unit.homePos.y - pre.combatStartYOffset});
  _unit.ClampToScreen();
}

void UnitAdvance::Tick() {
  if (_state != State::Forward) {
    _unit.SetMoving(false);
    if (_state == State::Done) ReportArrivedOnce();
    return;
  }
  Vec2 position = Xy(_unit.object().position());
  float dist = glm::distance(position, Xy(_finalPos));
  if (dist <= std::max(_unit.cfg().pre.preCombatArriveDistance, kMinArriveDistance)) {
    _unit.PlaceAt(Xy(_finalPos));
    _unit.ClampToScreen();
    _state = State::Done;
    _unit.SetMoving(false);
    // Drops what is still pending from an earlier attack before the unit starts to fight.
    if (UnitAttack* attack = _unit.AttackModule()) attack->ResetAttackCycle();
    ReportArrivedOnce();
    return;
  }
  float step = std::max(_unit.cfg().pre.preCombatMoveSpeed, kMinPreMoveSpeed) * Time().deltaTime;
  // Landing on the end point counts as arriving on the next frame.
  Vec3 next = keg::MoveTowards(Vec3(position, 0), Vec3(Xy(_finalPos), 0), step);
  _unit.PlaceAt(Xy(next));
  _unit.ClampToScreen();
  _unit.SetMoving(true);
}

void UnitAdvance::ReportArrivedOnce() {
  if (_reportedArrivedThisWave || _unit.isSkillClone()) return;
  // Set even when no live controller is there, so one that appears later in the wave gets no late
  // report.
  _reportedArrivedThisWave = true;
  if (RunController* live = RunControllers::SlotMachine()) live->NotifyOneUnitArrived();
}

void UnitAdvance::Reset() {
  _state = State::None;
  _reportedArrivedThisWave = false;
}

void UnitAdvance::MarkDoneAndReported() {
  _state = State::Done;
  _reportedArrivedThisWave = true;
}

}  // namespace keg
