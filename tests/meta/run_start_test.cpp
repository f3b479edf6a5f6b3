// The lobby's start by scene load and the unit pre-pick.
#include <gtest/gtest.h>

#include "engine/widgets/canvas.h"
#include "meta/stages/run_selected_unit_selection.h"
#include "meta/stages/stage_select_ui.h"
#include "meta/stages/start_button_handler.h"
#include "meta/stages/unit_select_panel_ui.h"
#include "meta_fixture.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Drives two lobby pieces through their components: a start button whose scene load fails, and the
// panel where eight units are picked before a run. The first test repeats its failed click to show
// that handler and cover both return to rest. PrePickTest builds nine owned units and a panel,
// wakes and opens it, so its test only taps cells and reads the panel back. Confirmed picks leave
// the panel through RunSelectedUnitSelection, whose static state outlives the panel and has to be
// cleared by the test that fills it.
class RunStartTest : public MetaTest {};

TEST_F(RunStartTest, AStartWhoseSceneCannotLoadTakesTheCoverDownAndMayBeTriedAgain) {
  MakeLoadedStore(ReturningPlayer());
  StartButtonHandler* handler = nullptr;
  CanvasGroup* cover = nullptr;
  world.BuildDormant([&] {
    SceneObject& shade = UiNode("Cover", nullptr);
    cover = &shade.AddComponent<CanvasGroup>();
    // The cover starts hidden, so finding it active after the click proves that the click raised
    // it.
    shade.SetActive(false);
    handler = &SceneObject::Create("Start")->AddComponent<StartButtonHandler>();
    handler->normalSceneName = "Nowhere";
    handler->loadingCg = Ref<CanvasGroup>(cover);
  });
  CapturedLog log;
  // The second round proves that the click is accepted again: were it ignored, initializing()
  // would be false right after it and the error count would stay at 1.
  for (int attempt = 0; attempt < 2; ++attempt) {
    handler->OnClickStart();
    EXPECT_TRUE(handler->initializing());
    EXPECT_TRUE(cover->object().activeSelf());
    EXPECT_TRUE(cover->blocksRaycasts);
    // The failure shows only as frames pass. Straight after the click the handler still reports
    // that it is initializing.
    Step(3);
    EXPECT_FALSE(handler->initializing()) << attempt;
    EXPECT_FALSE(cover->object().activeSelf()) << attempt;
    EXPECT_FALSE(cover->blocksRaycasts) << attempt;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "Run start failed"), 2);
}

class PrePickTest : public MetaTest {
 protected:
  // One more than the eight slots, so that there is a ninth unit to refuse.
  static constexpr int kOwned = 9;

  PrePickTest() {
    std::vector<UnitDef> units;
    SaveData record = ReturningPlayer();
    record.ownedUnits.clear();
    // Ids run from u0 to u8 in catalogue order, so the number given to Tap is also the number in
    // the unit's id.
    for (int i = 0; i < kOwned; ++i) {
      const std::string id = "u" + std::to_string(i);
      units.push_back(UnitDef{.id = id, .title = id});
      record.ownedUnits.push_back({id, 1, 0});
    }
    MakeLoadedStore(record);
    world.BuildDormant([&] {
      SceneObject& root = UiNode("PrePick", nullptr);
      panel = &root.AddComponent<UnitSelectPanelUI>();
      // This leaves `units` moved from, so the catalogue has to be filled before the build and not
      // read after it.
      panel->unitDatabase = std::make_shared<UnitDatabase>(UnitDatabase{std::move(units)});
      panel->contentRoot = Ref<RectTransform>(UiNode("Cells", &root).GetComponent<RectTransform>());
      // cellTemplate is declared further down but exists already: default member initialisers run
      // before the constructor body.
      panel->itemPrefab = &cellTemplate;
      for (int i = 0; i < 8; ++i)
        panel->selectedSlotImages.emplace_back(
            &UiNode("Slot" + std::to_string(i), &root).AddComponent<Image>());
      panel->warningText = Ref<Label>(&UiNode("Warning", &root).AddComponent<Label>());
      panel->selectedCountText = Ref<Label>(&UiNode("Count", &root).AddComponent<Label>());
      panel->confirmButton = Ref<Button>(&UiNode("Confirm", &root).AddComponent<Button>());
      picker = &UiNode("Picker", nullptr).AddComponent<StageSelectUI>();
    });
    panel->Initialize(picker);
    panel->Open();
  }
  void Tap(int unit) { panel->spawnedItems()[static_cast<size_t>(unit)]->button->Press(); }
  // Keeps the panel's own order, so comparing the result checks the sequence as well as the
  // membership.
  std::vector<std::string> Picked() const {
    std::vector<std::string> ids;
    for (const UnitDef* unit : panel->selectedUnits()) ids.push_back(unit->id);
    return ids;
  }

  Template cellTemplate{"test/owned_unit_cell", [](SceneObject& root) {
                          root.AddComponent<RectTransform>();
                          auto& cell = root.AddComponent<OwnedUnitSelectItemUI>();
                          cell.button = Ref<Button>(&root.AddComponent<Button>());
                          cell.selectedMark = Ref<SceneObject>(&UiNode("Picked", &root));
                        }};
  UnitSelectPanelUI* panel = nullptr;
  StageSelectUI* picker = nullptr;
};

TEST_F(PrePickTest, EightPicksFillTheSlotsInOrderANinthIsRefusedAndAnUnpickMovesTheRestUp) {
  ASSERT_EQ(panel->spawnedItems().size(), size_t{kOwned});
  EXPECT_EQ(panel->warningText->text(), "유닛 8개를 선택하세요.");
  for (int i = 0; i < 8; ++i) Tap(i);
  EXPECT_EQ(panel->selectedCountText->text(), "8 / 8");
  EXPECT_TRUE(panel->confirmButton->interactable());
  EXPECT_EQ(panel->warningText->text(), "");

  Tap(8);
  EXPECT_EQ(panel->warningText->text(), "유닛은 8개까지만 선택할 수 있습니다.");
  EXPECT_FALSE(panel->spawnedItems()[8]->selectedMark->activeSelf());

  // Seven picks remain and close the gap: slots 0 to 6 stay lit and only slot 7 goes dark, though
  // it was the third pick that left.
  Tap(2);
  EXPECT_EQ(Picked(), (std::vector<std::string>{"u0", "u1", "u3", "u4", "u5", "u6", "u7"}));
  EXPECT_FALSE(panel->spawnedItems()[2]->selectedMark->activeSelf());
  EXPECT_TRUE(panel->selectedSlotImages[6]->enabled());
  EXPECT_FALSE(panel->selectedSlotImages[7]->enabled());
  EXPECT_FALSE(panel->confirmButton->interactable());
  // Calls the handler itself, past the disabled button, to show that it counts the picks too.
  panel->OnClickConfirm();
  EXPECT_EQ(panel->warningText->text(), "유닛 8개를 모두 선택해야 시작할 수 있습니다.");

  // With seven held there is room again, and u8 joins behind u7.
  Tap(8);
  panel->confirmButton->Press();
  EXPECT_FALSE(panel->object().activeSelf());
  std::vector<std::string> held;
  for (const UnitDef* unit : RunSelectedUnitSelection::SelectedUnits()) held.push_back(unit->id);
  EXPECT_EQ(held, (std::vector<std::string>{"u0", "u1", "u3", "u4", "u5", "u6", "u7", "u8"}));
  RunSelectedUnitSelection::Clear();
}

}  // namespace
}  // namespace keg::test
