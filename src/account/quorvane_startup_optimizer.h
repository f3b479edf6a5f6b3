// QuorvaneStartupOptimizer: the boot scene's start. It holds the frame rate down while the scene
// settles, then starts the login without waiting for it and lets the frame rate up again, so the
// rate rises as soon as the login request is on its way.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace keg {

class ZuvoLoginManager;

class QuorvaneStartupOptimizer : public Component {
 public:
  bool enableFastStartup = true;
  int startupTargetFps = 30;
  int afterTargetFps = 60;
  Ref<ZuvoLoginManager> zuvoLogin;
  bool triggerLoginAfterFirstFrame = true;
  float loginDelaySeconds = 0.3f;  // real time after the first frame

 protected:
  void Awake() override;

 private:
  Routine CoStartup();
};

}  // namespace keg
