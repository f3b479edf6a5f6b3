// The authored tutorial: per scene, a list of steps in data/tutorial.json. A step names the
// scene's objects it points at, listens to or switches ("SpinButton", "Board/Slots/Slot5"); the
// scene that holds the controller resolves the names into its steps.
//
//   auto script = TutorialScript::Load();
//   std::string error = BuildTutorialSteps(script->scenes.at("Tutorial"), find, controller.steps);
//
// A name the scene lacks is an error that names the step and the name, unless the step is optional.
#pragma once

#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {

struct TutorialStepRecord {
  std::string dialogue;
  TutorialController::AdvanceMode advanceMode = TutorialController::AdvanceMode::Tap;
  std::string allowedButton;
  std::string fingerStartTarget;
  std::string fingerEndTarget;
  std::string waitSignalKey;
  int grantRunPointsOnEnter = 0;
  int grantGoldOnEnter = 0;
  int grantGemOnEnter = 0;
  bool blockFusion = false;
  bool blockStartWave = false;
  bool blockReroll = false;
  bool blockSacrifice = false;
  bool blockCardSummon = false;
  std::vector<std::string> blockButtons;
  std::string blockedActionMessage{TutorialController::kDefaultBlockedActionMessage};
  std::vector<std::string> activateObjects;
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
  // Left out, rather than an error, in a scene that lacks one of the objects it names: a step
  // for a feature that not every build of the scene holds.
  bool optional = false;
};

struct TutorialScript {
  // By the name of the scene whose controller runs them.
  std::map<std::string, std::vector<TutorialStepRecord>> scenes;

  static ReadResult<TutorialScript> Load();
};

// Finds a scene object by its name or the end of its path; nullptr when there is none.
using FindSceneObject = std::function<SceneObject*(std::string_view name)>;

// Fills `steps` from the records; answers the first error, or "" when every name was found.
std::string BuildTutorialSteps(const std::vector<TutorialStepRecord>& records, const FindSceneObject& find,
                               std::vector<TutorialController::Step>& steps);

BOOST_DESCRIBE_ENUM(TutorialController::AdvanceMode, Tap, Button, Signal, ButtonThenSignal)
KEG_JSON_ENUM_AS_NAME(TutorialController::AdvanceMode)
BOOST_DESCRIBE_STRUCT(TutorialStepRecord, (),
                      (dialogue, advanceMode, allowedButton, fingerStartTarget, fingerEndTarget,
                       waitSignalKey, grantRunPointsOnEnter, grantGoldOnEnter, grantGemOnEnter, blockFusion,
                       blockStartWave, blockReroll, blockSacrifice, blockCardSummon, blockButtons,
                       blockedActionMessage, activateObjects, hideDialogueAndFingerWhileWaiting,
                       hideDialogueWhileWaitingForButton, loadSceneOnAdvance, sceneNameToLoad,
                       sceneBuildIndexToLoad, summonUnitsOnEnter, summonUnitCount, targetUnitIdForSummon,
                       endTutorialBeforeLoad, continueTutorialAfterLoad, nextSceneStartStepIndex,
                       markTutorialSeenOnLoad, queueUnitRewardAfterLoad, rewardUnitId, rewardUnitShards,
                       rewardTag, optional))
BOOST_DESCRIBE_STRUCT(TutorialScript, (), (scenes))

}  // namespace keg
