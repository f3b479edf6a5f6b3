// UpgradePanelUI: the in-run upgrade panel's shell. While it is open, presses on board units do
// nothing; it pops open and closes on its buttons (and on its background when allowed).
//
// StartupObjectToggler: switches a list of objects on or off when the scene starts.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class RectTransform;
class SceneObject;
class UIJuice;

class UpgradePanelUI : public Component {
 public:
  Ref<SceneObject> panelRoot;  // its own object when unset
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // its own when unset
  bool playJuiceOnEnable = true;
  bool closeOnBackgroundClick = false;

  void Open();
  void Close();
  void OnClickBackground();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pop();
};

class StartupObjectToggler : public Component {
 public:
  struct ToggleItem {
    Ref<SceneObject> target;
    bool setActive = true;
  };
  bool applyOnAwake = true;
  bool applyOnEnable = false;
  std::vector<ToggleItem> items;

  void Apply();

 protected:
  void Awake() override {
    if (applyOnAwake) Apply();
  }
  void OnEnable() override {
    if (applyOnEnable) Apply();
  }
};

}  // namespace keg
