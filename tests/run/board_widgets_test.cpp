/*
 * Exercises the widgets that sit around the board: type scores, unit-count buff tiers, the slot
 * highlight and the upgrade panel. The tests place units through the board's own placer, let the
 * widgets read the result by a forced refresh or by stepping time, and then check texts, icons and
 * multipliers. The upgrade panel is tested through UnitDrag::BlockWorldClick, a static flag, so a
 * panel that failed to release it would affect code outside the panel.
 */
#include <memory>
#include <string>

#include "board/board_fixture.h"
#include "board/drag/unit_drag.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "run/board_widgets/placed_unit_type_count_text_ui.h"
#include "run/board_widgets/slot_highlight_anim.h"
#include "run/board_widgets/unit_count_buff_system.h"
#include "run/board_widgets/upgrade_panel_ui.h"

namespace keg::test {
namespace {

class BoardWidgetsTest : public BoardTest {
 protected:
  // Works on a copy of the catalogue and publishes that copy, so that the units get distinct types
  // without changing the database object the base fixture made. Both the fixture's pointer and the
  // loaded database must be swapped, or the two would disagree on a unit's type.
  BoardWidgetsTest() {
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    for (UnitDef& unit : catalogue->units) {
      if (unit.id == "archer") unit.type = UnitType::Explosion;
      if (unit.id == "hero") unit.type = UnitType::Economy;
    }
    database = catalogue;
    UnitDatabase::SetLoaded(database);
  }

  // Returns the unit now standing on the cell, or null when the placer refuses.
  SceneObject* Place(UnitPlacer& board, int cell, const std::string& id, const Template* unit) {
    if (!board.TryPlaceDirectToSlot(cell, id, unit, 1, nullptr)) return nullptr;
    return board.SlotAt(cell)->OccupiedUnit();
  }

  static Label& MakeLabel(const std::string& name) {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<RectTransform>();
    return object->AddComponent<Label>();
  }
};

TEST_F(BoardWidgetsTest, TypeScoresAddEachPlacedUnitsRarityValueToItsType) {
  UnitPlacer& board = MakeBoard();
  Place(board, 0, "viking", viking);
  Place(board, 1, "archer", archer);
  Place(board, 2, "archer", archer);
  Place(board, 3, "hero", legend);
  SceneObject* stranger = Place(board, 4, "viking", viking);
  // The unit stays on the board; only its id stops matching, so the lookup by id finds no row for
  // it.
  stranger->GetComponent<Unit>()->unitId = "nobody";  // not in the catalogue: adds nothing

  Label& single = MakeLabel("Single");
  Label& explosion = MakeLabel("Explosion");
  Label& total = MakeLabel("Total");
  auto& scores = SceneObject::Create("Scores")->AddComponent<PlacedUnitTypeCountTextUI>();
  scores.typeTexts = {{UnitType::Single, Ref<Label>(&single)}, {UnitType::Explosion, Ref<Label>(&explosion)}};
  scores.totalText = Ref<Label>(&total);
  scores.RefreshNow();
  // One normal viking scores 1 and two rare archers score 2 each, giving 1 and 4; the renamed
  // viking and the legend hero add nothing, so the total is 5.
  EXPECT_EQ(scores.GetCurrentTypeScores(), (PlacedUnitTypeCountTextUI::TypeScores{1, 4, 0, 0}))
      << "a legend adds 0 with the default rows";
  EXPECT_EQ(single.text(), "1/0") << "no synergies to say the next step";
  EXPECT_EQ(explosion.text(), "4/0");
  EXPECT_EQ(total.text(), "5");
  // A type outside the four known ones must give 0 rather than read past the scores.
  EXPECT_EQ(scores.GetSynergyScoreByType(static_cast<UnitType>(7)), 0);

  // Setting rows replaces the default values altogether: two archers at 5 make 10, and the viking
  // drops to 0 because normal has no row.
  scores.rareSynergyValues = {{UnitRare::rare, 2}, {UnitRare::rare, 5}};
  EXPECT_EQ(scores.GetSynergyScoreByType(UnitType::Explosion), 10) << "the later row for a rarity wins";
  EXPECT_EQ(scores.GetSynergyScoreByType(UnitType::Single), 0) << "no row for normal units";
}

TEST_F(BoardWidgetsTest, UnitCountTiersOpenAtTheirThresholdsAndCombineByTheirMode) {
  const std::array<int, 4> thresholds{5, 10, 15, 20};
  // A threshold counts as reached when the count equals it: 5 units open the first tier, and 19
  // still miss the fourth at 20.
  for (auto [count, tiers] : {std::pair{4, 0}, {5, 1}, {19, 3}, {20, 4}})
    EXPECT_EQ(UnitCountBuffSystem::TiersFor(count, thresholds), tiers) << count << " units";
  const std::array<float, 4> damage{1.1f, 1.2f, 1.3f, 1.4f};
  using Mode = UnitCountBuffSystem::StackMode;
  // With two tiers open, cumulative mode multiplies 1.1 by 1.2, while highest-only takes the
  // second tier's 1.2 alone. No open tier gives a neutral 1.
  EXPECT_FLOAT_EQ(UnitCountBuffSystem::MultFor(damage, 2, Mode::CumulativeMultiply), 1.32f);
  EXPECT_FLOAT_EQ(UnitCountBuffSystem::MultFor(damage, 2, Mode::HighestOnly), 1.2f);
  EXPECT_FLOAT_EQ(UnitCountBuffSystem::MultFor(damage, 0, Mode::CumulativeMultiply), 1);
  // The product here is 0, which the floor raises to 0.01.
  EXPECT_FLOAT_EQ(UnitCountBuffSystem::MultFor({0, 0, 0, 0}, 3, Mode::CumulativeMultiply), 0.01f)
      << "never below a hundredth";
}

TEST_F(BoardWidgetsTest, UnitCountIconsFollowTheBoardAndTheEventFiresOnlyOnAChange) {
  UnitPlacer& board = MakeBoard();
  std::array<Image*, 4> icons{};
  UnitCountBuffSystem* buffs = nullptr;
  world.BuildDormant([&] {
    SceneObject* holder = SceneObject::Create("Tiers");
    for (size_t i = 0; i < icons.size(); ++i) {
      SceneObject* icon = SceneObject::Create("Tier" + std::to_string(i + 1), holder);
      icon->AddComponent<RectTransform>();
      icons[i] = &icon->AddComponent<Image>();
    }
    buffs = &holder->AddComponent<UnitCountBuffSystem>();
    for (size_t i = 0; i < icons.size(); ++i) buffs->tierIcons[i] = Ref<Image>(icons[i]);
  });
  EXPECT_FALSE(icons[0]->object().activeSelf()) << "an empty board opens no tier";
  int events = 0;
  int lastCount = -1;
  // Connected after the build, so whatever the first refresh announces is not part of the count.
  buffs->OnBuffChanged.Connect(*buffs, [&](int count, float, float) {
    ++events;
    lastCount = count;
  });

  for (int i = 0; i < 5; ++i) Place(board, i, "viking", viking);
  // The first step ends at 0.1 s, before the 0.2 s look, and the second at 0.25 s, after it. The
  // five placements therefore arrive as one event with the final count.
  Step(0.1f);
  EXPECT_EQ(events, 0) << "the count is looked at every 0.2 s";
  Step(0.15f);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(lastCount, 5);
  EXPECT_FLOAT_EQ(buffs->AppliedDamageMult(), 1.1f);
  EXPECT_TRUE(icons[0]->object().activeSelf());
  EXPECT_FALSE(icons[1]->object().activeSelf());
  // One more second covers several looks at the board, none of which may raise the event.
  for (int i = 0; i < 4; ++i) Step(0.25f);
  EXPECT_EQ(events, 1) << "an unchanged board raises nothing";

  // With hiding off, a locked icon stays active and is faded to a quarter alpha instead; the open
  // first tier keeps full alpha.
  buffs->hideLockedIcons = false;
  buffs->enableGrayWhenLocked = true;
  buffs->RefreshNow();
  EXPECT_EQ(events, 2) << "a forced refresh always announces";
  EXPECT_TRUE(icons[3]->object().activeSelf());
  EXPECT_FLOAT_EQ(icons[3]->color.a, 0.25f);
  EXPECT_FLOAT_EQ(icons[0]->color.a, 1);
}

TEST_F(BoardWidgetsTest, AHighlightPulsesOnRealTimeAndStopsAtItsRestValues) {
  SceneObject* object = SceneObject::Create("Highlight");
  RectTransform& rect = object->AddComponent<RectTransform>();
  rect.SetAnchoredPosition({30, -40});
  SlotHighlightAnim* pulse = nullptr;
  world.BuildDormant([&] {
    pulse = &object->AddComponent<SlotHighlightAnim>();
    pulse->useFloat = true;
  });
  CanvasGroup* group = object->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr) << "the fade needs a group, added when missing";
  world.SetTimeScale(0);
  // Both start outside the range the scale can take, so the first sample replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    lowest = std::min(lowest, object->localScale().x);
    highest = std::max(highest, object->localScale().x);
    EXPECT_GE(group->alpha, 0.65f - 1e-4f);
  }
  EXPECT_LT(lowest, 0.98f) << "a paused game still sees it breathe";
  EXPECT_GT(highest, 1.02f);
  EXPECT_LE(highest, 1.04f + 1e-4f);

  pulse->SetPlaying(false);
  // Stopping must put back scale, position and alpha while leaving the object active, since the
  // pulse may be caught at any point of its swing.
  Step();
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(object->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(rect.anchoredPosition(), Vec2(30, -40));
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(BoardWidgetsTest, AnOpenUpgradePanelKeepsPressesOffTheBoardUnits) {
  SceneObject* panel = SceneObject::Create("UpgradePanel");
  panel->AddComponent<RectTransform>();
  UpgradePanelUI* shell = nullptr;
  world.BuildDormant([&] {
    shell = &panel->AddComponent<UpgradePanelUI>();
    shell->closeOnBackgroundClick = true;
  });
  EXPECT_TRUE(UnitDrag::BlockWorldClick);
  shell->OnClickBackground();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(UnitDrag::BlockWorldClick) << "closing gives the board back";
  shell->Open();
  EXPECT_TRUE(UnitDrag::BlockWorldClick);
  // The panel is open again here, so this covers removal without a close: the flag has to be
  // released on that path as well.
  Destroy(*panel);
  Step();
  EXPECT_FALSE(UnitDrag::BlockWorldClick) << "nor does a panel that is gone hold the board";
}

}  // namespace
}  // namespace keg::test
