// The unit page: its texts for owned and missing units, the upgrade with its refusals, the deploy
// with its refusals, and the float of a refused upgrade.
#include "meta/units/unit_page_unit_panel_ui.h"

#include <gtest/gtest.h>

#include "meta/units/unit_upgrade_service.h"
#include "units_fixture.h"

namespace keg::test {
namespace {

// Wires a whole page by hand: the upgrade service, the page and its widgets are made inside one
// BuildDormant callback, so no reference is left to look up later. No save store is made here. A
// test that shows a unit first calls MakeLoadedStore with the record it needs, then ShowById.
class UnitPageTest : public UnitsTest {
 protected:
  UnitPageTest() {
    world.BuildDormant([&] {
      SceneObject::Create("UnitUpgradeService")->AddComponent<UnitUpgradeService>();
      SceneObject& holder = UiNode("UnitPage", nullptr);
      page = &holder.AddComponent<UnitPageUnitPanelUI>();
      page->unitDatabase = catalogue;
      SceneObject& root = UiNode("Panel", &holder);
      page->panelRoot = &root;
      page->outsideBlocker = &UiNode("Blocker", &holder).AddComponent<Button>();
      page->closeButton = &UiNode("Close", &root).AddComponent<Button>();
      // Only the first entry names std::pair. The element type is deduced from it, which lets the
      // others be bare braces, so every field listed must be a Ref<Label>. Each entry holds the
      // address of a field, and the assignment below writes through it into the page.
      for (auto [label, name] : {std::pair{&page->nameText, "Name"},
                                 {&page->levelText, "Level"},
                                 {&page->atkText, "Atk"},
                                 {&page->hpText, "Hp"},
                                 {&page->healText, "Heal"},
                                 {&page->atkSpeedText, "AtkSpeed"},
                                 {&page->moveSpeedText, "MoveSpeed"},
                                 {&page->needShardsText, "NeedShards"},
                                 {&page->needGoldText, "NeedGold"},
                                 {&page->needCostText, "NeedCost"},
                                 {&page->shardProgressText, "Progress"},
                                 {&page->deployButtonText, "DeployLabel"},
                                 {&page->upgradeFailText, "Fail"}})
        *label = &UiLabel(name, root);
      page->healPanelRoot = &UiNode("HealPanel", &root);
      page->lockOverlay = &UiNode("Lock", &root);
      page->costGroup = &UiNode("Cost", &root);
      page->shardProgressGroup = &UiNode("ShardProgress", &root);
      page->shardProgressSlider = &UiNode("Bar", &root).AddComponent<Slider>();
      page->upgradeButton = &UiNode("Upgrade", &root).AddComponent<Button>();
      page->deployButton = &UiNode("Deploy", &root).AddComponent<Button>();
    });
  }
  std::string Text(const Ref<Label>& label) const { return label->text(); }
  // An inactive toast reads as empty, so text left from an earlier message can't pass for a new
  // one.
  std::string Toast() const { return toast.object().activeSelf() ? toast.text() : ""; }

  UnitPageUnitPanelUI* page = nullptr;
  // Member initialisers run before the constructor body, so the toast already exists when the page
  // is built.
  Label& toast = MakeToast();
};

TEST_F(UnitPageTest, AnUpgradePaysItsShardsAndGoldAndTheLevelRises) {
  SaveData record = Player();
  // Index 1 is the archer in Player's list. Its shards go from 12 to exactly the 10 that level 1
  // asks for, and the gold below to exactly 100, so that a correct payment leaves both at zero.
  record.ownedUnits[1] = {"archer", 1, 10};
  record.gold = 100;
  SaveManager& save = MakeLoadedStore(record);
  page->ShowById("archer", 1);
  EXPECT_EQ(Text(page->needCostText), "조각 10/10 / 골드 100");
  EXPECT_EQ(Text(page->atkText), "<size=70%><color=#E7F7B8>(+10)</color></size>\n100");
  EXPECT_EQ(Text(page->hpText), "<size=70%><color=#E7F7B8>(+100)</color></size>\n1000");

  page->upgradeButton->onClick.Invoke();
  // The click spends 10 shards and 100 gold and raises the level to 2. The texts below change
  // without a second ShowById, so the page has to redraw itself after a paid upgrade.
  EXPECT_EQ(save.GetOwnedUnitStates()[1], OwnedUnitState("archer", 2, 0));
  EXPECT_EQ(save.GetGold(), 0);
  EXPECT_EQ(Text(page->levelText), "Lv. 2");
  // The next step costs 20 shards and 200 gold while the player has none, and a cost that can't be
  // met is wrapped in the red colour tag. The gain follows the new level too: 110 now, 11 more at
  // level 3.
  EXPECT_EQ(Text(page->needShardsText), "조각 <color=#FF6B6B>0/20</color>");
  EXPECT_EQ(Text(page->needGoldText), "<color=#FF6B6B>200</color>");
  EXPECT_EQ(Text(page->atkText), "<size=70%><color=#E7F7B8>(+11)</color></size>\n110");
  EXPECT_FALSE(page->upgradeFailText->object().activeSelf());
}

// Each case breaks one condition. The first asks for "Archer" while the record holds "archer": ids
// are case-sensitive and the catalogue has both, so this is a unit not owned. The next two fall
// short of the price of 10 shards and 100 gold, with 5 shards and then with 50 gold.
TEST_F(UnitPageTest, ARefusedUpgradeSpendsNothingAndFloatsItsReason) {
  struct Case {
    OwnedUnitState archer;
    int gold;
    std::string asked;
    std::string fail;
  };
  // A stored level at the top or past it (the test tool sets 6) fails even with the button left on.
  const Case cases[] = {{{"archer", 1, 10}, 100, "Archer", "유닛 미보유"},
                        {{"archer", 1, 5}, 100, "archer", "조각이 부족합니다"},
                        {{"archer", 1, 10}, 50, "archer", "골드가 부족합니다"},
                        {{"archer", 4, 99}, 999, "archer", "MAX"},
                        {{"archer", 6, 99}, 999, "archer", "MAX"}};
  for (const Case& c : cases) {
    SaveData record = Player();
    record.ownedUnits[1] = c.archer;
    record.gold = c.gold;
    SaveManager& save = MakeLoadedStore(record);
    // This is a copy, so it still holds the old states if the upgrade wrongly changes the store.
    const std::vector<OwnedUnitState> before = save.GetOwnedUnitStates();
    page->ShowById(c.asked, 1);
    // Calling the handler directly passes by the button, which the page turns off at the top
    // level, so the service's own refusal is what gets tested.
    page->OnClickUpgrade();
    EXPECT_EQ(Text(page->upgradeFailText), c.fail);
    EXPECT_TRUE(page->upgradeFailText->object().activeSelf());
    EXPECT_EQ(save.GetOwnedUnitStates(), before) << c.fail;
    EXPECT_EQ(save.GetGold(), c.gold);
    // Each round needs a store of its own, so the old one goes before the next is made. After the
    // last round none is left, and the check below the loop relies on that.
    Destroy(save.object());
    Step();
  }
  std::string fail;
  // With no store the service must still return false and fill in the reason rather than fail on
  // the absent manager.
  EXPECT_FALSE(UnitUpgradeService::I->TryUpgrade("archer", fail));
  EXPECT_EQ(fail, "SaveManager 없음");
}

TEST_F(UnitPageTest, TheTopLevelShowsMaxAndCannotBeUpgraded) {
  SaveData record = Player();
  record.ownedUnits[1] = {"archer", 4, 7};
  MakeLoadedStore(record);
  page->shardMaxText = "최대";  // the bar's word only: the cost texts keep theirs
  page->ShowById("archer", 1);
  EXPECT_FALSE(page->upgradeButton->interactable());
  for (const Ref<Label>* text : {&page->needCostText, &page->needShardsText, &page->needGoldText})
    EXPECT_EQ(Text(*text), "MAX");
  EXPECT_EQ(Text(page->shardProgressText), "최대");
  EXPECT_FALSE(page->costGroup->activeSelf());
  // At the top there is no next cost to measure against, so the 7 spare shards don't count and the
  // bar is simply full.
  EXPECT_FLOAT_EQ(page->shardProgressSlider->value(), 1);
  EXPECT_EQ(Text(page->atkText), "133");  // no gain at the top
  // Player's deck holds the archer, so the deploy label reports a unit already in use.
  EXPECT_EQ(Text(page->deployButtonText), "출전 중");
}

// "Archer" is in the catalogue but not in Player's list. The page then shows the stats of the
// level asked for, and at level 1 the gain to level 2, 100 plus 10, though the upgrade itself
// stays locked.
TEST_F(UnitPageTest, AMissingUnitShowsItsFirstLevelLockedWithTheGainOfTheSecond) {
  MakeLoadedStore(Player());
  page->ShowById("Archer", 3);  // a preview level counts only for a unit not owned
  EXPECT_EQ(Text(page->nameText), "Archer 이름");
  EXPECT_EQ(Text(page->levelText), "Lv. 3");
  page->ShowById("Archer", 1);
  EXPECT_EQ(Text(page->levelText), "Lv. 1");
  EXPECT_TRUE(page->lockOverlay->activeSelf());
  EXPECT_EQ(Text(page->needCostText), "보유 시 업그레이드 가능");
  EXPECT_FALSE(page->shardProgressGroup->activeSelf());
  EXPECT_FALSE(page->upgradeButton->interactable());
  EXPECT_EQ(Text(page->deployButtonText), "미보유");
  EXPECT_EQ(Text(page->atkText), "<size=70%><color=#E7F7B8>(+10)</color></size>\n100");
  EXPECT_EQ(Text(page->healText), "-");
  EXPECT_EQ(Text(page->moveSpeedText), "-");   // no template to read it from
  EXPECT_EQ(Text(page->atkSpeedText), "1초");  // trailing zeros dropped
  EXPECT_FALSE(page->healPanelRoot->activeSelf());
}

TEST_F(UnitPageTest, TheShardBarAndItsTextFollowTheCost) {
  MakeLoadedStore(Player());
  page->ShowById("NormalViking", 1);  // 0 of 10: a sliver still shows
  // The bar's maximum is the shard cost of the next level. With no shards its value is 0.4 of 10,
  // a floor of 4 percent, while the text still gives the true count of 0.
  EXPECT_FLOAT_EQ(page->shardProgressSlider->maxValue, 10);
  EXPECT_FLOAT_EQ(page->shardProgressSlider->value(), 0.4f);
  EXPECT_EQ(Text(page->shardProgressText), "<color=#F7D36B>0</color> / 10");
  page->ShowById("Shaman", 1);  // a healer at the top level, 3 shards
  EXPECT_EQ(Text(page->shardProgressText), "MAX");
  EXPECT_TRUE(page->healPanelRoot->activeSelf());
  EXPECT_NE(Text(page->healText), "-");
  // The gain line opens with a size tag. At level 4 there is no further gain, so the heal text is
  // the bare number.
  EXPECT_EQ(Text(page->healText).find("<size"), std::string::npos);
}

// The three refusals differ in cause: not owned, owned but legendary, and owned but already in the
// deck. Each leaves the panel open, so the player can read the toast and go on.
TEST_F(UnitPageTest, DeployOpensTheReplacePopupOnlyForAnOwnedUnitThatCanJoin) {
  MakeLoadedStore(Player());
  struct Case {
    std::string unit;
    std::string label;
    std::string toast;
  };
  const Case refused[] = {{"Archer", "미보유", "보유하지 않은 유닛입니다."},
                          {"dragon", "소환 전용", "전설 유닛은 출전할 수 없습니다."},
                          {"archer", "출전 중", "이미 출전 중인 유닛입니다."}};
  for (const Case& c : refused) {
    page->ShowById(c.unit, 1);
    EXPECT_EQ(Text(page->deployButtonText), c.label);
    page->deployButton->onClick.Invoke();
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_TRUE(page->panelRoot->activeSelf());
  }
  SaveManager::I->SetBattleDeckUnit(1, "Spear");  // archer leaves the deck
  // Showing the unit again makes the page work out its label from the changed deck.
  page->ShowById("archer", 1);
  EXPECT_EQ(Text(page->deployButtonText), "출전하기");
  // No replace popup has been built yet, so an allowed deploy ends in a toast. The same click
  // succeeds further down, once the popup is in the world.
  page->OnClickDeploy();
  EXPECT_EQ(Toast(), "덱 교체 팝업을 찾을 수 없습니다.");

  DeckReplacePopupUI* popup = nullptr;
  world.BuildDormant([&] {
    SceneObject& holder = UiNode("Replace", nullptr);
    popup = &holder.AddComponent<DeckReplacePopupUI>();
    popup->root = &UiNode("Root", &holder);
  });
  page->OnClickDeploy();
  EXPECT_EQ(popup->selectedUnitId(), "archer");
  EXPECT_TRUE(popup->root->activeSelf());
  EXPECT_FALSE(page->panelRoot->activeSelf());
  // Handing over to the popup closes the page and also clears its current unit.
  EXPECT_EQ(page->currentUnitId(), "");
}

TEST_F(UnitPageTest, ACardTapOpensThePageUnlessItsPanelTookTheTap) {
  MakeLoadedStore(Player());
  SceneObject& card = *cardTemplate.Instantiate();
  auto& view = *card.GetComponent<OwnedUnitCardView>();
  view.Bind(catalogue->GetById("archer"), nullptr, true, false, false);
  // The view and this component both answer the card's button, so they are given the same unit and
  // agree on what to open.
  card.GetComponent<UnitCardClickOpenPanel>()->unitId = "archer";
  card.GetComponent<Button>()->onClick.Invoke();  // both handlers: the page opens, once shown
  EXPECT_EQ(page->currentUnitId(), "archer");

  // Hide clears the current unit, so the empty id at the end proves that the overridden tap opened
  // nothing.
  page->Hide();
  bool overridden = false;
  view.onClickOverride = [&] { overridden = true; };
  card.GetComponent<UnitCardClickOpenPanel>()->unitId.clear();
  // This runs the view's handler alone, without going through the button.
  view.OnClick();
  EXPECT_TRUE(overridden);
  EXPECT_EQ(page->currentUnitId(), "");
}

TEST_F(UnitPageTest, ARefusalThatCutsAFloatShortStartsTheNextFromTheSamePlace) {
  auto& rect = *page->upgradeFailText->GetComponent<RectTransform>();
  rect.SetAnchoredPosition({0, 40});
  page->ShowUpgradeFailText("조각이 부족합니다");
  // By now the text has risen more than 60 above its start at 40. If the second refusal took this
  // height as its start, the text would creep up with each quick click.
  StepSeconds(0.6f);
  EXPECT_GT(rect.anchoredPosition().y, 100);
  page->ShowUpgradeFailText("골드가 부족합니다");
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 40);
  // The time counts from the second refusal. When its float ends, the label returns to 40 and is
  // switched off.
  StepSeconds(1.4f);
  EXPECT_FALSE(page->upgradeFailFloating());
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 40);
  EXPECT_FALSE(page->upgradeFailText->object().activeSelf());

  page->ShowUpgradeFailText("MAX");
  StepSeconds(0.3f);
  page->Hide();  // closing puts the text at the page's centre, whole again
  EXPECT_EQ(rect.anchoredPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(page->upgradeFailText->color.a, 1);
}

}  // namespace
}  // namespace keg::test
