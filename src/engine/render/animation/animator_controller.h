// AnimatorController: the states an Animator moves between, each playing a clip, and the rules for
// moving. JSON in assets/data/animators/NAME.json, its clips looked up by name in an AnimationLibrary:
//
//   {
//     "parameters": {"IsMoving": "bool", "Attack": "trigger", "Dead": "trigger", "Level": "int"},
//     "default": "Idle",
//     "states": {"Idle": "viking_idle", "Walk": {"clip": "viking_walk", "speed": 1.2},
//                "Attack": "viking_attack", "Dead": "viking_death"},
//     "transitions": [
//       {"from": "Idle", "to": "Walk", "when": ["IsMoving"]},
//       {"from": "Walk", "to": "Idle", "when": ["!IsMoving"]},
//       {"from": "*", "to": "Attack", "when": ["Attack"]},
//       {"from": "Attack", "to": "Idle", "exitTime": 1},
//       {"from": "*", "to": "Dead", "when": ["Dead"]}
//     ]
//   }
//
// A condition is "Trigger", "Bool", "!Bool", or "Name OP number" with OP one of > < == !=.
// "from": "*" is any state; such transitions are looked at first, and never lead a state back into
// itself unless "toSelf" is true. A transition with "exitTime" (in loops of the clip, 1 = its end)
// waits for the playhead; one without it is taken as soon as its conditions hold. Taking a transition
// uses up the triggers it asked for. Switching is immediate (no cross-fade).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation/animation_clip.h"

namespace keg {

enum class ParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: nonzero is set
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = -1;  // index into the controller's parameters
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // in loops of the source clip
  bool toSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state holds the rest pose
  float speed = 1;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  // Throws AnimationDataError naming the file and the place for unknown states, clips or parameters.
  static AnimatorController FromJson(std::string_view json, std::string name, const std::string& source,
                                     const AnimationLibrary& clips);
  static AnimatorController Load(const std::string& path, const AnimationLibrary& clips);
};

}  // namespace keg
