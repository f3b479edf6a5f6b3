/*
 * Drives units through phase changes and steps of the world, then reads where they stand, what
 * offset they got and how often they reported arriving. The fixture builds units with every
 * movement feature off, so a test turns on just the one it measures before the unit wakes. The
 * tests of the combat start run one step in Shop with the gate open and then switch to Combat,
 * because the units have to see the phase change. Closing the gate (combatEngaged = false) is what
 * lets an arrival count.
 */
#include "battle/units/unit_fixture.h"
#include "battle/units/unit_placement.h"
#include "engine/physics/rigidbody.h"

namespace keg::test {
namespace {

using UnitMovementTest = UnitFieldTest;

// Passed as the configure step of MakeUnit, so the advance is back on before the unit wakes.
void Advancing(Unit& unit) {
  unit.settings.pre.usePreCombatMove = true;
}

TEST_F(UnitMovementTest, FourUnitsOnARowFanOutByTheirOrderAndWalkDown) {
  auto& flow = MakeController(GamePhase::Shop, true);
  std::vector<Unit*> row;
  for (float x : {0.9f, -0.9f, 0.3f, -0.3f})
    row.push_back(&MakeUnit("viking", Unit::AttackMode::Melee, {x, 0.5f}, Advancing));
  Step();
  flow.phase = GamePhase::Combat;
  flow.combatEngaged = false;
  Step();
  // Left to right: -0.425, -0.142, 0.142, 0.425 beside each home, starting 1.6 above it.
  const float spread[] = {0.425f, -0.425f, 0.1417f, -0.1417f};
  // The expected offsets stand in creation order, like row: the unit made first, at x 0.9, is the
  // rightmost and gets 0.425. Sorting by creation instead of by position would fail here.
  for (size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(row[i]->preMoveState(), Unit::PreCombatMoveState::Forward);
    EXPECT_NEAR(row[i]->advance().finalPos().x - row[i]->homePos.x, spread[i], 0.001f);
    // Starts 1.6 above home and walks 3.2 down: 0.5 + 1.6 - 3.2 = -1.1, the height checked again
    // after the walk.
    EXPECT_NEAR(row[i]->advance().finalPos().y, 0.5f + 1.6f - 3.2f, 1e-4f);
  }
  StepFor(0.5f);
  for (Unit* unit : row) {
    EXPECT_EQ(unit->preMoveState(), Unit::PreCombatMoveState::Done);
    EXPECT_NEAR(unit->object().position().y, -1.1f, 1e-4f);
  }
  EXPECT_EQ(flow.arrivals, 4);
}

TEST_F(UnitMovementTest, ALoneUnitStepsLeftOfItsLane) {
  auto& flow = MakeController(GamePhase::Shop, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, Advancing);
  Step();
  flow.phase = GamePhase::Combat;
  flow.combatEngaged = false;
  Step();
  // One unit alone is not centred: it gets the same offset as the second of four.
  EXPECT_NEAR(unit.advance().finalPos().x, -0.1417f, 0.001f);
}

TEST_F(UnitMovementTest, AnEndPointBelowTheCombatBandIsClampedSoTheUnitStillArrives) {
  auto& flow = MakeController(GamePhase::Shop, true);
  // The bottom row: 1.6 below home is below the band, which ends 0.2 above 8 % of the view.
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, -3.5f}, [](Unit& u) {
    Advancing(u);
    u.settings.clamp.clampToScreen = true;
  });
  Step();
  flow.phase = GamePhase::Combat;
  flow.combatEngaged = false;
  StepFor(1);
  // The view is 10 high from -5, so 8 % ends at -4.2 and the extra 0.2 gives -4.0. Unclamped the
  // end would be -3.5 + 1.6 - 3.2 = -5.1, a point the clamped unit could never reach, and its
  // arrival would never be reported.
  EXPECT_NEAR(unit.advance().finalPos().y, -4.0f, 1e-4f);
  EXPECT_EQ(unit.preMoveState(), Unit::PreCombatMoveState::Done);
  EXPECT_EQ(flow.arrivals, 1);
}

TEST_F(UnitMovementTest, WithoutTheAdvanceTheReportWaitsForTheGateToClose) {
  auto& flow = MakeController(GamePhase::Shop, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 1},
                        [](Unit& u) { u.settings.pre.useCombatStartOffset = true; });
  Step();
  // The controller switches to combat while the gate is still open from the shop.
  flow.phase = GamePhase::Combat;
  Step();
  EXPECT_NEAR(unit.object().position().y, 1 - 2.8f, 0.1f);  // jumped to its combat start
  StepFor(0.2f);                                            // and, with no enemy yet, walks back towards home
  EXPECT_EQ(flow.arrivals, 0);
  // The report is held back, not lost: closing the gate lets exactly one through.
  flow.combatEngaged = false;
  StepFor(0.1f);
  EXPECT_EQ(flow.arrivals, 1);
  EXPECT_EQ(flow.arrivalsWhileOpen, 0);
}

TEST_F(UnitMovementTest, LeavingCombatPutsUnitsHomeWithFullHpAndClonesGo) {
  auto& flow = MakeController(GamePhase::Combat, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {1, 1});
  // A Ref turns false once its object is destroyed, so the clone can still be asked about at the
  // end.
  Ref<Unit> clone = &MakeUnit("viking", Unit::AttackMode::Melee, {0, 0});
  Step();
  clone->ConfigureAsSkillClone(0.5f, 0.5f, 0.8f);
  unit.object().SetPosition(Vec3(-1, -2, Unit::kDepth));
  unit.TakeDamage(400);
  flow.phase = GamePhase::Shop;
  Step();
  EXPECT_EQ(unit.object().position(), Vec3(1, 1, Unit::kDepth));
  EXPECT_EQ(unit.hp(), 1000);
  Step();
  EXPECT_FALSE(clone);
}

TEST_F(UnitMovementTest, MeleeUnitsIgnoreRangedNeighboursWhileRangedOnesAreThePushedHarder) {
  MakeController(GamePhase::Combat, true);
  auto sep = [](Unit& u) {
    u.settings.sep.useSeparation = true;
    // Working every frame makes the single step below enough to fill the offset.
    u.settings.perf.separationEveryNFrames = 1;
  };
  Unit& melee = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, sep);
  Unit& archer = MakeUnit("viking", Unit::AttackMode::Ranged, {0.3f, 0}, sep);
  Step();
  EXPECT_EQ(melee.GetUnitSeparationOffset_Throttled(), Vec2(0));
  // Weight 1 - 0.3/0.6 = 0.5, times 1.6 against a melee neighbour, times the strength 1.2.
  EXPECT_NEAR(archer.GetUnitSeparationOffset_Throttled().x, 0.4f, 1e-4f);  // 0.96, capped at 0.4
}

TEST_F(UnitMovementTest, SeparationWorksOneFrameInThree) {
  MakeController(GamePhase::Combat, true);
  auto sep = [](Unit& u) { u.settings.sep.useSeparation = true; };
  Unit& a = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, sep);
  MakeUnit("viking", Unit::AttackMode::Melee, {0.3f, 0}, sep);
  int pushed = 0;
  // Six steps hold two full cycles of three, so the count is 2 whichever frame of the cycle is the
  // unit's own. On the other frames the offset is zero, not the last value repeated.
  for (int i = 0; i < 6; ++i) {
    Step();
    pushed += a.GetUnitSeparationOffset_Throttled() != Vec2(0);
  }
  EXPECT_EQ(pushed, 2);
}

TEST_F(UnitMovementTest, DrawingOrderAndPerspectiveFollowTheHeight) {
  MakeController(GamePhase::Shop, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {1.27f, 0});
  EXPECT_EQ(unit.ComputeOrderFromY(0), 2);
  // One unit further down adds 3000 to the order.
  EXPECT_EQ(unit.ComputeOrderFromY(-1), 3002);
  const RenderSettings render;
  EXPECT_NEAR(PerspectiveScale(-3.5f, render), 1.06f, 1e-5f);
  EXPECT_NEAR(PerspectiveScale(0.5f, render), 0.94f, 1e-5f);
  EXPECT_NEAR(PerspectiveScale(-1.5f, render), 1.0f, 1e-5f);
  // Below -3.5 the scale stays at 1.06 instead of growing on.
  EXPECT_NEAR(PerspectiveScale(-9, render), 1.06f, 1e-5f);
}

TEST_F(UnitMovementTest, TheBodyIsHeldWhileAnAttackIsPending) {
  MakeController(GamePhase::Combat, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, [](Unit& u) {
    auto& body = u.object().AddComponent<Rigidbody>();
    // A starting speed makes the zero below a result of the hold, not of a body that never moved.
    body.velocity = Vec2(1, 0);
  });
  MakeEnemy({0.5f, 0});
  Step();
  auto* body = unit.GetComponent<Rigidbody>();
  Step();
  EXPECT_EQ(body->constraints, Rigidbody::kFreezeAll);
  EXPECT_EQ(body->velocity, Vec2(0));
}

}  // namespace
}  // namespace keg::test
