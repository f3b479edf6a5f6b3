// The synergy screens: a row of icons, one per active synergy, and the detail panel a tap on an
// icon opens below it with the synergy's requirements and bonus.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Button;
class Canvas;
class Image;
class Label;
class RectTransform;
class SceneObject;
class SynergyManager;
class Template;
struct SynergyDefinition;

class SynergyDetailPanelUI : public Component {
 public:
  // Optional: when unset, the component's own object is the one shown and hidden.
  Ref<SceneObject> panelRoot;
  Ref<Button> backdropButton;
  Ref<RectTransform> panelRect;
  Ref<Canvas> parentCanvas;
  // Gap below the anchor's bottom edge, in the units of the panel's parent rectangle.
  float offsetY = 12;
  // The limit is the rectangle of the panel's direct parent; parentCanvas plays no part in it.
  bool clampToCanvas = true;
  Ref<Image> iconImage;
  Ref<Label> titleText, descText, requirementText, bonusText;

  void Show(const SynergyDefinition* def);
  void ShowAt(const SynergyDefinition* def, RectTransform* anchor);
  void Toggle(const SynergyDefinition* def);
  void ToggleAt(const SynergyDefinition* def, RectTransform* anchor);
  void Hide();
  bool IsOpen() const;
  // Null after Hide, so it can tell which synergy is on show.
  const SynergyDefinition* current() const { return _current; }

 protected:
  void Awake() override;
  void Start() override { Hide(); }

 private:
  void SetVisible(bool on);
  void BindData(const SynergyDefinition& def);
  void PlaceBelow(RectTransform& anchor);

  // Not owned. The toggles compare it by address, so an equal copy of the definition counts as a
  // different synergy.
  const SynergyDefinition* _current = nullptr;
};

class SynergyIconUI : public Component {
 public:
  Ref<Button> button;
  Ref<Image> iconImage;
  Ref<Label> titleText, descText;

  void Bind(const SynergyDefinition* def, SynergyDetailPanelUI* detailPanel);
  void OnClickIcon();

 protected:
  void Awake() override;

 private:
  const SynergyDefinition* _def = nullptr;
  Ref<SynergyDetailPanelUI> _detailPanel;
};

class ActiveSynergyPanelUI : public Component {
 public:
  Ref<SynergyManager> synergyManager;
  Ref<SynergyDetailPanelUI> detailPanelUI;
  Ref<SceneObject> contentRoot;
  // Without it, or without contentRoot, a refresh only clears the row. An instance that lacks
  // SynergyIconUI is still created and tracked, but nothing is bound to it.
  const Template* iconPrefab = nullptr;

  void RefreshUI();
  const std::vector<Ref<SceneObject>>& spawned() const { return _spawned; }

 protected:
  void OnEnable() override { RefreshUI(); }
  void Start() override { RefreshUI(); }

 private:
  // The icons made by the last refresh, kept so that the next one can destroy them.
  std::vector<Ref<SceneObject>> _spawned;
};

}  // namespace keg
