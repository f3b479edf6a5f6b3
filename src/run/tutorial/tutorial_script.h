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

struct TutorialStepRecord : TutorialController::StepValues {
  // The scene objects, by name or the end of their path.
  std::string allowedButton;
  std::string fingerStartTarget;
  std::string fingerEndTarget;
  std::vector<std::string> blockButtons;
  std::vector<std::string> activateObjects;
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
BOOST_DESCRIBE_STRUCT(TutorialController::StepValues, (),
                      (dialogue, advanceMode, waitSignalKey, grantRunPointsOnEnter, grantGoldOnEnter,
                       grantGemOnEnter, blockFusion, blockStartWave, blockReroll, blockSacrifice,
                       blockCardSummon, blockedActionMessage, hideDialogueAndFingerWhileWaiting,
                       hideDialogueWhileWaitingForButton, loadSceneOnAdvance, sceneNameToLoad,
                       sceneBuildIndexToLoad, summonUnitsOnEnter, summonUnitCount, targetUnitIdForSummon,
                       endTutorialBeforeLoad, continueTutorialAfterLoad, nextSceneStartStepIndex,
                       markTutorialSeenOnLoad, queueUnitRewardAfterLoad, rewardUnitId, rewardUnitShards,
                       rewardTag))
BOOST_DESCRIBE_STRUCT(TutorialStepRecord, (TutorialController::StepValues),
                      (allowedButton, fingerStartTarget, fingerEndTarget, blockButtons, activateObjects,
                       optional))
BOOST_DESCRIBE_STRUCT(TutorialScript, (), (scenes))

}  // namespace keg
