// DebugLevelButtons: a test tool that sets every owned unit to upgrade level 1, 4 or 6 at once.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class Button;

class DebugLevelButtons : public Component {
 public:
  Ref<Button> setAllLevel1Button;
  Ref<Button> setAllLevel4Button;
  Ref<Button> setAllLevel6Button;

 protected:
  void Awake() override;
};

}  // namespace keg
