// DailyRewardPassStatusUI: a badge of one daily reward pass, lit while the pass runs, with the
// days left ("{0}일"). It refreshes when enabled, once the save has loaded, and whenever a pass is
// bought or claimed (RefreshAll).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Label;
class SceneObject;

class DailyRewardPassStatusUI : public Component {
 public:
  // Every enabled badge.
  static inline std::vector<Ref<DailyRewardPassStatusUI>> Instances;

  std::string passId = "VIP_Pass";
  Ref<SceneObject> activeIconRoot;
  Ref<Label> remainingDaysText;
  std::string remainingDaysFormat = "{0}일";
  std::string inactiveText;
  bool hideTextWhenInactive = true;
  bool refreshOnEnable = true;

  // Every badge refreshes, each once the save has loaded.
  static void RefreshAll();
  void RefreshWhenReady();
  void Refresh();
  void ApplyInactive();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CoRefreshWhenReady();
  RoutineHandle _waitForSaveRoutine;
};

}  // namespace keg
