// The tutorial: its latched signals, the step machine and its gate, the run's gated actions, the
// hand-over between scenes with the seen mark and the completion reward, the finger and the
// overlay's hole.
#include <gtest/gtest.h>

#include "account/pending_rewards.h"
#include "account/tutorial_gate.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/run_fixture.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_overlay_input.h"
#include "run/tutorial/tutorial_script.h"
#include "run/tutorial/tutorial_signals.h"
#include "support/captured_log.h"
#include "support/temp_folder.h"
#include "ui/floating_text_ui.h"

namespace keg::test {
namespace {

using Mode = TutorialController::AdvanceMode;
using Action = TutorialController::BlockedAction;
using TutorialStep = TutorialController::Step;

// Must match the controller's built-in message character for character, because the tests compare
// it with the toast's whole text.
constexpr std::string_view kBlocked = "지금은 할 수 없습니다.";

// A default-constructed step waits for a tap, so tests start from this and set only the fields
// they care about.
TutorialStep Tap() {
  return {};
}

// The key is stored whatever the mode is, and a null button leaves the reference empty.
// Mode::Button steps pass an empty key, since only the press ends them.
TutorialStep WaitFor(std::string key, Mode mode = Mode::Signal, Button* button = nullptr) {
  TutorialStep step;
  step.advanceMode = mode;
  step.waitSignalKey = std::move(key);
  step.allowedButton = Ref<Button>(button);
  return step;
}

// The load is attempted when the step is advanced, not when it is entered, so a test still has to
// tap once. The start index is meant for the controller that takes over after the load.
TutorialStep LoadStep(std::string scene, bool continueAfter, int nextStep = 0) {
  TutorialStep step;
  step.loadSceneOnAdvance = true;
  step.sceneNameToLoad = std::move(scene);
  step.continueTutorialAfterLoad = continueAfter;
  step.nextSceneStartStepIndex = nextStep;
  return step;
}

// Fixture for tutorial tests on top of the run fixture. The active controller, the pending
// hand-over and the latched signals are static state that would otherwise leak from one test into
// the next, so both sets are cleared before and after each test. Device storage lives in memory,
// which lets a test read and plant the seen mark and reward marks directly.
class TutorialTest : public RunTest {
 protected:
  TutorialTest() {
    TutorialController::ResetStatics();
    TutorialSignals::ClearAll();
    TutorialController::ConnectBoardHooks();
    // An empty scene under this name is enough for a load to find its target; a name that is not
    // registered makes the load fail.
    world.RegisterScene("Start", [] {});
    toast = &MakeToast();
  }
  // The body runs before the members and the base fixture are destroyed, so the statics are reset
  // while storage and services still exist.
  ~TutorialTest() override {
    TutorialController::ResetStatics();
    TutorialSignals::ClearAll();
  }

  // A controller with these steps, enabled (and so started) once built.
  TutorialController& Make(std::vector<TutorialStep> steps, bool enabled = true) {
    TutorialController* made = nullptr;
    // Steps have to be in place before the controller is enabled, because enabling enters the
    // first step. Switching it off inside the build keeps it from starting, which the hand-over
    // tests need to call EnableIfHandOverPending themselves.
    world.BuildDormant([&] {
      made = &SceneObject::Create("Tutorial")->AddComponent<TutorialController>();
      made->debugLog = false;
      made->steps = std::move(steps);
      if (!enabled) made->SetEnabled(false);
    });
    return *made;
  }

  Button& MakeButton(const std::string& name) { return SceneObject::Create(name)->AddComponent<Button>(); }

  std::string Toasted() const { return toast ? toast->text() : ""; }
  // Reads the same device key that the controller writes, so this checks the stored mark and not a
  // flag in memory.
  bool SeenMarked() { return storage.GetInt(TutorialGateManager::CurrentTutorialSeenKey, 0) == 1; }

  // Declaration order matters: the services are built from the address of the storage and the path
  // of the folder, so both must be constructed earlier and destroyed later than the services.
  MemoryDeviceStorage storage;
  TempFolder folder;
  ScopedPlatformServices services{PlatformServices{&storage, nullptr, nullptr, folder.path()}};
  Label* toast = nullptr;
};

TEST_F(TutorialTest, ARaisedKeyIsRememberedUntilOneConsumptionTakesIt) {
  TutorialSignals::Raise("A");
  TutorialSignals::Raise("A");
  // An empty key is ignored, so a step or caller without a key cannot latch something that matches
  // other empty keys.
  TutorialSignals::Raise("");
  EXPECT_FALSE(TutorialSignals::IsRaised(""));
  EXPECT_TRUE(TutorialSignals::ConsumeIfRaised("A"));
  EXPECT_FALSE(TutorialSignals::ConsumeIfRaised("A")) << "two raises leave one entry";
  EXPECT_FALSE(TutorialSignals::ConsumeIfRaised("B"));
}

TEST_F(TutorialTest, StepsAdvanceOnTheirOwnTapButtonOrSignalOnly) {
  Button& spin = MakeButton("Spin");
  // One step per way of advancing: tap, signal, button then signal, and button alone. The third
  // and fourth share a button, so the press that ends the third must not also end the fourth.
  TutorialController& tutorial =
      Make({Tap(), WaitFor("UNIT_SPAWNED"), WaitFor("UNIT_MERGED", Mode::ButtonThenSignal, &spin),
            WaitFor("", Mode::Button, &spin)});
  EXPECT_TRUE(TutorialController::IsTutorialActive());
  EXPECT_EQ(TutorialController::CurrentStepIndex(), 0);
  spin.Press();
  EXPECT_EQ(tutorial.stepIndex(), 0) << "a button is not a tap";

  tutorial.OnTutorialTapped();
  EXPECT_EQ(tutorial.stepIndex(), 1);
  EXPECT_TRUE(tutorial.waitingSignal());
  tutorial.OnTutorialTapped();
  // This early raise does not belong to the current step, but it stays latched and is used two
  // steps further on.
  TutorialSignals::Raise("UNIT_MERGED");
  EXPECT_EQ(tutorial.stepIndex(), 1) << "neither a tap nor another key ends a signal wait";

  TutorialSignals::Raise("UNIT_SPAWNED");
  EXPECT_EQ(tutorial.stepIndex(), 2);
  EXPECT_TRUE(TutorialSignals::IsRaised("UNIT_SPAWNED")) << "a delivered key stays latched";
  // A control that resets its run-time listeners (the shop panel wiring its buttons) keeps the step's.
  spin.onClick.RemoveAllListeners();
  // The merge was raised before the click: the click itself consumes it and advances.
  spin.Press();
  EXPECT_EQ(tutorial.stepIndex(), 3);
  // A key found already latched is consumed, whereas the one delivered live to the waiting step
  // above was left in place.
  EXPECT_FALSE(TutorialSignals::IsRaised("UNIT_MERGED"));

  spin.Press();
  EXPECT_FALSE(tutorial.enabled()) << "passing the last step ends the tutorial";
  EXPECT_TRUE(SeenMarked());
  EXPECT_FALSE(TutorialController::IsTutorialActive());
  EXPECT_EQ(spin.onClick.authoredCount(), 0u) << "no listener outlives its step";
}

// The step's own handling of a press must not switch the gate before the button's other listeners
// have run. Otherwise the spin that step 0 asks for would be judged by step 1, which blocks
// rerolls, and the player's click would be refused.
TEST_F(TutorialTest, TheClickThatEndsAStepIsJudgedByThatStepsGate) {
  // The shop panel wires its spin a frame after the step that waits for it has begun.
  Button& spin = MakeButton("Spin");
  TutorialStep blocksSpin = Tap();
  blocksSpin.blockReroll = true;
  TutorialController& tutorial = Make({WaitFor("", Mode::Button, &spin), blocksSpin});
  int spins = 0;
  // This listener is added after the controller has started, so it stands in for one wired later
  // than the step's and asks the gate in the middle of the press.
  spin.onClick.AddListener([&] {
    if (!TutorialController::TryBlockAction(Action::Reroll, true)) ++spins;
  });

  spin.Press();
  EXPECT_EQ(spins, 1) << "the spin the step asked for goes through";
  EXPECT_EQ(tutorial.stepIndex(), 1);
  EXPECT_EQ(Toasted(), "");
  spin.Press();
  EXPECT_EQ(spins, 1) << "the next step's gate holds the next click";
}

TEST_F(TutorialTest, ALatchedKeySatisfiesEveryLaterWaitUntilConsumed) {
  // Two waits for the same key in a row show whether the first one used it up: if the early raise
  // survived, the tap would run through both waits and land on step 3.
  TutorialController& tutorial = Make({Tap(), WaitFor("UNIT_SPAWNED"), WaitFor("UNIT_SPAWNED"), Tap()});
  TutorialSignals::Raise("UNIT_SPAWNED");
  tutorial.OnTutorialTapped();
  // TutorialStep 1 consumes the early raise at once; step 2 then waits for a new one.
  EXPECT_EQ(tutorial.stepIndex(), 2);
  TutorialSignals::Raise("UNIT_SPAWNED");
  EXPECT_EQ(tutorial.stepIndex(), 3) << "the delivered raise is still latched, but step 2 took it live";
}

TEST_F(TutorialTest, TheGateReadsTheCurrentStepsFlagsAndSaysWhy) {
  TutorialStep step;
  // Only two of the five actions are blocked, so the table below also proves that a flag does not
  // spill over to another action.
  step.blockStartWave = step.blockSacrifice = true;
  step.blockedActionMessage = "  ";
  step.waitSignalKey = "PREMIUM_GACHA_ONCE";  // a tap step: only its setting is read
  EXPECT_FALSE(TutorialController::TryBlockAction(Action::StartWave, true)) << "no tutorial blocks nothing";
  TutorialController& tutorial = Make({step});

  const struct {
    Action action;
    bool blocked;
  } cases[] = {{Action::Fusion, false},
               {Action::StartWave, true},
               {Action::Reroll, false},
               {Action::Sacrifice, true},
               {Action::CardSummon, false}};
  for (const auto& c : cases) {
    // The toast keeps its last text, so it is emptied first; otherwise a message from an earlier
    // case would pass for one of this case.
    toast->SetText("");
    EXPECT_EQ(TutorialController::TryBlockAction(c.action, false), c.blocked);
    EXPECT_EQ(Toasted(), "") << "without a message nothing shows";
    EXPECT_EQ(TutorialController::TryBlockAction(c.action, true), c.blocked);
    EXPECT_EQ(Toasted(), c.blocked ? kBlocked : "") << "a blank message reads as the built-in one";
  }
  // The answer comes from the step's key alone, even though this step ends on a tap. An empty key
  // never matches.
  EXPECT_TRUE(TutorialController::IsCurrentStepWaitingForSignal("PREMIUM_GACHA_ONCE"));
  EXPECT_FALSE(TutorialController::IsCurrentStepWaitingForSignal(""));
  tutorial.OnTutorialTapped();
  EXPECT_FALSE(TutorialController::TryBlockAction(Action::StartWave, true))
      << "an ended tutorial blocks nothing";
}

// The state to restore is the one from before the first block. If the second step recorded what it
// found, it would see Start already off and leave it off for good.
TEST_F(TutorialTest, ABlockedButtonGetsItsOwnStateBackAfterTwoStepsThatBlockIt) {
  Button& start = MakeButton("Start");
  Button& buff = MakeButton("Buff");
  // Starts off for a reason of its own, so a controller that simply switched blocked buttons on
  // again would be caught here.
  buff.SetInteractable(false);
  TutorialStep block;
  block.blockButtons = {Ref<Button>(&start), Ref<Button>(&buff)};
  TutorialController& tutorial = Make({block, block});
  EXPECT_FALSE(start.interactable());
  tutorial.OnTutorialTapped();
  EXPECT_FALSE(start.interactable()) << "the second step blocks it again";
  tutorial.OnTutorialTapped();
  EXPECT_TRUE(start.interactable());
  EXPECT_FALSE(buff.interactable()) << "a button that was off before stays off";
}

// Runs the gate against the real run flow: spin, placing an offer and starting a wave are refused
// in step 0, then a wave is lost in step 1. The run's defeat guard follows the tutorial, on while
// it is active and off once it ends.
TEST_F(TutorialTest, TheRunAsksTheGateAndRaisesWhatTheStepsWaitFor) {
  SlotMachineFlow& run = StartRun();
  TutorialStep closed;
  closed.blockStartWave = closed.blockReroll = closed.blockCardSummon = closed.blockFusion = true;
  TutorialController& tutorial = Make({closed, WaitFor("WAVE_CLEARED"), Tap()});
  EXPECT_TRUE(run.tutorialPreventDefeat);
  const int points = run.Points();

  run.OnClickSpin();
  // A spin that did get through would have several frames to charge its price before the points
  // are compared.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(run.Points(), points) << "a blocked spin charges nothing";
  // Offer 0 has to exist, or the placement below would fail for lack of an offer and say nothing
  // about the gate.
  ASSERT_FALSE(run.CurrentSpinOffers().empty());
  EXPECT_FALSE(run.TryPlaceSpinOfferToSlot(0, board->SlotAt(11)));
  EXPECT_EQ(Toasted(), kBlocked);
  run.StartNextWave();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);

  tutorial.OnTutorialTapped();
  StartWave();
  ASSERT_EQ(run.Phase(), GamePhase::Combat);
  // A fall in the tutorial returns to the shop as a clear would, and says so.
  run.TakeDamage(100);
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(tutorial.stepIndex(), 2);
  tutorial.OnTutorialTapped();
  EXPECT_FALSE(tutorial.enabled());
  EXPECT_FALSE(run.tutorialPreventDefeat);
}

TEST_F(TutorialTest, UnitsSummonedByAStepSatisfyItsOwnWait) {
  StartRun();
  // Drops whatever starting the run may have latched, so that only the units summoned by the step
  // can satisfy its wait.
  TutorialSignals::ClearAll();
  TutorialStep summon = WaitFor("UNIT_SPAWNED");
  summon.summonUnitsOnEnter = true;
  // Two units but one wait: the tutorial must stop at step 2, a tap step, and not be carried
  // further by the second unit.
  summon.summonUnitCount = 2;
  summon.targetUnitIdForSummon = "NormalViking";
  const int before = OccupiedCells();
  TutorialController& tutorial = Make({Tap(), summon, Tap()});
  tutorial.OnTutorialTapped();
  EXPECT_EQ(OccupiedCells(), before + 2);
  EXPECT_EQ(tutorial.stepIndex(), 2);
}

TEST_F(TutorialTest, AContinuingLoadHandsTheTutorialToTheNextControllerAndItsLists) {
  // The negative start index checks the clamp on the receiving side, when the next controller
  // takes the hand-over.
  TutorialController& first = Make({LoadStep("Start", true, -3)});
  first.OnTutorialTapped();
  EXPECT_FALSE(first.enabled());
  EXPECT_TRUE(TutorialController::HasPendingSceneTutorial());
  EXPECT_EQ(PendingRewards::Count(), 0) << "a continuing load queues no reward";
  EXPECT_FALSE(SeenMarked());

  SceneObject* hidden = SceneObject::Create("Hidden");
  SceneObject* shown = SceneObject::Create("Shown");
  shown->SetActive(false);
  TutorialController* next = nullptr;
  // Both lists must be filled before the controller is enabled, because they are applied at that
  // moment: Hidden goes off and Shown comes on. Enabling also uses up the pending hand-over, so a
  // third controller would not continue it.
  world.BuildDormant([&] {
    next = &SceneObject::Create("Next")->AddComponent<TutorialController>();
    next->steps = {Tap(), Tap()};
    next->disableObjectsWhileTutorial = {Ref<SceneObject>(hidden)};
    next->enableObjectsOnTutorialEnable = {Ref<SceneObject>(shown)};
    // Without this flag the objects switched on for the tutorial are not asked to go off again
    // when it ends; Hidden comes back through the other list.
    next->disableEnableObjectsOnTutorialDisable = true;
  });
  EXPECT_EQ(next->stepIndex(), 0) << "a negative start step reads as 0";
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(TutorialController::HasPendingSceneTutorial());
  next->OnTutorialTapped();
  next->OnTutorialTapped();
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_FALSE(shown->activeSelf());
}

TEST_F(TutorialTest, TheLobbyControllerRunsOnlyToContinueAHandOver) {
  SaveManager& save = MakeSave({});
  TutorialStep gems;
  gems.grantGemOnEnter = 100;
  // Built switched off, as the lobby's controller has to be: if it were enabled on its own,
  // entering the first step would grant the gems on each visit.
  TutorialController& visit = Make({gems}, false);
  visit.EnableIfHandOverPending();
  EXPECT_FALSE(visit.enabled());
  EXPECT_EQ(save.GetGem(), 0) << "a lobby visit without a hand-over grants nothing";

  // A first controller only serves to leave a hand-over pending; its continuing load starts the
  // next one at step 0, whose entry makes the grant.
  Make({LoadStep("Start", true, 0)}).OnTutorialTapped();
  TutorialController& handedOver = Make({gems, Tap()}, false);
  handedOver.EnableIfHandOverPending();
  EXPECT_TRUE(handedOver.enabled());
  EXPECT_EQ(save.GetGem(), 100);
}

// Over a hosted backend the lobby's record arrives frames after the scene, when the handed-over
// step has already been entered: its gems must still come, or the next step cannot be paid for.
TEST_F(TutorialTest, AGrantEnteredBeforeTheRecordLoadsIsMadeOnceItHas) {
  Make({LoadStep("Start", true, 0)}).OnTutorialTapped();
  for (int i = 0; i < 3; ++i) Step();  // the lobby's scene is loaded
  // Created by hand and without a record, so the save exists but is not loaded while the step is
  // entered.
  auto& save = SceneObject::Create("Save")->AddComponent<SaveManager>();
  TutorialStep gems;
  gems.grantGemOnEnter = 100;
  TutorialController& handedOver = Make({gems, Tap()}, false);
  handedOver.EnableIfHandOverPending();
  ASSERT_TRUE(handedOver.enabled());
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_FALSE(save.IsLoaded());
  SaveData record;
  // A non-zero balance tells a grant added to the loaded record, 5 + 100 = 105, from one that was
  // made too early and overwritten, which would leave 5.
  record.gem = 5;
  save.SetLoadedRecord(record);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(save.GetGem(), 105);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(save.GetGem(), 105) << "granted once";
}

// Follows the completion reward through its three rules: a queued tutorial reward is replaced and
// not joined, a reward already marked as granted on the device is not queued again, and a step may
// name its own unit, which gets its own reward key.
TEST_F(TutorialTest, AFinalLoadMarksTheTutorialSeenAndQueuesOneRewardOnce) {
  PendingRewards::Add("oak", 3, "tutorial_completion_unit_reward_old");
  TutorialStep last = LoadStep("Start", false);
  last.markTutorialSeenOnLoad = true;
  Make({last}).OnTutorialTapped();
  EXPECT_TRUE(SeenMarked());
  const std::vector<PendingRewardEntry> queued = PendingRewards::Load();
  ASSERT_EQ(queued.size(), 1u) << "the older tutorial reward gives way";
  EXPECT_EQ(queued[0], (PendingRewardEntry{"DrunkenLord", 1, "tutorial_completion_unit_reward_v1"}));

  // Granted once in the lobby, it is never queued again on this device.
  PendingRewards::ClearAll();
  // The reward's key doubles as the device key of its granted mark, so setting it to 1 plays the
  // part of the lobby having paid it out.
  storage.SetInt("tutorial_completion_unit_reward_v1", 1);
  Make({last}).OnTutorialTapped();
  EXPECT_EQ(PendingRewards::Count(), 0);

  TutorialStep own = LoadStep("Start", false);
  own.rewardUnitId = "oak";
  // A shard count of 0 is raised to 1. The key ends in the unit's id, so the mark set above for
  // the default reward does not hold this one back.
  own.rewardUnitShards = 0;
  Make({own}).OnTutorialTapped();
  EXPECT_EQ(PendingRewards::Load().at(0),
            (PendingRewardEntry{"oak", 1, "tutorial_completion_unit_reward_oak"}));
}

TEST_F(TutorialTest, ALoadWithoutAReachableSceneGoesOnToTheNextStepHere) {
  CapturedLog log;
  // An empty name and an unregistered one fail at different points, which is why each has its own
  // warning, counted once after the loop. In both cases the step must advance in place, or the
  // player would be stuck on a step that cannot load.
  for (TutorialStep load : {LoadStep("", true), LoadStep("Nowhere", true)}) {
    TutorialController& tutorial = Make({load, Tap()});
    tutorial.OnTutorialTapped();
    EXPECT_TRUE(tutorial.enabled()) << load.sceneNameToLoad;
    EXPECT_EQ(tutorial.stepIndex(), 1);
    // The transition flag has to be taken back as well, since the tap that follows must be able to
    // end the tutorial.
    EXPECT_FALSE(tutorial.isSceneTransitioning());
    EXPECT_FALSE(TutorialController::HasPendingSceneTutorial()) << "a refused load takes its hand-over back";
    tutorial.OnTutorialTapped();
    EXPECT_FALSE(tutorial.enabled()) << "the next step listens to taps";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "loadSceneOnAdvance is true but no scene target set"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "AdvanceOrLoadScene failed: no scene 'Nowhere'"), 1);
}

TEST_F(TutorialTest, TheSkipEndsHereAndContinuesInTheLobbyUnlessToldNot) {
  TutorialController& tutorial = Make({Tap(), Tap()});
  tutorial.SkipTutorialToStartScene();
  EXPECT_FALSE(tutorial.enabled());
  EXPECT_TRUE(TutorialController::HasPendingSceneTutorial());
  EXPECT_FALSE(SeenMarked()) << "the skip marks nothing: the lobby's last step does";
  EXPECT_EQ(PendingRewards::Count(), 0);

  // Drops the hand-over left by the first skip, which would otherwise be picked up by the next
  // controller or spoil the last check.
  TutorialController::ResetStatics();
  TutorialController& quiet = Make({Tap()});
  quiet.continueTutorialAfterSkipSceneLoad = false;
  quiet.SkipTutorialToStartScene();
  EXPECT_FALSE(TutorialController::HasPendingSceneTutorial());
}

// Adds a canvas, two targets and a finger to the tutorial fixture. Steps get their finger targets
// during the build, because the targets do not exist yet when a test writes its list of steps.
class TutorialFingerTest : public TutorialTest {
 protected:
  // A canvas with the finger and two targets, 400 units apart.
  TutorialController& MakeWithFinger(std::vector<TutorialStep> steps) {
    TutorialController* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* canvas = SceneObject::Create("Canvas");
      canvas->AddComponent<RectTransform>();
      canvas->AddComponent<Canvas>();
      auto target = [&](const char* name, Vec2 at) {
        auto& rt = SceneObject::Create(name, canvas)->AddComponent<RectTransform>();
        rt.SetSizeDelta({100, 100});
        rt.SetAnchoredPosition(at);
        return Ref<RectTransform>(&rt);
      };
      from = target("From", {-200, 0});
      to = target("To", {200, 0});
      SceneObject* fingerObject = SceneObject::Create("Finger", canvas);
      finger = &fingerObject->AddComponent<RectTransform>();
      for (TutorialStep& step : steps) {
        // A step that already names a start target is left entirely as written, including its end
        // target.
        if (step.fingerStartTarget) continue;
        step.fingerStartTarget = from;
        // An end target is what turns a resting finger into a gliding one, so button steps glide
        // and the others pulse in place.
        if (step.advanceMode == Mode::Button) step.fingerEndTarget = to;
      }
      made = &SceneObject::Create("Tutorial")->AddComponent<TutorialController>();
      made->debugLog = false;
      // The finger and the steps are set while the build is still dormant, so the first step finds
      // its targets when it is entered.
      made->finger = Ref<RectTransform>(finger);
      made->steps = std::move(steps);
    });
    return *made;
  }

  Ref<RectTransform> from, to;
  RectTransform* finger = nullptr;
};

TEST_F(TutorialFingerTest, ARestingFingerPulsesAndAGlidingOneEasesOutOnRealTime) {
  TutorialStep glide;
  glide.advanceMode = Mode::Button;  // the fixture gives it an end target; no button is set
  TutorialController& tutorial = MakeWithFinger({Tap(), glide});
  // With game time stopped, the pulse and the glide can only move on unscaled time.
  world.SetTimeScale(0);
  EXPECT_TRUE(tutorial.fingerIdlePulseActive());
  EXPECT_EQ(finger->anchoredPosition(), Vec2(-200, 0));
  // A quarter period: the sine's peak, full scale and full alpha.
  Step(0.18f);
  EXPECT_NEAR(finger->object().localScale().x, 1.14f, 1e-3f);
  // 0.18 + 0.36 = 0.54, three quarters of a 0.72 second period, where the sine is lowest. The
  // scale therefore swings between 1 and 1.14 and never falls below the normal size.
  Step(0.36f);
  EXPECT_NEAR(finger->object().localScale().x, 1.0f, 1e-3f) << "the trough";

  tutorial.OnTutorialTapped();
  EXPECT_TRUE(tutorial.fingerMotionActive());
  EXPECT_FALSE(tutorial.fingerIdlePulseActive());
  EXPECT_EQ(finger->anchoredPosition(), Vec2(-200, 0));
  // Half of a 0.65 second glide: 1 - (1 - 0.5)^3 = 0.875 of the 400 units is 350, so the finger
  // stands at 150.
  Step(0.325f);
  EXPECT_NEAR(finger->anchoredPosition().x, -200 + 400 * (1 - 0.125f), 0.5f) << "ease-out cubic at half time";
  // Brings the total to 0.7 seconds, past the end of the glide, so the finger has to stop at the
  // target and not overshoot.
  Step(0.375f);
  EXPECT_NEAR(finger->anchoredPosition().x, 200, 0.5f) << "resting at the end";
  to->SetAnchoredPosition({300, 0});
  // No time passes in this frame, so the finger's new place can only come from reading the target
  // again.
  Step(0.0f);
  EXPECT_NEAR(finger->anchoredPosition().x, 300, 0.5f) << "a moving target is followed";
}

// The answer is from the overlay's point of view: true means that it takes the touch, false that
// the touch falls through to the button below.
TEST_F(TutorialTest, TheHoleLetsTouchesThroughOnlyOverItsPaddedTarget) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject* button = SceneObject::Create("Button", canvas);
  auto& rect = button->AddComponent<RectTransform>();
  rect.SetSizeDelta({100, 100});
  SceneObject* overlay = SceneObject::Create("Overlay", canvas);
  overlay->AddComponent<RectTransform>().Fill();
  auto& hole = overlay->AddComponent<TutorialRaycastHole>();
  // The probes are offsets from this point. The button's half width is 50, so 60 lies 10 past its
  // edge and 63 lies 13 past it, which brackets the padding between those two distances.
  const Vec2 centre = rect.LocalToLayout({0, 0});
  EXPECT_TRUE(hole.IsRaycastLocationValid(centre)) << "without a target the overlay takes everything";
  hole.target = Ref<RectTransform>(&rect);
  EXPECT_FALSE(hole.IsRaycastLocationValid(centre));
  EXPECT_FALSE(hole.IsRaycastLocationValid(centre + Vec2(60, 0))) << "10 outside, within the padding";
  EXPECT_TRUE(hole.IsRaycastLocationValid(centre + Vec2(63, 0)));
}

// Building turns the names in authored records into references to scene objects. The result is an
// error text, empty on success, and a name that cannot be resolved either drops an optional step
// or fails the build.
TEST_F(TutorialTest, AuthoredStepsNameTheSceneObjectsTheyUse) {
  SceneObject* spin = SceneObject::Create("Spin");
  spin->AddComponent<RectTransform>();
  spin->AddComponent<Button>();
  // Knows a single object, so any other name behaves like one that is absent from the scene.
  auto find = [&](std::string_view name) { return name == "Spin" ? spin : nullptr; };
  TutorialStepRecord press;
  press.advanceMode = Mode::Button;
  press.allowedButton = press.fingerStartTarget = "Spin";
  TutorialStepRecord gacha;
  gacha.fingerStartTarget = "Gacha";
  gacha.optional = true;

  std::vector<TutorialStep> steps;
  EXPECT_EQ(BuildTutorialSteps({press, gacha}, find, steps), "");
  ASSERT_EQ(steps.size(), 1u) << "an optional step the scene cannot hold is left out";
  EXPECT_EQ(steps[0].allowedButton.get(), spin->GetComponent<Button>());
  gacha.optional = false;
  // The same record fails once it is no longer optional. The index in the message counts from 0
  // over the records, so "step 1" is the second one.
  EXPECT_EQ(BuildTutorialSteps({press, gacha}, find, steps),
            "step 1: fingerStartTarget \"Gacha\": no such object");

  // Loads the authored script itself, so a broken script fails here with its own error text. Both
  // scenes must have steps listed, since the tutorial begins in one and is handed over to the
  // other.
  auto script = TutorialScript::Load();
  ASSERT_TRUE(script) << script.error;
  EXPECT_TRUE(script->scenes.contains("Tutorial"));
  EXPECT_TRUE(script->scenes.contains("Start"));
}

}  // namespace
}  // namespace keg::test
