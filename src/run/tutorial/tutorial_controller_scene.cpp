// The tutorial at the edges of a scene: a step that loads another scene, the hand-over that lets
// the next scene's controller go on at a chosen step, the skip, the completion actions, the
// device's seen mark and the completion unit reward queued for the lobby.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "account/pending_rewards.h"
#include "account/tutorial_gate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {
namespace {

constexpr int kGrantedMark = 1;
constexpr std::string_view kDefaultSkipScene = "Start";

std::string MessageOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& o : objects)
    if (SceneObject* object = o.get()) object->SetActive(active);
}

}  // namespace

void TutorialController::SetPendingSceneTutorial(int index) {
  _hasPendingSceneTutorial = true;
  _pendingSceneStartStepIndex = std::max(index, 0);
}

bool TutorialController::TryConsumePendingSceneTutorial(int& index) {
  index = 0;
  if (!_hasPendingSceneTutorial) return false;
  _hasPendingSceneTutorial = false;
  index = _pendingSceneStartStepIndex;
  _pendingSceneStartStepIndex = 0;
  return true;
}

void TutorialController::SetTutorialStartObjectsDisabled(bool disabled) {
  SetAll(disableObjectsWhileTutorial, !disabled);
}

void TutorialController::SetTutorialEnableObjectsActive(bool active) {
  SetAll(enableObjectsOnTutorialEnable, active);
}

// The target is tested before anything is handed over or ended, and a load that is refused takes
// the hand-over back: either way the next step runs here, on a controller that still listens.
void TutorialController::LoadSceneForStep(const Step& step) {
  _isSceneTransitioning = true;
  if (step.sceneNameToLoad.empty() && step.sceneBuildIndexToLoad < 0) {
    LogWarning("[Tutorial] loadSceneOnAdvance is true but no scene target set. Fallback to next step.");
    _isSceneTransitioning = false;
    GoToStep(_idx + 1);
    return;
  }
  try {
    RequestSceneLoad(step);
  } catch (const std::exception& e) {
    if (step.continueTutorialAfterLoad) {
      int unused = 0;
      TryConsumePendingSceneTutorial(unused);
    }
    LogWarning("[Tutorial] AdvanceOrLoadScene failed: " + std::string(e.what()));
    _isSceneTransitioning = false;
    GoToStep(_idx + 1);
  }
}

// Hands over (or queues the reward and marks the tutorial seen), then asks for the load; throws
// when the load is refused.
void TutorialController::RequestSceneLoad(const Step& step) {
  World& world = World::Current();
  const bool byName = !step.sceneNameToLoad.empty();
  if (step.continueTutorialAfterLoad) {
    SetPendingSceneTutorial(step.nextSceneStartStepIndex);
    Log(Format("[Tutorial] Scene transition with tutorial continue. nextStep={0}",
               step.nextSceneStartStepIndex));
  } else {
    QueueUnitRewardAfterSceneLoad(step);
    if (step.markTutorialSeenOnLoad) MarkTutorialSeenOnceAsync();
  }
  // The load itself happens at the end of the frame, after the ending below.
  const bool requested =
      byName ? world.LoadScene(step.sceneNameToLoad) : world.LoadScene(step.sceneBuildIndexToLoad);
  if (!requested) {
    const std::string target =
        byName ? "'" + step.sceneNameToLoad + "'" : Format("index {0}", step.sceneBuildIndexToLoad);
    throw std::runtime_error("no scene " + target);
  }
  if (step.endTutorialBeforeLoad) EndTutorial();
  world.SetTimeScale(1);
}

void TutorialController::QueueUnitRewardAfterSceneLoad(const Step& step) {
  std::string unitId, tag;
  int shards = 1;
  if (step.queueUnitRewardAfterLoad || !step.rewardUnitId.empty()) {
    unitId = step.rewardUnitId;
    shards = step.rewardUnitShards;
    tag = step.rewardTag;
  } else if (queueDefaultCompletionReward) {
    unitId = defaultCompletionRewardUnitId;
    shards = defaultCompletionRewardShards;
    tag = defaultCompletionRewardTag;
  } else {
    return;
  }
  if (unitId.empty()) {
    LogWarning("[Tutorial] Completion reward unit id is empty.");
    return;
  }
  if (tag.empty()) tag = std::string(TutorialCompletionRewardTagPrefix) + "_" + unitId;
  if (Platform().Storage().GetInt(tag, 0) == kGrantedMark) return;
  // One tutorial reward waits at a time: an older one under the shared prefix gives way.
  PendingRewards::RemoveByTagPrefix(TutorialCompletionRewardTagPrefix);
  if (PendingRewards::Has(tag)) return;
  shards = std::max(shards, 1);
  PendingRewards::Add(unitId, shards, tag);
  Log(Format("[Tutorial] Queued completion reward unitId={0}, shards={1}, tag={2}", unitId, shards, tag));
}

void TutorialController::MarkTutorialSeenOnceAsync() {
  if (_tutorialSeenMarked) return;
  _tutorialSeenMarked = true;
  Task<> mark = TutorialGateManager::MarkCurrentTutorialSeenAsync();
  if (!mark.faulted()) return;
  _tutorialSeenMarked = false;
  LogWarning("[Tutorial] Mark tutorial seen failed: " + MessageOf(mark.error()));
}

void TutorialController::ExecuteTutorialCompleteActions() {
  if (_completionActionsExecuted) return;
  _completionActionsExecuted = true;
  SetAll(activateObjectsOnComplete, true);
  SetAll(deactivateObjectsOnComplete, false);
  // Listeners run whatever the button's interactable state.
  for (const Ref<Button>& b : clickButtonsOnComplete)
    if (Button* button = b.get()) button->Press();
}

void TutorialController::SkipTutorialToStartScene() {
  if (_isSceneTransitioning) return;
  World& world = World::Current();
  const std::string scene =
      skipTutorialSceneName.empty() ? std::string(kDefaultSkipScene) : skipTutorialSceneName;
  // Checked first: a skip that cannot load must not end the tutorial it leaves.
  if (!world.HasScene(scene)) {
    LogWarning("[Tutorial] Skip failed: no scene '" + scene + "'");
    return;
  }
  _isSceneTransitioning = true;
  if (continueTutorialAfterSkipSceneLoad) SetPendingSceneTutorial(skipNextSceneStartStepIndex);
  EndTutorial();
  world.SetTimeScale(1);
  world.LoadScene(scene);
}

}  // namespace keg
