// TutorialController: walks a list of authored steps. Each step shows a line of dialogue and a
// pointing finger, may hand out run points, gold, gems or free units, may switch scene objects on,
// and waits for one thing: a tap, a click on one button, a gameplay signal (TutorialSignals), or
// a click and then a signal. While a step is current it may forbid five gameplay actions; the
// board, the fusion engine, the run controller and the shop panel ask TryBlockAction first.
//
//   Tap               the tap area (button or overlay) was tapped
//   Button            the step's allowedButton was clicked
//   Signal            waitSignalKey was raised (or was raised earlier and not consumed)
//   ButtonThenSignal  the button was clicked, and then the key was raised (or had been)
//
// A step may end by loading a scene, and the tutorial may continue there at a chosen step: the
// hand-over is class-wide and waits for the next controller that starts. Passing the last step
// marks the tutorial seen on the device and runs the completion actions; a scene-load step that
// does not continue queues the completion unit reward for the lobby.
//
// The controller starts its steps whenever it is enabled. A scene whose controller only continues
// a hand-over (the lobby) builds it disabled and calls EnableIfHandOverPending once built.
//
// The one class is split by topic: the step machine and the gate here, the finger and the
// dialogue pop in tutorial_controller_finger.cpp, the scene edges (loads, hand-over, skip,
// completion, seen mark, reward) in tutorial_controller_scene.cpp.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Button;
class CanvasGroup;
class Label;
class RectTransform;
class SceneObject;
class TutorialOverlayInputCatcher;

class TutorialController : public Component {
 public:
  enum class AdvanceMode { Tap = 0, Button = 1, Signal = 2, ButtonThenSignal = 3 };
  enum class BlockedAction { Fusion = 0, StartWave = 1, Reroll = 2, Sacrifice = 3, CardSummon = 4 };

  static constexpr std::string_view kDefaultBlockedActionMessage = "지금은 할 수 없습니다.";
  static constexpr std::string_view TutorialCompletionRewardTagPrefix = "tutorial_completion_unit_reward";

  // What a step is, apart from the scene objects it names: shared with the authored record.
  struct StepValues {
    std::string dialogue;  // empty hides the dialogue box for this step
    AdvanceMode advanceMode = AdvanceMode::Tap;
    std::string waitSignalKey;
    int grantRunPointsOnEnter = 0;
    int grantGoldOnEnter = 0;
    int grantGemOnEnter = 0;
    bool blockFusion = false;
    bool blockStartWave = false;
    bool blockReroll = false;
    bool blockSacrifice = false;
    bool blockCardSummon = false;
    std::string blockedActionMessage{kDefaultBlockedActionMessage};
    bool hideDialogueAndFingerWhileWaiting = true;
    bool hideDialogueWhileWaitingForButton = false;
    bool loadSceneOnAdvance = false;
    std::string sceneNameToLoad;
    int sceneBuildIndexToLoad = -1;
    bool summonUnitsOnEnter = false;
    int summonUnitCount = 10;
    std::string targetUnitIdForSummon;
    bool endTutorialBeforeLoad = true;
    bool continueTutorialAfterLoad = false;
    int nextSceneStartStepIndex = 0;
    bool markTutorialSeenOnLoad = false;
    bool queueUnitRewardAfterLoad = false;
    std::string rewardUnitId;
    int rewardUnitShards = 1;
    std::string rewardTag;
  };

  struct Step : StepValues {
    Ref<Button> allowedButton;
    Ref<RectTransform> fingerStartTarget;  // none hides the finger
    Ref<RectTransform> fingerEndTarget;    // with a start: the finger glides from start to end
    std::vector<Ref<Button>> blockButtons;
    std::vector<Ref<SceneObject>> activateObjects;
  };

  // The step machine.
  bool debugLog = true;
  Ref<SceneObject> dialoguePanel;
  Ref<Label> dialogueText;
  Ref<RectTransform> finger;
  Ref<SceneObject> fingerRoot;
  Ref<Button> tapAreaButton;
  Ref<SceneObject> tapAreaOverlay;
  bool tapAreaOverlayBlocksInput = true;
  bool preventDefeat = true;
  std::vector<Step> steps;

  // The finger and the dialogue pop.
  bool playDialoguePopOnStep = true;
  Ref<RectTransform> dialoguePopTarget;  // empty: the dialogue panel's rectangle
  float dialoguePopDuration = 0.18f;
  float dialoguePopStartScale = 0.92f;
  float dialoguePopOverScale = 1.06f;
  float fingerMoveDuration = 0.65f;
  float fingerEndPauseDuration = 0.12f;
  bool defaultFingerKeepOnScreen = true;
  bool idleFingerPulse = true;
  float idleFingerPulseDuration = 0.72f;
  float idleFingerPulseScale = 1.14f;
  float idleFingerPulseMinAlpha = 0.72f;

  // The scene edges.
  std::vector<Ref<SceneObject>> disableObjectsWhileTutorial;
  std::vector<Ref<SceneObject>> enableObjectsOnTutorialEnable;
  bool disableEnableObjectsOnTutorialDisable = false;
  std::vector<Ref<Button>> clickButtonsOnComplete;
  std::vector<Ref<SceneObject>> activateObjectsOnComplete;
  std::vector<Ref<SceneObject>> deactivateObjectsOnComplete;
  bool queueDefaultCompletionReward = true;
  std::string defaultCompletionRewardUnitId = "DrunkenLord";
  int defaultCompletionRewardShards = 1;
  std::string defaultCompletionRewardTag = "tutorial_completion_unit_reward_v1";
  std::string skipTutorialSceneName = "Start";
  bool continueTutorialAfterSkipSceneLoad = true;
  int skipNextSceneStartStepIndex = 0;

  // The gate and the queries of the rest of the game; all answer "no tutorial" without an active
  // controller.
  static bool TryBlockAction(BlockedAction action, bool showMessage);
  static bool IsTutorialActive();
  static int CurrentStepIndex();
  // The current step's configured key, whatever its mode and whether its wait has begun.
  static bool IsCurrentStepWaitingForSignal(std::string_view signalKey);
  // While true the board's unit dragging ignores presses and cancels drags.
  static bool IsBlockingWorldInput();
  static TutorialController* Active() { return activeController.get(); }
  // Connects the board's tutorial hooks (gate, signals, world input) to this class; once per app.
  static void ConnectBoardHooks();

  // The class-wide hand-over between scenes.
  static bool HasPendingSceneTutorial() { return _hasPendingSceneTutorial; }
  // Resets every class-wide state: the active controller, the hand-over. For tests.
  static void ResetStatics();

  void StartTutorial();
  void OnTutorialTapped();
  void SkipTutorialToStartScene();
  void EnableIfHandOverPending();

  int stepIndex() const { return _idx; }
  bool waitingSignal() const { return _waitingSignal; }
  bool isSceneTransitioning() const { return _isSceneTransitioning; }
  bool fingerMotionActive() const { return _fingerMotionActive; }
  bool fingerIdlePulseActive() const { return _fingerIdlePulseActive; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static inline Ref<TutorialController> activeController;
  static inline bool _hasPendingSceneTutorial = false;
  static inline int _pendingSceneStartStepIndex = 0;

  const Step* CurrentStep() const;
  void GoToStep(int index);
  void CleanupStep(int index);
  void ApplyBlockedButtons(const Step& step, bool block);
  static void SetStepObjectsActive(const Step& step, bool active);
  void GrantRunPointsForTutorialStep(int amount);
  void GrantGoldAndGemForTutorialStep(int gold, int gem);
  Routine CoGrantGoldAndGemOnceLoaded(int gold, int gem);
  void SummonUnitsForTutorialStep(int count, const std::string& unitId);
  void OnRequiredButtonClicked();
  void BeginWaitingForSignal(const std::string& key, bool hideVisuals, std::string_view logPrefix);
  void HandleSignal(std::string_view key, SceneObject* payload);
  void AdvanceCurrent();
  void AdvanceOrLoadScene(const Step* step);
  void EndTutorial();
  void SetWaitingDialogueAndFinger(bool hide, bool hideFinger);
  void BindTapAreaOverlay();
  static void EnsureTapAreaOverlayBlocksInput(SceneObject& overlay);
  void UnbindTapAreaOverlay();
  void Log(const std::string& line) const;

  // The finger and the dialogue pop.
  void SetupFingerForStep(const Step* step);
  void ShowFinger();
  void HideFinger();
  // The root when set, else the finger's own object: what shows and hides.
  SceneObject* FingerObject() const;
  bool FingerShown() const;
  void PlayDialoguePop();
  void StartFingerMotion(RectTransform* start, RectTransform* end);
  void UpdateFingerMotion();
  void ShowFingerAt(RectTransform* target);
  void StartFingerIdlePulse();
  void UpdateFingerIdlePulse();
  void ResetFingerPulseVisual();
  Vec2 GetAnchoredPointForTarget(RectTransform* target);
  Routine CoDialoguePop();

  // The scene edges.
  static void SetPendingSceneTutorial(int index);
  static bool TryConsumePendingSceneTutorial(int& index);
  void LoadSceneForStep(const Step& step);
  void RequestSceneLoad(const Step& step);
  void QueueUnitRewardAfterSceneLoad(const Step& step);
  // Written at once in this system: the device store answers in the same call.
  void MarkTutorialSeenOnceAsync();
  void ExecuteTutorialCompleteActions();
  void SetTutorialStartObjectsDisabled(bool disabled);
  void SetTutorialEnableObjectsActive(bool active);

  bool _waitingSignal = false;
  std::string _waitingKey;
  int _idx = -1;
  bool _dialogueWasActive = false, _fingerWasActive = false;
  bool _waitingDialogueAndFingerHidden = false;
  bool _waitingFingerHidden = false;
  bool _isSceneTransitioning = false;
  // By the button's instance id, so that the order never depends on an address.
  std::map<InstanceId, std::pair<Ref<Button>, bool>> _blockedButtonOriginalInteractable;
  Ref<TutorialOverlayInputCatcher> _tapAreaOverlayCatcher;
  Ref<Button> _listenedButton;
  ListenerId _listenedButtonId = 0;

  RoutineHandle _dialoguePopCo;
  Vec3 _dialogueBaseScale{1, 1, 1};
  bool _fingerMotionActive = false, _fingerIdlePulseActive = false;
  Ref<RectTransform> _fingerStartTarget, _fingerEndTarget;
  double _fingerMotionStartTime = 0, _fingerIdlePulseStartTime = 0;
  Vec3 _fingerBaseScale{1, 1, 1};
  Ref<CanvasGroup> _fingerCanvasGroup;

  bool _tutorialSeenMarked = false;
  bool _startedFromPreviousSceneTutorial = false;
  bool _completionActionsExecuted = false;
};

}  // namespace keg
