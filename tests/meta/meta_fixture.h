// The lobby's tests: the account world (storage in memory, a save backend the test answers), a
// clock that stands still, and the few screen pieces the lobby rules bind: a reward cell, a mail
// row and the result panel, each a bare object tree with its references wired.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../account/account_fixture.h"
#include "engine/core/clock.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "meta/mail/reward_mail_item_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "meta/rewards/stage_select_reward_item_ui.h"

namespace keg::test {

// Supplies the object trees and the clock that the lobby tests share. UiNode makes an object with
// a RectTransform, and the builders hang labels, images and buttons on such nodes and wire them
// into the component under test. The templates run those builders when a panel instantiates a cell
// or a row, so the panels create their children from test trees. MetaTest also puts its own clock
// in place of the game's wall clock for as long as a test lives.
inline SceneObject& UiNode(std::string name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return *o;
}

// Fills a root that the template hands in, so the RectTransform is added here instead of through
// UiNode. The button goes on the root itself, which makes the whole cell the tap target.
inline void BuildRewardCell(SceneObject& root) {
  root.AddComponent<RectTransform>();
  auto& cell = root.AddComponent<StageSelectRewardItemUI>();
  cell.rewardImage = Ref<Image>(&UiNode("Icon", &root).AddComponent<Image>());
  cell.amountText = Ref<Label>(&UiNode("Amount", &root).AddComponent<Label>());
  cell.labelText = Ref<Label>(&UiNode("Label", &root).AddComponent<Label>());
  cell.clickButton = Ref<Button>(&root.AddComponent<Button>());
  cell.claimableStateObject = Ref<SceneObject>(&UiNode("Claimable", &root));
  cell.claimedStateObject = Ref<SceneObject>(&UiNode("Claimed", &root));
  cell.newTagObject = Ref<SceneObject>(&UiNode("New", &root));
  cell.glowImage = Ref<Image>(&UiNode("Glow", &root).AddComponent<Image>());
}

class MetaTest : public AccountTest {
 protected:
  // The constructor body runs after the members are built, so the clock is complete when the game
  // gets its address.
  MetaTest() { SetGameWallClock(&clock); }
  // Runs before the members are destroyed, so the global pointer is cleared while the clock still
  // exists.
  ~MetaTest() override { SetGameWallClock(nullptr); }

  // A result panel on an always-active object, its card list a grid.
  RewardResultCanvasUI& MakeResultPanel() {
    SceneObject& holder = UiNode("ResultCanvas", nullptr);
    auto& panel = holder.AddComponent<RewardResultCanvasUI>();
    SceneObject& root = UiNode("Panel", &holder);
    SceneObject& list = UiNode("Cards", &root);
    list.AddComponent<GridLayout>();
    // The part that is switched on and off is a child. The component itself sits on the holder,
    // which stays active while the panel is closed.
    panel.resultPanelRoot = Ref<SceneObject>(&root);
    panel.resultCardListRoot = Ref<RectTransform>(list.GetComponent<RectTransform>());
    panel.rewardItemPrefab = &cellTemplate;
    // Starts closed, so a test that finds the root active knows that a result opened it.
    root.SetActive(false);
    return panel;
  }
  // Copies nothing but the amount; kind and unit keep their defaults, so compare counts or amounts
  // and not whole cards. The text must start with a number, or std::stoi throws.
  std::vector<RewardResultData> CardsOn(const RewardResultCanvasUI& panel) {
    std::vector<RewardResultData> shown;
    for (StageSelectRewardItemUI* cell : panel.cards()) {
      RewardResultData card;
      card.amount = std::stoi(cell->amountText->text());
      shown.push_back(card);
    }
    return shown;
  }

  // Time passes for the game when a test calls Advance on this clock, which is how a day's wait is
  // tested at once.
  SettableWallClock clock{*DateTime::FromParts(2027, 3, 1, 0, 0, 0)};
  Template cellTemplate{"test/reward_cell", BuildRewardCell};
  // The builder captures this and takes the address of cellTemplate, so rows have to be
  // instantiated while the fixture is alive.
  Template mailRowTemplate{"test/mail_row", [this](SceneObject& root) {
                             root.AddComponent<RectTransform>();
                             auto& row = root.AddComponent<RewardMailItemUI>();
                             row.titleText = Ref<Label>(&UiNode("Title", &root).AddComponent<Label>());
                             row.claimButton = Ref<Button>(&root.AddComponent<Button>());
                             row.claimedStateObject = Ref<SceneObject>(&UiNode("Claimed", &root));
                             row.rewardItemPrefab = &cellTemplate;
                           }};
};

}  // namespace keg::test
