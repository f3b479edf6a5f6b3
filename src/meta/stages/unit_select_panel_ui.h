// The unit pre-pick: UnitSelectPanelUI lists the owned units as cells, lets the player pick
// exactly requiredSelectCount of them (8), shows the picks in preview slots and hands a copy to
// the stage picker's StartGameWithSelectedUnits. OwnedUnitSelectItemUI is one cell.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class StageSelectUI;
class Template;
struct Sprite;

class OwnedUnitSelectItemUI : public Component {
 public:
  struct TypeIconEntry {
    UnitType type = UnitType::Single;
    const Sprite* sprite = nullptr;
  };

  Ref<Button> button;
  Ref<Image> iconImage;
  Ref<Image> typeIconImage;
  Ref<Label> nameText;
  Ref<Label> levelText;
  Ref<SceneObject> selectedMark;
  std::vector<TypeIconEntry> typeIconEntries;
  std::function<void(const UnitDef*)> onClick;

  // The bound unit.
  const UnitDef* unitDef() const { return _unitDef; }
  void Bind(const UnitDef* def, int level, std::function<void(const UnitDef*)> callback);
  void SetSelected(bool selected);
  const Sprite* GetTypeIconSprite(UnitType type) const;
  void OnClickButton();

 private:
  const UnitDef* _unitDef = nullptr;
};

class UnitSelectPanelUI : public Component {
 public:
  Ref<SceneObject> panelRoot;  // this object when unset
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<RectTransform> contentRoot;
  const Template* itemPrefab = nullptr;  // its root carries an OwnedUnitSelectItemUI
  std::vector<Ref<Image>> selectedSlotImages;
  Ref<Label> selectedCountText;
  Ref<Label> warningText;
  Ref<Button> confirmButton;
  Ref<Button> cancelButton;
  int requiredSelectCount = 8;

  void Initialize(StageSelectUI* owner);
  void Open();
  void CloseImmediate();
  void OnClickOwnedUnit(const UnitDef* def);
  void OnClickConfirm();
  void OnClickCancel();
  void RefreshUI();

  const std::vector<const UnitDef*>& selectedUnits() const { return _selectedUnits; }
  const std::vector<Ref<OwnedUnitSelectItemUI>>& spawnedItems() const { return _spawnedItems; }

 private:
  SceneObject& PanelRoot() const;
  void RebuildOwnedUnitList();
  void ClearSpawnedItems();
  void SetWarning(std::string text);

  std::vector<const UnitDef*> _selectedUnits;
  std::vector<Ref<OwnedUnitSelectItemUI>> _spawnedItems;
  Ref<StageSelectUI> _owner;
};

}  // namespace keg
