// PausePanelUI: the pause panel. Opening it freezes game time and shows the wave; closing it (or
// the panel going away) restores the time scale it found, double speed included. Its exit ends
// the run as failed through the live controller, which then shows the result.
//
// PauseExitButton: the other way out of a run: after a short loading overlay in real time it swaps
// the game view for the lobby view in the same scene. The run is not told; the lobby's next start
// in place resets it.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class Label;
class RectTransform;
class SceneObject;
class Toggle;
class UIJuice;

class PausePanelUI : public Component {
 public:
  Ref<Label> waveText;
  // The control that opens the panel; set off, silently, whenever the panel opens, closes or goes.
  Ref<Toggle> openerToggle;
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // the panel's own rectangle when unset
  bool playJuiceOnOpen = true;

  void Open();
  void Refresh();
  void Close();
  void OnClickExit();

  bool ownsPause() const { return _ownsPause; }

 protected:
  void OnDisable() override;

 private:
  void RestoreTimeScale();
  void ResetOpener();

  float _prevTimeScale = 1;
  bool _ownsPause = false;
};

class PauseExitButton : public Component {
 public:
  Ref<Toggle> timeScaleToggle;  // the run/freeze toggle, switched on when leaving
  Ref<SceneObject> home;
  Ref<SceneObject> game;
  Ref<SceneObject> loading;
  float loadingDuration = 0.5f;  // real seconds

  void OnClickExit();

 private:
  Routine CoExit();
};

}  // namespace keg
