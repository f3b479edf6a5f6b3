// The end of a run: the revive offer, the result and its rewards, the pause, and the lobby's
// payment of the shards a run queued.
#include <gtest/gtest.h>

#include "account/pending_rewards.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/toggle.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/hud/time_scale_toggles.h"
#include "run/pause_panel_ui.h"
#include "run/pending_reward_presenter.h"
#include "run/result_canvas_ui.h"
#include "run/revive_panel_ui.h"
#include "run/run_fixture.h"
#include "store/zuvo_rewarded_ad_manager.h"
#include "support/temp_folder.h"
#include "ui/floating_text_ui.h"

namespace keg::test {
namespace {

// Fixture for tests of how a run ends. Tests that need a toast, a save or ads call MakeServices
// before they start the run; the others work with the device storage alone.
class RunEndTest : public RunTest {
 protected:
  // A toast whose last message the test reads, a save with `gems`, and the host's ad manager.
  void MakeServices(int gems, bool removeAds = false) {
    toast = &MakeToast();
    save = &MakeSave({});
    // The loaded record is copied, changed and loaded again, so the fields not set here keep their
    // values.
    SaveData record = *save->data();
    record.gem = gems;
    record.removeAdsPurchased = removeAds;
    save->SetLoadedRecord(record);
    ads = &SceneObject::Create("Ads")->AddComponent<ZuvoRewardedAdManager>();
  }

  // Runs the countdown for `seconds` of real time at 1/60 s a frame.
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
  }

  // A run whose tower has just fallen for the first time, with its revive panel.
  SlotMachineFlow& FallOnce() {
    SlotMachineFlow& run = StartRun();
    StartWave();
    run.TakeDamage(100);
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and does
    // not compile in a function that returns one.
    EXPECT_EQ(run.Phase(), GamePhase::RevivePending);
    return run;
  }

  std::string Toasted() const { return toast ? toast->text() : ""; }

  // The services hold a pointer to the storage and the folder's path, so both are declared first.
  // Members are destroyed in reverse order, which ends the services before what they refer to.
  MemoryDeviceStorage storage;
  TempFolder folder;
  ScopedPlatformServices services{PlatformServices{&storage, nullptr, nullptr, folder.path()}};
  Label* toast = nullptr;
  SaveManager* save = nullptr;
  ZuvoRewardedAdManager* ads = nullptr;
};

TEST_F(RunEndTest, AGemReviveNeedsFifteenGemsAndCountsTheWaveAsCleared) {
  MakeServices(14);
  SlotMachineFlow& run = FallOnce();
  const int points = run.Points();
  run.OnClickRevive();
  // The toast says that 15 gems are needed. A refusal takes nothing: the 14 gems and the open
  // offer both remain.
  EXPECT_EQ(Toasted(), "젬 15개가 필요합니다.");
  EXPECT_EQ(run.Phase(), GamePhase::RevivePending) << "the offer stays";
  EXPECT_EQ(save->GetGem(), 14);

  // 14 + 1 = 15 is exactly the price, so the revive goes through and leaves 0.
  save->AddGemInstant(1);
  run.OnClickRevive();
  EXPECT_EQ(save->GetGem(), 0);
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(run.HP(), 20);
  EXPECT_EQ(run.Wave(), 1);
  EXPECT_GT(run.Points(), points) << "the wave's clear points are paid";
  // This flag is what allows one revive a run: the next fall skips RevivePending and goes straight
  // to GameOver.
  EXPECT_TRUE(run.reviveUsedThisRun);

  StartWave();
  run.TakeDamage(100);
  EXPECT_EQ(run.Phase(), GamePhase::GameOver) << "a second fall ends the run at once";
  EXPECT_EQ(run.lastResult, ResultState::Failed);
}

TEST_F(RunEndTest, TheCountdownWaitsAtZeroOrEndsTheRunAndStandsStillDuringAnAd) {
  MakeServices(0);
  SlotMachineFlow& run = FallOnce();
  StepSeconds(11);
  EXPECT_EQ(run.Phase(), GamePhase::RevivePending) << "by default the offer waits at 0";
  EXPECT_FLOAT_EQ(run.ReviveTimeLeft(), 0);

  // The reset puts the same flow back at the start of a new run, so a wave can begin without
  // another StartRun.
  run.ResetGameForReuse();
  run.keepRevivePanelOpenAfterCountdown = false;
  StartWave();
  run.TakeDamage(100);
  StepSeconds(4);
  // Set by hand to stand for an ad on screen. The 20 seconds below are longer than the whole
  // countdown, so if time still ran, the offer would expire and the run would end.
  run.reviveAdWatching = true;
  const float held = run.ReviveTimeLeft();
  StepSeconds(20);
  EXPECT_FLOAT_EQ(run.ReviveTimeLeft(), held) << "time stands still while an ad runs";
  run.reviveAdWatching = false;
  // The extra half second covers frame rounding, since time advances in steps of 1/60 s.
  StepSeconds(held + 0.5f);
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_EQ(run.lastResult, ResultState::Failed);
}

TEST_F(RunEndTest, AnAdReviveFailsWithoutRemoveAdsAndRevivesWithIt) {
  MakeServices(0);
  SlotMachineFlow& run = FallOnce();
  run.OnClickReviveByAd();
  EXPECT_EQ(Toasted(), "광고 부활에 실패했습니다.");
  // The flag has to fall on failure as well; left set, it would hold the countdown still for good.
  EXPECT_FALSE(run.reviveAdWatching);
  EXPECT_EQ(run.Phase(), GamePhase::RevivePending) << "the player may try again";

  // With ads removed by purchase, the same button revives without showing one, though the view is
  // still counted.
  SaveData record = *save->data();
  record.removeAdsPurchased = true;
  save->SetLoadedRecord(record);
  run.OnClickReviveByAd();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(run.HP(), 20);
  EXPECT_EQ(save->GetRewardAdCount("revive_once"), 1) << "the skip counts one view";
}

TEST_F(RunEndTest, TheRevivePanelShowsGemsWaveAndCountdownAndSkipEndsTheRun) {
  MakeServices(42);
  SceneObject* root = SceneObject::Create("RevivePanel");
  root->AddComponent<RectTransform>();
  Label& gems = SceneObject::Create("Gems", root)->AddComponent<Label>();
  Label& countdown = SceneObject::Create("Count", root)->AddComponent<Label>();
  RevivePanelUI& panel = root->AddComponent<RevivePanelUI>();
  panel.gemText = Ref<Label>(&gems);
  SlotMachineFlow& run = StartRun();
  // The flow opens the panel and writes the countdown through these references, so they are set
  // before the tower falls. The gem text belongs to the panel component instead.
  run.worldUI.revivePanelRoot = Ref<SceneObject>(root);
  run.worldUI.reviveCountdownText = Ref<Label>(&countdown);
  StartWave();
  run.TakeDamage(100);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(gems.text(), "보유젬: 42");
  StepSeconds(2.5f);
  EXPECT_EQ(countdown.text(), "8");
  run.OnClickReviveSkip();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  // Skipping ends the run in full, which includes saving the best wave.
  EXPECT_EQ(save->GetBestWave(), 1);
}

TEST_F(RunEndTest, AClearedRunPaysItsRowsOnceMoreForAnAdAndNamesTheTopUnit) {
  MakeServices(0, true);
  // Clearing wave 1 now wins the run, so a single killed wave reaches the Cleared result.
  profile->gameOver.gameOverOnClearWave = 1;
  SceneObject* panel = SceneObject::Create("Result");
  SlotMachineFlow& run = StartRun();
  run.worldUI.gameoverbackground = Ref<SceneObject>(panel);
  // The top damage unit is looked for under this container; without it the result names "-".
  run.unitContainer = board->spawnedUnitsParent;
  // The rows leave nothing to chance: 10 to 5 pays 10, 0 to 0 pays nothing and 3 to 3 pays 3. That
  // makes two cards out of three rows.
  run.clearResultRewards = {{ClearResultRewardType::Gold, 10, 5},
                            {ClearResultRewardType::Gem, 0, 0},
                            {ClearResultRewardType::Gem, 3, 3}};
  Unit& starter = *board->spawnedUnitsParent->GetComponentInChildren<Unit>();
  starter.AddDamageDealt(50);
  StartWave();
  KillWave();
  ASSERT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_EQ(run.lastResult, ResultState::Cleared);
  // A new save may already hold gold, so the default amount is taken off before comparing.
  EXPECT_EQ(save->GetGold() - SaveData{}.gold, 10) << "a maximum under the minimum pays the minimum";
  EXPECT_EQ(save->GetGem(), 3);
  // The panel was created bare: the run itself adds the result component when it shows the result.
  ResultCanvasUI& result = *panel->GetComponent<ResultCanvasUI>();
  EXPECT_EQ(result.pendingRewards().size(), 2u) << "a row that rolls 0 gives no card";
  EXPECT_EQ(result.pendingTopDamageUnitName, "NormalViking");
  EXPECT_EQ(result.pendingWave, 1);
  EXPECT_EQ(result.pendingWaveTotal, 3);
  EXPECT_TRUE(result.doubleRewardAvailable());

  // The save was made with ads removed, so the doubling is paid at once: 3 + 3 = 6 gems. The
  // second click is refused with a toast saying the double reward was already received.
  run.OnClickResultDoubleRewardAd();
  EXPECT_EQ(save->GetGem(), 6);
  EXPECT_TRUE(result.doubleRewardUsed());
  run.OnClickResultDoubleRewardAd();
  EXPECT_EQ(Toasted(), "이미 두배 보상을 받았습니다.");
  EXPECT_EQ(save->GetGem(), 6);
  run.EnterGameOver(ResultState::Cleared);
  EXPECT_EQ(save->GetGem(), 6) << "a second end in the same result pays nothing";
}

TEST_F(RunEndTest, AFailedRunShowsTheDoubleButtonDisabledAndEmptyRowsPayNothing) {
  MakeServices(0, true);
  SceneObject* panel = SceneObject::Create("Result");
  SlotMachineFlow& run = StartRun();
  run.worldUI.gameoverbackground = Ref<SceneObject>(panel);
  // A valid row is configured on purpose: a failed run still pays none of it, so there is nothing
  // to double and the gold stays at the default.
  run.clearResultRewards = {{ClearResultRewardType::Gold, 10, 20}};
  run.ForceGameOverFromPause();
  ResultCanvasUI& result = *panel->GetComponent<ResultCanvasUI>();
  EXPECT_EQ(result.currentState(), ResultState::Failed);
  EXPECT_FALSE(result.doubleRewardAvailable());
  EXPECT_EQ(result.pendingTopDamageUnitName, "-") << "no unit container: no top unit";
  run.OnClickResultDoubleRewardAd();
  EXPECT_EQ(Toasted(), "두배로 받을 보상이 없습니다.");
  EXPECT_EQ(save->GetGold(), SaveData{}.gold);
}

TEST_F(RunEndTest, AWaveClearQueuesEachShardRewardOncePerDevice) {
  SlotMachineFlow& run = StartRun();
  run.TryScheduleWaveClearReward(19);
  EXPECT_EQ(PendingRewards::Count(), 0);
  run.TryScheduleWaveClearReward(20);
  // Wave 25 is past the threshold of 20 as well, but an entry with that tag is already waiting, so
  // the queue stays at one.
  run.TryScheduleWaveClearReward(25);
  ASSERT_EQ(PendingRewards::Load().size(), 1u);
  EXPECT_EQ(PendingRewards::Load()[0], (PendingRewardEntry{"Berserker", 5, "waveclear_20_Berserker"}));

  PendingRewards::ClearAll();
  // The tag doubles as a device storage key that marks the reward as paid. With the queue emptied,
  // this key alone keeps Berserker out when wave 40 checks both rewards.
  storage.SetInt("waveclear_20_Berserker", 1);
  run.TryScheduleWaveClearReward(40);
  ASSERT_EQ(PendingRewards::Load().size(), 1u) << "the paid one is not queued again";
  EXPECT_EQ(PendingRewards::Load()[0].unitId, "DrunkenLord");
}

TEST_F(RunEndTest, TheLobbyPaysQueuedShardsAndMarksTheirTags) {
  MakeServices(0);
  // An entry with 0 shards must be neither shown nor left behind, where it would keep the count
  // above 0.
  PendingRewards::Add("Berserker", 0, "broken");
  PendingRewards::Add("Berserker", 5, "waveclear_20_Berserker");
  std::vector<std::tuple<std::string, int, bool>> shown;
  world.BuildDormant([&] {
    auto& presenter = SceneObject::Create("Presenter")->AddComponent<PendingRewardPresenter>();
    // The callback is set inside the build, so the presenter already has it when the first Step
    // runs.
    presenter.gacha = [&](const std::string& unit, int shards, bool isNew) {
      shown.emplace_back(unit, shards, isNew);
    };
  });
  Step();
  // A second frame shows that the reward is presented once and not again on each frame.
  Step();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_tuple(std::string("Berserker"), 5, true));
  EXPECT_TRUE(save->HasUnit("Berserker"));
  // Paying writes the tag to device storage, the same mark the wave clear check reads before it
  // queues a reward.
  EXPECT_EQ(storage.saved().at("waveclear_20_Berserker"), StorageValue(1));
  EXPECT_EQ(PendingRewards::Count(), 0);

  SlotMachineFlow& run = StartRun();
  run.TryScheduleWaveClearReward(20);
  EXPECT_EQ(PendingRewards::Count(), 0) << "a later run does not queue it again";
}

TEST_F(RunEndTest, PauseKeepsTheSpeedItFoundAndItsExitEndsTheRun) {
  SlotMachineFlow& run = StartRun();
  SceneObject* panelObject = SceneObject::Create("Pause");
  PausePanelUI& pause = panelObject->AddComponent<PausePanelUI>();
  panelObject->SetActive(false);
  world.SetTimeScale(2);
  pause.Open();
  EXPECT_FLOAT_EQ(world.clock().timeScale, 0);
  // By now the time scale is 0. If this second Open stored the current speed, Close would restore
  // 0 and leave the game frozen.
  pause.Open();
  pause.Close();
  EXPECT_FLOAT_EQ(world.clock().timeScale, 2) << "an opened-twice panel keeps the first speed";

  pause.Open();
  // Hiding the object without calling Close must restore the speed too, since nothing else would
  // start time again.
  panelObject->SetActive(false);
  EXPECT_FLOAT_EQ(world.clock().timeScale, 2) << "the panel going away restores it too";

  StartWave();
  run.TakeDamage(100);
  pause.Open();
  // The exit also has to close the revive window, or an offer would remain over a run that has
  // ended.
  pause.OnClickExit();
  EXPECT_EQ(run.Phase(), GamePhase::GameOver) << "the exit during the revive offer fails the run";
  EXPECT_FALSE(run.reviveWindowOpen);
  EXPECT_FALSE(panelObject->activeSelf());
}

// The pause exit puts the game back to normal speed behind a switch left on at double speed.
TEST_F(RunEndTest, ASpeedSwitchLeftOnShowsNormalSpeedWhenTheNextRunStarts) {
  SlotMachineFlow& run = StartRun();
  SceneObject* speed = SceneObject::Create("Speed");
  Toggle& toggle = speed->AddComponent<Toggle>();
  Image& face = speed->AddComponent<Image>();
  auto& switcher = speed->AddComponent<TimeScale2xToggle>();
  run.runStarted.Connect(switcher, &TimeScale2xToggle::ShowNormalSpeed);
  toggle.SetIsOn(true);
  EXPECT_FLOAT_EQ(world.clock().timeScale, 2);

  // Stands for the pause exit: the speed changes without the switch being told, so it still shows
  // double speed.
  world.SetTimeScale(1);
  // The reset raises runStarted, which calls the switch connected above and turns it off.
  run.ResetGameForReuse();
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(face.color, switcher.normalColor);
  EXPECT_FLOAT_EQ(world.clock().timeScale, 1);
  // This works in one tap because the switch was turned off. Had it stayed on, setting it on would
  // change nothing and the player would have to tap twice.
  toggle.SetIsOn(true);
  EXPECT_FLOAT_EQ(world.clock().timeScale, 2) << "one tap gives double speed again";
  EXPECT_EQ(face.color, switcher.activeColor);
}

}  // namespace
}  // namespace keg::test
