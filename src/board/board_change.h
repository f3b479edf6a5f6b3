// The steps of a board change that the board's own topics (drag, obstacles, sale) run, in the
// order each kind of change names them. The receivers are the ones BoardChangeSteps lists.
//
//   BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
//   BoardChange::Signal("UNIT_MERGED", &unit);
#pragma once

#include <initializer_list>
#include <string_view>

namespace keg {

class SceneObject;

struct BoardChange {
  enum Step { Notify, Auras, Synergies, Panel, Placed };

  static void Run(std::initializer_list<Step> steps);
  static void Signal(std::string_view key, SceneObject* unit);

  static constexpr const char* kMerged = "UNIT_MERGED";
};

}  // namespace keg
