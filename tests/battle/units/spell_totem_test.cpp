/*
 * Puts spell totems and units on a small slot board and checks who receives a buff, how buffs
 * combine and when they end. The helpers place a unit at a cell and enter it as the cell's
 * occupant; a totem then finds its cell, works out the area it covers and changes the stats of the
 * units there as the world steps. A test therefore needs its controller, board and units in place
 * before it steps, and reads the result from the units afterwards. The cell patterns themselves
 * are checked as a plain function, without a world.
 */
#include "battle/units/spell_totem.h"

#include <gtest/gtest.h>

#include "battle/feedback/hp_bar.h"
#include "battle/units/unit_buff_status.h"
#include "battle/units/unit_fixture.h"
#include "board/drag/unit_drag.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"

namespace keg::test {
namespace {

TEST(PatternCellsTest, CoverTheGridWithoutWrapping) {
  struct Case {
    SlotPattern pattern;
    // Counted row by row on 3 rows of 4 columns: index 7 is row 1, column 3.
    int index;
    // Whether the pattern's own cell belongs in the result.
    bool centre;
    std::vector<int> cells;
  } cases[] = {
      {SlotPattern::Cross, 5, true, {5, 9, 1, 6, 4}},
      {SlotPattern::Cross, 0, true, {0, 4, 1}},  // a corner keeps to the grid
      {SlotPattern::Vertical, 7, false, {11, 3}},
      {SlotPattern::Horizontal, 3, false, {2}},
      {SlotPattern::X, 5, false, {10, 8, 2, 0}},
      {SlotPattern::Square, 0, true, {0, 0, 1, 4, 5}},  // the centre is listed twice
  };
  // The vectors are compared in order and with duplicates, so the sequence of cells counts too.
  // Horizontal at index 3 shows the edge rule: its right neighbour would be index 4, which is the
  // start of the next row, so only 2 remains.
  for (const Case& c : cases)
    EXPECT_EQ(PatternCells(c.pattern, c.index / 4, c.index % 4, 1, c.centre, 3, 4), c.cells)
        << static_cast<int>(c.pattern) << " at " << c.index;
}

class SpellTotemTest : public UnitFieldTest {
 protected:
  // A 4 x 3 board; each cell at its own x and y.
  UnitPlacer& MakeBoard() {
    SceneObject* board = nullptr;
    world.BuildDormant([&] {
      board = SceneObject::Create("Board");
      for (int i = 0; i < 12; ++i) {
        // Creation order matters: the tests expect cell i to become slots[i] of the placer, which
        // is added after all the cells.
        SceneObject* cell = SceneObject::Create("Cell" + std::to_string(i), board);
        // Cells lie 2 units apart and rows run downwards: cell 6 is at (4, -2).
        cell->SetPosition(Vec3(static_cast<float>(i % 4) * 2, -static_cast<float>(i / 4) * 2, 0));
        cell->AddComponent<BuildSlotUI>();
      }
      board->AddComponent<UnitPlacer>();
    });
    return *board->GetComponent<UnitPlacer>();
  }

  Unit& Place(UnitPlacer& board, int index, const std::string& id,
              const std::function<void(Unit&)>& configure = {}) {
    Vec3 at = board.slots[index]->object().position();
    Unit& unit = MakeUnit(id, Unit::AttackMode::Melee, {at.x, at.y}, configure);
    // Position and occupancy are set together, because pattern totems work with cells and radius
    // totems with distances.
    board.slots[index]->SetOccupied(&unit.object());
    return unit;
  }

  Unit& PlaceTotem(UnitPlacer& board, int index, SpellType type,
                   const std::function<void(SpellTotem&)>& tune = {}) {
    return Place(board, index, "viking", [&](Unit& unit) {
      // The card type goes into both copies of the card settings, so that they agree whichever one
      // is read.
      unit.settings.card.cardType = UnitCardType::Spell;
      unit.settings.flat.card.cardType = UnitCardType::Spell;
      SceneObject* visual = SceneObject::Create("Visual", &unit.object());
      // The bar stands beside the figure, as in the game's templates.
      SceneObject::Create("HPbar", &unit.object())->AddComponent<HPbar>();
      auto& totem = unit.object().AddComponent<SpellTotem>();
      totem.type = type;
      totem.visualRoot = visual;
      // Runs last, so a test's values replace the ones set above.
      if (tune) tune(totem);
    });
  }
};

TEST_F(SpellTotemTest, TotemsOnOneUnitMultiplyPercentagesAndAddShares) {
  MakeController(GamePhase::Shop, true);
  UnitPlacer& board = MakeBoard();
  Unit& unit = Place(board, 5, "viking");
  PlaceTotem(board, 4, SpellType::AtkPercent, [](SpellTotem& t) { t.levelTable = {0.2f}; });
  PlaceTotem(board, 6, SpellType::AtkPercent, [](SpellTotem& t) { t.levelTable = {0.3f}; });
  PlaceTotem(board, 1, SpellType::MaxHpFlat, [](SpellTotem& t) { t.levelTable = {0.0375f}; });
  StepFor(0.1f);
  // Two percentages multiply: 1.2 * 1.3 = 1.56, where adding them would give 1.5.
  EXPECT_NEAR(unit.stats->externalAtkMult, 1.56f, 1e-5f);
  EXPECT_EQ(unit.MaxHP(), 1038);  // 37.5 rounds to even
  EXPECT_EQ(unit.Damage(), 156);
  // The status component comes with the buff; the placed unit was not given one.
  EXPECT_TRUE(unit.GetComponent<UnitBuffStatus>());
}

TEST_F(SpellTotemTest, ValueFollowsTheTotemLevelWithinItsTable) {
  MakeController(GamePhase::Shop, true);
  UnitPlacer& board = MakeBoard();
  SpellTotem& totem = *PlaceTotem(board, 0, SpellType::AtkPercent).GetComponent<SpellTotem>();
  Unit& owner = *totem.ownerUnit();
  EXPECT_FLOAT_EQ(totem.GetValueByLevel(), 0.2f);
  owner.SetLevel(2);
  EXPECT_FLOAT_EQ(totem.GetValueByLevel(), 0.3f);
  // The totem is still at level 2, but the table has one entry, so the last entry is used.
  totem.levelTable = {0.5f};
  EXPECT_FLOAT_EQ(totem.GetValueByLevel(), 0.5f);
  totem.levelTable.clear();
  // With an empty table the single value takes over.
  totem.value = 0.7f;
  EXPECT_FLOAT_EQ(totem.GetValueByLevel(), 0.7f);
}

TEST_F(SpellTotemTest, CoveredCellsGlowAndNeighboursKeepTheBuffThroughATeamRebuild) {
  auto& live = MakeController(GamePhase::Shop, true);
  Register(std::make_unique<Template>("fx/test_cell", [](SceneObject&) {}));
  UnitPlacer& board = MakeBoard();
  Unit& left = Place(board, 4, "viking");
  Unit& far = Place(board, 11, "viking");
  Unit& totem =
      PlaceTotem(board, 5, SpellType::AtkPercent, [](SpellTotem& t) { t.slotEffectPrefab = "fx/test_cell"; });
  StepFor(0.1f);
  EXPECT_NEAR(left.stats->externalAtkMult, 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(far.stats->externalAtkMult, 1);
  // The glows belong to cells, not to units: the centre 5 and its neighbours 1, 4, 6 and 9 light
  // up although only two of them are occupied.
  EXPECT_EQ(totem.GetComponent<SpellTotem>()->slotFxMap.size(), 5u);

  // Another placement rebuilds the team auras: the totem's share stays.
  UnitSkillTrigger::RebuildAllTeamAuraBuffs();
  Step();
  EXPECT_NEAR(left.stats->externalAtkMult, 1.2f, 1e-5f);

  // In combat the figure, its HP bar and the glows hide, and the buff holds.
  live.phase = GamePhase::Combat;
  // Hiding follows the phase alone; the fight need not be engaged yet.
  live.combatEngaged = false;
  Step();
  EXPECT_FALSE(totem.object().FindChild("Visual")->activeSelf());
  EXPECT_FALSE(totem.object().FindChild("HPbar")->activeSelf());
  EXPECT_FALSE(totem.GetComponent<SpellTotem>()->slotFxMap.front().second->activeSelf());
  EXPECT_NEAR(left.stats->externalAtkMult, 1.2f, 1e-5f);

  // Outside shop and combat no totem applies, and the unit goes back to neutral.
  live.phase = GamePhase::GameOver;
  StepFor(0.5f);
  EXPECT_FLOAT_EQ(left.stats->externalAtkMult, 1);
}

TEST_F(SpellTotemTest, HealTotemPushedInTheShopRegeneratesInCombatOnly) {
  auto& live = MakeController(GamePhase::Shop, true);
  UnitPlacer& board = MakeBoard();
  // Cell 9 is directly below cell 5, within the vertical pattern.
  Unit& hurt = Place(board, 9, "viking");
  PlaceTotem(board, 5, SpellType::HealPerSecond, [](SpellTotem& t) {
    t.pattern = SlotPattern::Vertical;
    t.levelTable = {30};
  });
  Step();  // the shop entry refills
  hurt.SetHp(400);
  StepFor(1);
  EXPECT_EQ(hurt.hp(), 400);
  live.phase = GamePhase::Combat;
  StepFor(1);
  // 30 HP per second for one second on top of 400. The tolerance leaves room for how the time
  // splits into steps.
  EXPECT_NEAR(hurt.hp(), 430, 2);
  // The tally must match the HP really gained, so it is compared with the unit and not with the
  // nominal 430.
  EXPECT_EQ(hurt.stats->hpRegained, hurt.hp() - 400);
}

// The drag's cell names the totem's place before the board's occupants do.
TEST_F(SpellTotemTest, PatternCentresOnTheCellItsDragHolds) {
  MakeController(GamePhase::Shop, true);
  UnitPlacer& board = MakeBoard();
  Unit& byDragCell = Place(board, 1, "viking");
  Unit& byOccupiedCell = Place(board, 6, "viking");
  Unit& totem = PlaceTotem(board, 5, SpellType::AtkPercent);
  // The board still lists the totem in cell 5 while its drag names cell 0. Cell 1 is a neighbour
  // of both, but cell 6 only of cell 5, so the unbuffed unit there tells which centre was used.
  totem.object().AddComponent<UnitDrag>().currentSlot = board.slots[0];
  StepFor(0.1f);
  EXPECT_NEAR(byDragCell.stats->externalAtkMult, 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(byOccupiedCell.stats->externalAtkMult, 1);
}

TEST_F(SpellTotemTest, RadiusTotemReachesLiveUnitsInTheFlatDistance) {
  MakeController(GamePhase::Shop, true);
  UnitPlacer& board = MakeBoard();
  Unit& near = Place(board, 1, "viking");
  Unit& far = Place(board, 3, "viking");
  PlaceTotem(board, 0, SpellType::MoveSpeedPercent, [](SpellTotem& t) {
    t.rangeMode = TotemRangeMode::RadiusWorld;
    // Cell 1 is 2 units away and inside the radius; cell 3 is 6 away. The second is not just left
    // neutral, it never gets a status component.
    t.radius = 2.5f;
    t.levelTable = {0.5f};
  });
  StepFor(0.1f);
  EXPECT_FLOAT_EQ(near.cfg().move.moveSpeedMult, 1.5f);
  EXPECT_FALSE(far.GetComponent<UnitBuffStatus>());
}

}  // namespace
}  // namespace keg::test
