// The run's global skills on screen: a row of a fixed number of icon slots filled in the order the
// skills were won, and a pop-up with the tapped skill's icon, title with level and description,
// placed beside its slot. They only read; the skills live in the GlobalSkillSource.
//
//   GlobalUnlockedSkillListUI   the row; rebuilt on enable and at every change of the source
//   GlobalUnlockedSkillIconItemUI   one slot; an empty one keeps its normal colour and takes no tap
//   GlobalSkillDetailPanelUI    the pop-up; a tap on the shown skill's slot or the backdrop hides it
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/widgets/selectable.h"

namespace keg {

class Button;
class Canvas;
class GlobalSkillSource;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Template;
struct Sprite;
struct UnitSkillDef;

class GlobalSkillDetailPanelUI : public Component {
 public:
  Ref<SceneObject> panelRoot;  // shown and hidden; this object when empty
  Ref<Button> backgroundCloseButton;
  Ref<Image> iconImage;
  Ref<Label> titleText;
  Ref<Label> descriptionText;
  Ref<RectTransform> panelRect;  // moved beside the tapped slot
  Ref<Canvas> targetCanvas;      // the nearest canvas above when empty
  Vec2 panelOffset{0, -80};
  const UnitSkillDef* currentSkill = nullptr;

  void Show(const UnitSkillDef* skill, RectTransform* anchor);
  void Hide();
  bool IsShowing(const UnitSkillDef* skill) const;
  void MoveToAnchor(RectTransform* anchor);

 protected:
  void Awake() override;

 private:
  SceneObject& Root() const;
};

class GlobalUnlockedSkillIconItemUI : public Component {
 public:
  Ref<Image> iconImage;
  Ref<Label> nameText;
  Ref<Button> button;
  const UnitSkillDef* boundSkill = nullptr;
  Ref<GlobalSkillDetailPanelUI> detailPanelUI;
  // The look of an empty slot, taken as it wakes.
  const Sprite* defaultIconSprite = nullptr;
  std::string defaultNameText;
  ColorBlock defaultButtonColors;

  void Bind(const UnitSkillDef* skill, GlobalSkillDetailPanelUI* panel);
  void OnClick();

 protected:
  void Awake() override;
};

class GlobalUnlockedSkillListUI : public Component {
 public:
  Ref<GlobalSkillSource> killRewardSystem;  // GlobalSkillSource::I when empty
  Ref<SceneObject> iconRoot;
  Ref<GlobalSkillDetailPanelUI> detailPanelUI;
  const Template* iconItemPrefab = nullptr;  // its root carries a GlobalUnlockedSkillIconItemUI
  bool refreshOnEnable = true;
  bool hideIfEmpty = false;
  int fixedSlotCount = 5;
  std::vector<Ref<GlobalUnlockedSkillIconItemUI>> spawned;

  void RefreshNow();
  void ClearSpawned();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // A row that woke before the run's source was published binds it once it is there.
  void Update() override;

 private:
  void BindSource();
  void Subscribe();
  Ref<GlobalSkillSource> _subscribed;
};

}  // namespace keg
