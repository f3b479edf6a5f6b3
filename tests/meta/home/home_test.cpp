// The home page's pieces: the wave milestones (one a press, lowest first), the page slides and the
// limited offer after returning home, the bottom bar's highlight, the currency counter and the
// notice while the record cannot be read.
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "engine/widgets/canvas.h"
#include "meta/home/button_scale_selector.h"
#include "meta/home/gold_ui.h"
#include "meta/home/page_navigator.h"
#include "meta/home/pending_reward_claim_button.h"
#include "run/run_hooks.h"
#include "ui/save_status_ui.h"

namespace keg::test {
namespace {

using WaveReward = PendingRewardClaimButton::WaveReward;

class MilestoneTest : public MetaTest {
 protected:
  // The step lets the button start and draw itself once, so a test that changes its rewards
  // afterwards has to call RefreshUI.
  PendingRewardClaimButton& MakeButton() {
    PendingRewardClaimButton* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& root = UiNode("Milestone", nullptr);
      made = &root.AddComponent<PendingRewardClaimButton>();
      made->badgeRoot = &UiNode("Badge", &root);
      made->nextRewardWaveText = &UiNode("Next", &root).AddComponent<Label>();
    });
    Step();
    return *made;
  }
  SaveData WithBestWave(int wave) {
    SaveData record = ReturningPlayer();
    record.bestWave = wave;
    return record;
  }
};

TEST_F(MilestoneTest, EachPressPaysTheLowestEarnedMilestoneUntilNoneIsLeft) {
  TestPopup popup = MakePopup();
  // A best wave of 36 has earned three of the default milestones, and the next one is at wave 40.
  // That gives three paying presses and a fourth that finds nothing.
  MakeLoadedStore(WithBestWave(36));
  PendingRewardClaimButton& button = MakeButton();
  EXPECT_TRUE(button.badgeRoot->activeSelf());
  // The text names the lowest unclaimed milestone even when it is already earned, so it reads 20
  // here and moves to 40 only after the three claims.
  EXPECT_EQ(button.nextRewardWaveText->text(), "NEXT: WAVE 20");

  button.ClaimWaveRewardFromButton();
  EXPECT_TRUE(SaveManager::I->HasUnit("Berserker"));
  EXPECT_EQ(popup.message->text(), "Berserker 샤드 x5 수령!");
  button.ClaimWaveRewardFromButton();
  EXPECT_EQ(SaveManager::I->GetGold(), 500);
  EXPECT_EQ(popup.message->text(), "Gold +500 수령!");
  button.ClaimWaveRewardFromButton();
  EXPECT_EQ(SaveManager::I->GetGem(), 30);
  EXPECT_EQ(button.nextRewardWaveText->text(), "NEXT: WAVE 40");
  EXPECT_FALSE(button.badgeRoot->activeSelf());

  // With nothing left to claim the press answers with a message, and the gold stays at 500.
  button.ClaimWaveRewardFromButton();
  EXPECT_EQ(popup.message->text(), "수령 가능한 보상이 없습니다.");
  EXPECT_EQ(SaveManager::I->GetGold(), 500);
  // Each claim is remembered under a key made from the wave, the reward type and the unit or
  // amount. Changing one of these in a milestone gives it a new key, under which it counts as
  // unclaimed.
  EXPECT_EQ(storage.GetInt("wave_reward_20_unit_Berserker"), 1);
  EXPECT_EQ(storage.GetInt("wave_reward_30_gold_500"), 1);
}

TEST_F(MilestoneTest, InvalidMilestonesAreIgnoredAndSharedKeysCountAsOne) {
  MakeLoadedStore(WithBestWave(50));
  PendingRewardClaimButton& button = MakeButton();
  // These three lack a unit, an amount or a wave. Their waves of 5, 6 and 0 are below the valid
  // ones, so if one were counted the text would name it and not wave 10.
  WaveReward noUnit{.waveThreshold = 5, .type = WaveReward::RewardType::UnitShard, .unitId = ""};
  WaveReward noAmount{.waveThreshold = 6, .type = WaveReward::RewardType::Gold, .amount = 0};
  WaveReward noWave{.waveThreshold = 0, .type = WaveReward::RewardType::Gem, .amount = 10};
  // The claimed mark is stored under the tag, so taking the first of the two also settles the
  // second. Only the 10 gold is paid, and the 5 gems never are.
  WaveReward first{
      .waveThreshold = 10, .type = WaveReward::RewardType::Gold, .amount = 10, .tagOverride = "same"};
  WaveReward second{
      .waveThreshold = 10, .type = WaveReward::RewardType::Gem, .amount = 5, .tagOverride = "same"};
  button.waveRewards = {noUnit, noAmount, noWave, first, second};
  button.RefreshUI();
  EXPECT_EQ(button.nextRewardWaveText->text(), "NEXT: WAVE 10");
  button.ClaimWaveRewardFromButton();
  EXPECT_EQ(SaveManager::I->GetGold(), 10);
  EXPECT_EQ(button.nextRewardWaveText->text(), "보상 완료!");
  EXPECT_FALSE(button.badgeRoot->activeSelf());
  button.ClaimWaveRewardFromButton();
  EXPECT_EQ(SaveManager::I->GetGem(), 0);
}

TEST_F(MilestoneTest, ABestWaveOfZeroLightsNothingYetNamesTheFirstWave) {
  MakeLoadedStore(WithBestWave(0));
  PendingRewardClaimButton& button = MakeButton();
  EXPECT_FALSE(button.badgeRoot->activeSelf());
  EXPECT_EQ(button.nextRewardWaveText->text(), "NEXT: WAVE 20");
}

// Drawn before the save has loaded, the button read best wave 0; it draws again once it has.
TEST_F(MilestoneTest, AnEarnedMilestoneLightsOnceTheSaveHasLoaded) {
  // Holding the load keeps the record out while the button draws for the first time. Nothing
  // presses or refreshes it afterwards, so the badge has to light by itself.
  cloud->holdLoads = true;
  MakeStore();
  PendingRewardClaimButton& button = MakeButton();
  EXPECT_FALSE(button.badgeRoot->activeSelf());
  cloud->AnswerLoad(SaveLoad::Found(ToJson(WithBestWave(25), true)));
  Settle();
  ASSERT_TRUE(SaveManager::I->IsLoaded());
  EXPECT_TRUE(button.badgeRoot->activeSelf());
}

class PagesTest : public MetaTest {
 protected:
  // The services are shared by the whole program and one test stores a lambda there that refers to
  // its local counter. Resetting them keeps a later call from reaching a dead variable.
  ~PagesTest() override { RunServices() = {}; }

  // A hidden page waits 1200 below its place, transparent and deaf to touches, and this is set
  // before SlidePage is added. A shown page keeps the defaults.
  SlidePage& MakePage(std::string name, bool shown) {
    SceneObject& node = UiNode(std::move(name), nullptr);
    auto& group = node.AddComponent<CanvasGroup>();
    if (!shown) {
      node.GetComponent<RectTransform>()->SetAnchoredPosition({0, -1200});
      group.alpha = 0;
      group.blocksRaycasts = false;
    }
    return node.AddComponent<SlidePage>();
  }
  float Y(SlidePage& page) { return page.rect->anchoredPosition().y; }
};

TEST_F(PagesTest, ShopSlidesUpAsHomeSlidesDownAndHomeAsksForTheOfferAfterItsSlide) {
  int offerChecks = 0;
  // The comma counts the question and then answers false, meaning no offer was opened.
  RunServices().openQueuedLimitedPackageOffer = [&] { return ++offerChecks, false; };
  PageNavigator* navigator = nullptr;
  SlidePage *home = nullptr, *shop = nullptr, *unit = nullptr;
  world.BuildDormant([&] {
    home = &MakePage("Home", true);
    shop = &MakePage("Shop", false);
    unit = &MakePage("Unit", false);
    navigator = &SceneObject::Create("Navigator")->AddComponent<PageNavigator>();
    navigator->home = home;
    navigator->shop = shop;
    navigator->unit = unit;
  });
  // The opening page stands in place from the first frame: no slide carries its buttons away.
  Step();
  EXPECT_EQ(navigator->current(), home);
  EXPECT_FALSE(home->sliding());
  EXPECT_EQ(Y(*home), 0);
  EXPECT_TRUE(home->canvasGroup->blocksRaycasts);
  // Opening on home counts as arriving there: the offer is asked for once, although the page did
  // not slide.
  StepSeconds(0.4f);
  EXPECT_EQ(offerChecks, 1);

  navigator->ShowShop();
  // Caught in mid-slide, both pages are between their end positions, yet touches have already
  // moved to the shop, so the leaving page cannot be pressed on its way out.
  StepSeconds(0.1f);
  EXPECT_LT(Y(*home), 0);
  EXPECT_GT(Y(*shop), -1200);
  EXPECT_TRUE(shop->canvasGroup->blocksRaycasts);
  EXPECT_FALSE(home->canvasGroup->blocksRaycasts);
  // 0.35 seconds in all is enough for both slides to end exactly on their targets.
  StepSeconds(0.25f);
  EXPECT_EQ(Y(*home), -1200);
  EXPECT_EQ(home->canvasGroup->alpha, 0);
  EXPECT_EQ(Y(*shop), 0);
  // Asking for the page already shown must not start its slide again.
  navigator->ShowShop();
  EXPECT_FALSE(shop->sliding());

  // Back home and straight on: the offer is still asked for once home's slide time has passed.
  navigator->ShowHome();
  // Home is left after 0.1 seconds, before its slide time is over, so nothing has been asked yet.
  // At 0.3 seconds the question still comes, so leaving the page delays nothing and cancels
  // nothing.
  StepSeconds(0.1f);
  navigator->ShowUnit();
  EXPECT_EQ(offerChecks, 1);
  StepSeconds(0.2f);
  EXPECT_EQ(offerChecks, 2);
}

TEST_F(PagesTest, TheBarDrawsTheChosenButtonLargerAndASecondBarRemovesItself) {
  ButtonScaleSelector* selector = nullptr;
  std::vector<Button*> buttons;
  world.BuildDormant([&] {
    SceneObject& bar = UiNode("Bar", nullptr);
    for (const char* name : {"Home", "Shop", "Unit"})
      buttons.push_back(&UiNode(name, &bar).AddComponent<Button>());
    // The selector is given no button list. It is added after the bar's child buttons exist and
    // picks them up itself, in child order.
    selector = &bar.AddComponent<ButtonScaleSelector>();
  });
  // The first button is already enlarged before a frame has been stepped or a button pressed.
  EXPECT_EQ(buttons[0]->object().localScale(), selector->selectedScale);
  buttons[1]->Press();
  EXPECT_EQ(selector->selected(), 1);
  EXPECT_EQ(buttons[1]->object().localScale(), selector->selectedScale);
  EXPECT_EQ(buttons[0]->object().localScale(), selector->normalScale);

  SceneObject* second = nullptr;
  world.BuildDormant([&] {
    second = &UiNode("Bar2", nullptr);
    second->AddComponent<ButtonScaleSelector>();
  });
  // A Ref turns false once its object is destroyed, whereas the plain pointer would be left
  // dangling after the step.
  Ref<SceneObject> secondRef(second);
  Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(ButtonScaleSelector::I.get(), selector);
  Destroy(selector->object());
  Step();
}

TEST_F(MilestoneTest, TheCounterFindsItsTextsByNameOrOrderAndFollowsTheSave) {
  MakeLoadedStore(ReturningPlayer());
  GoldUI* byName = nullptr;
  GoldUI* byOrder = nullptr;
  Label *gem = nullptr, *gold = nullptr, *first = nullptr, *second = nullptr;
  world.BuildDormant([&] {
    SceneObject& a = UiNode("Counters", nullptr);
    // The gem label comes first here, so going by order would swap the two. The names decide, and
    // "GOLD text" shows that case is ignored. In the second group no name helps, and the first
    // label becomes gold and the second gems.
    gem = &UiNode("GemAmount", &a).AddComponent<Label>();
    gold = &UiNode("GOLD text", &a).AddComponent<Label>();
    byName = &a.AddComponent<GoldUI>();
    SceneObject& b = UiNode("Others", nullptr);
    first = &UiNode("Left", &b).AddComponent<Label>();
    second = &UiNode("Right", &b).AddComponent<Label>();
    byOrder = &b.AddComponent<GoldUI>();
  });
  Step(3);
  EXPECT_EQ(byName->goldText.get(), gold);
  EXPECT_EQ(byName->gemText.get(), gem);
  EXPECT_EQ(byOrder->goldText.get(), first);
  EXPECT_EQ(byOrder->gemText.get(), second);
  // Both counters change at once, without a frame in between, because they follow the save's own
  // change signal.
  SaveManager::I->AddGoldInstant(12500);
  EXPECT_EQ(gold->text(), "12500");  // plain digits, no grouping
  EXPECT_EQ(first->text(), "12500");
}

TEST_F(MilestoneTest, WhileTheRecordCannotBeReadTheCounterShowsNoAmountAndTheNoticeStaysUp) {
  // The load fails outright, which differs from a load that has not answered yet. The amounts read
  // "-" so that a record nobody could read is not mistaken for an empty purse.
  cloud->nextLoad = SaveLoad::Failed("offline");
  MakeStore();
  Label *gold = nullptr, *gem = nullptr;
  SceneObject* notice = nullptr;
  world.BuildDormant([&] {
    SceneObject& bar = UiNode("Bar", nullptr);
    gold = &UiNode("Gold", &bar).AddComponent<Label>();
    gem = &UiNode("Gem", &bar).AddComponent<Label>();
    bar.AddComponent<GoldUI>();
    notice = &UiNode("Notice", &bar);
    // The notice is a separate child object, so the status component on the bar keeps running
    // while the notice is hidden.
    bar.AddComponent<SaveStatusUI>().root = notice;
  });
  Step(3);
  EXPECT_EQ(gold->text(), "-");
  EXPECT_EQ(gem->text(), "-");
  EXPECT_TRUE(notice->activeSelf());

  SaveData record = ReturningPlayer();
  record.gold = 700;
  record.gem = 9;
  cloud->nextLoad = SaveLoad::Found(ToJson(record, true));
  // The manager tries again on its own after the retry time, and the extra 0.2 seconds leaves room
  // for the answer to be applied. The counter and the notice must then recover without being told.
  StepSeconds(SaveManager::kLoadRetrySeconds + 0.2f);
  EXPECT_EQ(gold->text(), "700");
  EXPECT_EQ(gem->text(), "9");
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace keg::test
