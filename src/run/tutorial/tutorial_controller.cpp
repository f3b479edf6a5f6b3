/*
 * Runs a scripted tutorial as a list of steps walked by index. GoToStep is the hub: it undoes the
 * old step, sets up the new one with its objects, blocked buttons, grants, summons, dialogue and
 * finger, and arms what will end it. A tap, a button click or a signal then passes through
 * AdvanceOrLoadScene, which either returns to GoToStep or loads another scene. An index outside
 * the list ends the tutorial. Static functions let the board and other code ask the active
 * controller what is blocked, and cleanup relies on `_idx` still naming the step to undo.
 */
#include "run/tutorial/tutorial_controller.h"

#include <algorithm>

#include "account/save_manager.h"
#include "board/drag/unit_drag.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_overlay_input.h"
#include "run/tutorial/tutorial_signals.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

// Indexed by the numeric value of AdvanceMode in the step log, so the order here must follow that
// enum.
constexpr const char* kModeNames[] = {"Tap", "Button", "Signal", "ButtonThenSignal"};

bool UsesButton(TutorialController::AdvanceMode mode) {
  return mode == TutorialController::AdvanceMode::Button ||
         mode == TutorialController::AdvanceMode::ButtonThenSignal;
}

bool UsesSignal(TutorialController::AdvanceMode mode) {
  return mode == TutorialController::AdvanceMode::Signal ||
         mode == TutorialController::AdvanceMode::ButtonThenSignal;
}

// An action outside the listed ones gives no flag, which TryBlockAction reads as not blocked.
std::optional<bool> BlockFlag(const TutorialController::Step& step,
                              TutorialController::BlockedAction action) {
  using A = TutorialController::BlockedAction;
  switch (action) {
    case A::Fusion:
      return step.blockFusion;
    case A::StartWave:
      return step.blockStartWave;
    case A::Reroll:
      return step.blockReroll;
    case A::Sacrifice:
      return step.blockSacrifice;
    case A::CardSummon:
      return step.blockCardSummon;
  }
  return std::nullopt;
}

void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
  // References whose object is gone are skipped, so a step may name objects that were destroyed
  // since.
  for (const Ref<SceneObject>& o : objects)
    if (SceneObject* object = o.get()) object->SetActive(active);
}

}  // namespace

// True means the caller must drop the action. The message is only a side effect: without a
// FloatingTextUI the action is still refused, just silently. Without an active controller or a
// current step nothing is blocked.
bool TutorialController::TryBlockAction(BlockedAction action, bool showMessage) {
  const TutorialController* tutorial = activeController.get();
  if (!tutorial) return false;
  const Step* step = tutorial->CurrentStep();
  if (!step) return false;
  const std::optional<bool> flag = BlockFlag(*step, action);
  if (!flag || !*flag) return false;
  if (!showMessage) return true;
  if (FloatingTextUI* toast = FloatingTextUI::I.get())
    toast->Show(IsBlank(step->blockedActionMessage) ? std::string(kDefaultBlockedActionMessage)
                                                    : step->blockedActionMessage);
  return true;
}

bool TutorialController::IsTutorialActive() {
  const TutorialController* tutorial = activeController.get();
  return tutorial && tutorial->enabled();
}

int TutorialController::CurrentStepIndex() {
  const TutorialController* tutorial = activeController.get();
  return tutorial ? tutorial->_idx : -1;
}

// Compares the key the step is configured with, not the wait itself. A ButtonThenSignal step
// therefore answers true even before its button is clicked.
bool TutorialController::IsCurrentStepWaitingForSignal(std::string_view signalKey) {
  const TutorialController* tutorial = activeController.get();
  const Step* step = tutorial ? tutorial->CurrentStep() : nullptr;
  return step && !signalKey.empty() && step->waitSignalKey == signalKey;
}

bool TutorialController::IsBlockingWorldInput() {
  const TutorialController* tutorial = activeController.get();
  if (!tutorial || !tutorial->enabled() || !tutorial->tapAreaOverlayBlocksInput) return false;
  const SceneObject* overlay = tutorial->tapAreaOverlay.get();
  // Asks for the state in the hierarchy, so an overlay under a hidden parent does not block the
  // world.
  return overlay && overlay->activeInHierarchy();
}

void TutorialController::ConnectBoardHooks() {
  // The board knows nothing of the tutorial; it asks through these.
  BoardChangeSteps::tutorialBlocks = [](BoardChangeSteps::Action action, bool showMessage) {
    return TryBlockAction(
        action == BoardChangeSteps::Action::Fusion ? BlockedAction::Fusion : BlockedAction::CardSummon,
        showMessage);
  };
  UnitDrag::tutorialBlocksWorldInput = [] { return IsBlockingWorldInput(); };
  // The two hooks above are overwritten on a repeated call, but a signal connection is added each
  // time. Without this flag a second call would make every board signal be raised twice.
  static bool signalsConnected = false;
  if (signalsConnected) return;
  signalsConnected = true;
  BoardChangeSteps::tutorialSignal.Connect(
      [](std::string_view key, SceneObject* unit) { TutorialSignals::Raise(key, unit); });
}

void TutorialController::ResetStatics() {
  activeController = {};
  _hasPendingSceneTutorial = false;
  _pendingSceneStartStepIndex = 0;
}

const TutorialController::Step* TutorialController::CurrentStep() const {
  // Null is an ordinary answer here: after the last step `_idx` stays at the index past the end,
  // and callers take null to mean that no step runs.
  if (_idx < 0 || _idx >= static_cast<int>(steps.size())) return nullptr;
  return &steps[static_cast<size_t>(_idx)];
}

void TutorialController::Log(const std::string& line) const {
  if (debugLog) LogInfo(line);
}

void TutorialController::OnEnable() {
  activeController = Ref<TutorialController>(this);
  TutorialSignals::OnSignal.Connect(*this, &TutorialController::HandleSignal);
  if (Button* tap = tapAreaButton.get())
    tap->onClick.AddListener(*this, &TutorialController::OnTutorialTapped);
  BindTapAreaOverlay();
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->tutorialPreventDefeat = preventDefeat;
  // Comes last because it enters a step at once: summons in that step can raise signals, and an
  // empty step list runs straight through to EndTutorial.
  StartTutorial();
}

void TutorialController::OnDisable() {
  // Hidden visuals are restored and the step is undone while `_idx` still names it. Otherwise
  // blocked buttons would stay disabled and the click watcher would stay attached.
  SetWaitingDialogueAndFinger(false, true);
  CleanupStep(_idx);
  // Clears the slot only while it still holds this controller, so another one that was enabled in
  // the meantime stays active.
  if (activeController.get() == this) activeController = {};
  TutorialSignals::OnSignal.Disconnect(*this, &TutorialController::HandleSignal);
  if (Button* tap = tapAreaButton.get())
    tap->onClick.RemoveListener(*this, &TutorialController::OnTutorialTapped);
  UnbindTapAreaOverlay();
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->tutorialPreventDefeat = false;
}

void TutorialController::StartTutorial() {
  _isSceneTransitioning = false;
  _startedFromPreviousSceneTutorial = false;
  _completionActionsExecuted = false;
  // A fresh tutorial starts at step 0; a hand-over from the previous scene supplies its own index
  // instead.
  int index = 0;
  if (TryConsumePendingSceneTutorial(index)) {
    // EndTutorial reads this flag to decide whether the start objects, switched off just below,
    // must come back.
    _startedFromPreviousSceneTutorial = true;
    SetTutorialEnableObjectsActive(true);
    SetTutorialStartObjectsDisabled(true);
    Log(Format("[Tutorial] Continue tutorial after scene load. startStep={0}", index));
  }
  GoToStep(index);
}

void TutorialController::EnableIfHandOverPending() {
  SetEnabled(_hasPendingSceneTutorial);
}

void TutorialController::BindTapAreaOverlay() {
  SceneObject* overlay = tapAreaOverlay.get();
  if (!overlay) return;
  if (tapAreaOverlayBlocksInput) EnsureTapAreaOverlayBlocksInput(*overlay);
  TutorialOverlayInputCatcher* catcher = overlay->GetComponent<TutorialOverlayInputCatcher>();
  if (!catcher) catcher = &overlay->AddComponent<TutorialOverlayInputCatcher>();
  _tapAreaOverlayCatcher = Ref<TutorialOverlayInputCatcher>(catcher);
  // Set, not added: binding twice still leaves one handler.
  catcher->onClick = [self = Ref<TutorialController>(this)] {
    if (self) self->OnTutorialTapped();
  };
}

// Makes the overlay a target for raycasts. A graphic that is already there keeps its colour; only
// when there is none is an image added, with alpha 0 so that it catches input without being seen.
// The CanvasGroup is set as well, because one that does not block raycasts would let input through
// despite the graphic.
void TutorialController::EnsureTapAreaOverlayBlocksInput(SceneObject& overlay) {
  Graphic* graphic = overlay.GetComponent<Graphic>();
  if (!graphic) {
    Image& image = overlay.AddComponent<Image>();
    image.color = Color{0, 0, 0, 0};
    graphic = &image;
  }
  graphic->raycastTarget = true;
  CanvasGroup* group = overlay.GetComponent<CanvasGroup>();
  if (!group) group = &overlay.AddComponent<CanvasGroup>();
  group->interactable = true;
  group->blocksRaycasts = true;
}

void TutorialController::UnbindTapAreaOverlay() {
  if (TutorialOverlayInputCatcher* catcher = _tapAreaOverlayCatcher.get()) catcher->onClick = nullptr;
  _tapAreaOverlayCatcher = {};
}

void TutorialController::GoToStep(int index) {
  // Undoing works on the old `_idx`, so both calls must stay ahead of the assignment below.
  // Visuals hidden for a wait come back first, which also clears the saved state before the next
  // step can hide them anew.
  SetWaitingDialogueAndFinger(false, true);
  CleanupStep(_idx);
  _waitingSignal = false;
  _waitingKey.clear();
  _idx = index;

  // A negative index ends the tutorial just like one past the end: with 5 steps, index 5 lands
  // here. The old step is already undone, and since `_idx` is now out of range, the cleanup inside
  // EndTutorial has no step to touch.
  if (index < 0 || index >= static_cast<int>(steps.size())) {
    MarkTutorialSeenOnceAsync();
    ExecuteTutorialCompleteActions();
    EndTutorial();
    return;
  }
  const Step& step = steps[static_cast<size_t>(index)];
  SetStepObjectsActive(step, true);
  ApplyBlockedButtons(step, true);

  GrantRunPointsForTutorialStep(step.grantRunPointsOnEnter);
  GrantGoldAndGemForTutorialStep(step.grantGoldOnEnter, step.grantGemOnEnter);
  // The summons raise "UNIT_SPAWNED" before this step's wait is open: it stays latched for it.
  if (step.summonUnitsOnEnter) SummonUnitsForTutorialStep(step.summonUnitCount, step.targetUnitIdForSummon);

  // Stays null for Tap and Signal steps, even when such a step names a button.
  Button* button = UsesButton(step.advanceMode) ? step.allowedButton.get() : nullptr;
  const bool waitsForSignal = UsesSignal(step.advanceMode) && !step.waitSignalKey.empty();

  if (SceneObject* panel = dialoguePanel.get()) panel->SetActive(!step.dialogue.empty());
  if (!step.dialogue.empty()) {
    if (Label* text = dialogueText.get()) text->SetText(step.dialogue);
    PlayDialoguePop();
  }
  SetupFingerForStep(&step);

  if (button) {
    // A watcher: it outlives the shop panel dropping its buttons' run-time listeners when it wires
    // them a frame after it starts, and it hears the click after the button's own action, so the
    // next step's gate never refuses the very click that ends this step.
    _listenedButtonId = button->onClick.AddWatcher(*this, [this] { OnRequiredButtonClicked(); });
    _listenedButton = Ref<Button>(button);
    // Hides the dialogue but leaves the finger. It must follow the panel setup above, because
    // hiding records whether the panel was active and restores exactly that later.
    if (step.hideDialogueWhileWaitingForButton) SetWaitingDialogueAndFinger(true, false);
  }

  if (debugLog) {
    std::string scene = "no";
    if (step.loadSceneOnAdvance)
      scene = step.sceneNameToLoad.empty() ? Format("index:{0}", step.sceneBuildIndexToLoad)
                                           : step.sceneNameToLoad;
    LogInfo(Format("[Tutorial] Step {0} ", index) +
            Format("mode={0} ", kModeNames[static_cast<int>(step.advanceMode)]) +
            "button=" + (button ? button->object().name() : std::string("none")) + " waitKey=" +
            (waitsForSignal ? step.waitSignalKey : std::string("none")) + " loadScene=" + scene);
  }

  // Only a pure Signal step opens its wait on entry; ButtonThenSignal opens it on the click. This
  // must stay the last action, because a signal that is already latched advances at once and
  // re-enters GoToStep from inside this call.
  if (waitsForSignal && !button && step.advanceMode == AdvanceMode::Signal)
    BeginWaitingForSignal(step.waitSignalKey, step.hideDialogueAndFingerWhileWaiting, "auto-enter");
}

// Can run twice for one step, as when the controller is disabled midway: the second pass finds no
// saved button states and no listened button. An index outside the list is ignored.
void TutorialController::CleanupStep(int index) {
  if (index < 0 || index >= static_cast<int>(steps.size())) return;
  const Step& step = steps[static_cast<size_t>(index)];
  ApplyBlockedButtons(step, false);
  SetStepObjectsActive(step, false);
  if (Button* button = _listenedButton.get()) button->onClick.RemoveAuthored(_listenedButtonId);
  _listenedButton = {};
}

void TutorialController::ApplyBlockedButtons(const Step& step, bool block) {
  for (const Ref<Button>& b : step.blockButtons) {
    Button* button = b.get();
    if (!button) continue;
    auto it = _blockedButtonOriginalInteractable.find(button->id());
    if (block) {
      // Saves the state only on the first block. An enabled button blocked twice is stored once as
      // true, so unblocking enables it again; saving on the second block would store false and
      // leave it disabled. A button that was disabled beforehand stays disabled after the step.
      if (it == _blockedButtonOriginalInteractable.end())
        _blockedButtonOriginalInteractable.emplace(button->id(), std::pair{b, button->interactable()});
      button->SetInteractable(false);
    } else if (it != _blockedButtonOriginalInteractable.end()) {
      button->SetInteractable(it->second.second);
      _blockedButtonOriginalInteractable.erase(it);
    }
  }
}

void TutorialController::SetStepObjectsActive(const Step& step, bool active) {
  SetAll(step.activateObjects, active);
}

void TutorialController::GrantRunPointsForTutorialStep(int amount) {
  if (amount <= 0) return;
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) {
    LogWarning("[Tutorial] SlotMachineFlow.I is null. Cannot grant tutorial run points.");
    return;
  }
  flow->AddRunPoints(amount);
  Log(Format("[Tutorial] GrantRunPointsForTutorialStep amount={0}", amount));
}

void TutorialController::GrantGoldAndGemForTutorialStep(int gold, int gem) {
  // Each amount is also checked on its own below: gold 50 with gem -3 adds 50 gold, no gems, and
  // logs gem=0.
  if (gold <= 0 && gem <= 0) return;
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[Tutorial] SaveManager.I is null. Cannot grant tutorial gold/gem.");
    return;
  }
  // A step entered while the record is still loading (the lobby's first frames) pays once it is held.
  if (!save->IsLoaded()) {
    // The routine calls this function again once the record is loaded, so the amounts are added on
    // that second pass only.
    StartRoutine(CoGrantGoldAndGemOnceLoaded(gold, gem));
    return;
  }
  if (gold > 0) save->AddGoldInstant(gold);
  if (gem > 0) save->AddGemInstant(gem);
  Log(Format("[Tutorial] GrantGoldAndGemForTutorialStep gold={0}, gem={1}", std::max(gold, 0),
             std::max(gem, 0)));
}

// Checks once per frame. The loop also ends when the SaveManager disappears; the call after it
// then logs the warning and grants nothing.
Routine TutorialController::CoGrantGoldAndGemOnceLoaded(int gold, int gem) {
  while (SaveManager::I && !SaveManager::I->IsLoaded()) co_await NextFrame();
  GrantGoldAndGemForTutorialStep(gold, gem);
}

void TutorialController::SummonUnitsForTutorialStep(int count, const std::string& unitId) {
  if (count <= 0) return;
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) {
    LogWarning("[Tutorial] SlotMachineFlow.I is null. Cannot summon tutorial units.");
    return;
  }
  // Stops at the first refusal instead of trying `count` times: with 3 requested and the second
  // summon refused, success is 1 and no third try is made.
  int success = 0;
  while (success < count && flow->TrySummonSpecificNormalUnit(unitId)) ++success;
  Log(Format("[Tutorial] SummonUnitsForTutorialStep requested={0}, success={1}", count, success));
}

void TutorialController::OnTutorialTapped() {
  const Step* step = CurrentStep();
  // Taps are dropped while a signal is awaited, so tapping cannot skip the wait.
  if (!step || _isSceneTransitioning || _waitingSignal) return;
  if (step->advanceMode == AdvanceMode::Tap) AdvanceOrLoadScene(step);
}

void TutorialController::OnRequiredButtonClicked() {
  const Step* step = CurrentStep();
  if (!step || _isSceneTransitioning) return;
  // A ButtonThenSignal step without a key has nothing to wait for, so the click alone advances it.
  if (UsesSignal(step->advanceMode) && !step->waitSignalKey.empty()) {
    BeginWaitingForSignal(step->waitSignalKey, step->hideDialogueAndFingerWhileWaiting, "after-button");
    return;
  }
  AdvanceOrLoadScene(step);
}

void TutorialController::BeginWaitingForSignal(const std::string& key, bool hideVisuals,
                                               std::string_view logPrefix) {
  // A signal may arrive before its wait opens, for example from units summoned on entering the
  // step. Taking the latched one here keeps the tutorial from waiting for something that has
  // already happened.
  if (TutorialSignals::ConsumeIfRaised(key)) {
    Log("[Tutorial] " + std::string(logPrefix) + " Consumed already raised signal: " + key);
    AdvanceCurrent();
    return;
  }
  _waitingSignal = true;
  _waitingKey = key;
  if (hideVisuals) {
    const Step* step = CurrentStep();
    // The finger is hidden along with the dialogue only when the step has no finger target; a step
    // with a target keeps it on show during the wait.
    SetWaitingDialogueAndFinger(true, !step || !step->fingerStartTarget);
  }
  Log("[Tutorial] " + std::string(logPrefix) + " Waiting for NEW signal: " + key);
}

void TutorialController::HandleSignal(std::string_view key, SceneObject* /*payload*/) {
  if (!_waitingSignal || _isSceneTransitioning || key != _waitingKey) return;
  // The wait is closed before advancing, because advancing can open the next step's wait. Clearing
  // these fields afterwards would wipe that new wait and leave the tutorial stuck.
  _waitingSignal = false;
  _waitingKey.clear();
  SetWaitingDialogueAndFinger(false, true);
  Log("[Tutorial] Signal received -> advance: " + std::string(key));
  AdvanceCurrent();
}

void TutorialController::AdvanceCurrent() {
  if (const Step* step = CurrentStep()) {
    AdvanceOrLoadScene(step);
    return;
  }
  GoToStep(_idx + 1);
}

void TutorialController::AdvanceOrLoadScene(const Step* step) {
  // Stops a second trigger from advancing or loading again while a scene change is under way.
  if (_isSceneTransitioning) return;
  if (!step || !step->loadSceneOnAdvance) {
    GoToStep(_idx + 1);
    return;
  }
  // A copy: the load ends the tutorial, which may change the list.
  LoadSceneForStep(Step(*step));
}

void TutorialController::EndTutorial() {
  // Replaces whatever time scale is in force, so a slowed or paused world does not stay that way
  // after the tutorial.
  World::Current().SetTimeScale(1);
  // Restoring may show the panel and finger again for a moment, but it resets the saved flags;
  // both are then switched off below.
  SetWaitingDialogueAndFinger(false, true);
  CleanupStep(_idx);
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->tutorialPreventDefeat = false;
  // Only a tutorial continued from another scene switched these objects in StartTutorial, so only
  // that one switches them back.
  if (_startedFromPreviousSceneTutorial) {
    SetTutorialStartObjectsDisabled(false);
    if (disableEnableObjectsOnTutorialDisable) SetTutorialEnableObjectsActive(false);
  }
  if (SceneObject* panel = dialoguePanel.get()) panel->SetActive(false);
  HideFinger();
  SetEnabled(false);
}

// With `hide` set, records what is visible and hides it; without it, puts that state back, and
// `hideFinger` is then ignored. Restoring with nothing hidden does nothing, so step changes can
// call it every time.
void TutorialController::SetWaitingDialogueAndFinger(bool hide, bool hideFinger) {
  if (hide) {
    // A second hide would record the panel as inactive and lose the real state. The first call
    // therefore decides, its choice about the finger included, until a restore.
    if (_waitingDialogueAndFingerHidden) return;
    _waitingDialogueAndFingerHidden = true;
    if (SceneObject* panel = dialoguePanel.get()) {
      _dialogueWasActive = panel->activeSelf();
      panel->SetActive(false);
    }
    _waitingFingerHidden = hideFinger;
    if (hideFinger) {
      _fingerWasActive = FingerShown();
      HideFinger();
    }
    return;
  }
  if (!_waitingDialogueAndFingerHidden) return;
  if (SceneObject* panel = dialoguePanel.get()) panel->SetActive(_dialogueWasActive);
  // The finger returns only if this hide took it away and it was showing then.
  if (_waitingFingerHidden && _fingerWasActive) ShowFinger();
  _dialogueWasActive = _fingerWasActive = false;
  _waitingDialogueAndFingerHidden = _waitingFingerHidden = false;
}

}  // namespace keg
