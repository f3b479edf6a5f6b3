/*
 * Builds a cell for each distinct owned unit that has a definition and keeps the picks in
 * _selectedUnits, in the order they were tapped. A tap travels from the cell's button through its
 * callback to the panel, which changes the picks and redraws marks, slots, count, warning and
 * confirm button from that one list. Initialize has to run before a confirm can reach the stage
 * picker, since it wires the buttons and stores the owner. The picks are plain pointers to
 * definitions the panel does not own, so those must outlive them.
 */
#include "meta/stages/unit_select_panel_ui.h"

#include <algorithm>
#include <set>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/stages/stage_select_ui.h"

namespace keg {

// Can be called again on the same cell: sprites, texts, callback and listener are all replaced,
// and the mark starts off until the panel's RefreshUI sets it. A null def leaves the icon and name
// empty. Levels below 1 are shown as 1, so a stored 0 reads "Lv.1".
void OwnedUnitSelectItemUI::Bind(const UnitDef* def, int level,
                                 std::function<void(const UnitDef*)> callback) {
  _unitDef = def;
  onClick = std::move(callback);
  if (Image* image = iconImage.get())
    image->SetSprite(def && !def->icon.empty() ? FindSprite(def->icon) : nullptr);
  if (Image* image = typeIconImage.get()) {
    const Sprite* sprite = def ? GetTypeIconSprite(def->type) : nullptr;
    image->SetSprite(sprite);
    // The image is switched off as well, because an enabled image without a sprite may still draw
    // a plain box.
    image->SetEnabled(sprite != nullptr);
  }
  if (Label* text = nameText.get()) text->SetText(def ? def->title : "");
  if (Label* text = levelText.get()) text->SetText(Format("Lv.{0}", std::max(1, level)));
  if (Button* b = button.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, &OwnedUnitSelectItemUI::OnClickButton);
  }
  SetSelected(false);
}

// The first entry of a type wins, and a type without an entry gives null, which hides the icon in
// Bind.
const Sprite* OwnedUnitSelectItemUI::GetTypeIconSprite(UnitType type) const {
  for (const TypeIconEntry& entry : typeIconEntries)
    if (entry.type == type) return entry.sprite;
  return nullptr;
}

void OwnedUnitSelectItemUI::SetSelected(bool selected) {
  if (SceneObject* mark = selectedMark.get()) mark->SetActive(selected);
}

void OwnedUnitSelectItemUI::OnClickButton() {
  if (onClick && _unitDef) onClick(_unitDef);
}

SceneObject& UnitSelectPanelUI::PanelRoot() const {
  return panelRoot ? *panelRoot : object();
}

// Clearing the buttons first means a repeated call does not double the handlers, but it also drops
// listeners added elsewhere. The panel ends up hidden, with its texts already matching the current
// cells and picks.
void UnitSelectPanelUI::Initialize(StageSelectUI* owner) {
  _owner = Ref<StageSelectUI>(owner);
  if (Button* button = confirmButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &UnitSelectPanelUI::OnClickConfirm);
  }
  if (Button* button = cancelButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &UnitSelectPanelUI::OnClickCancel);
  }
  CloseImmediate();
  RefreshUI();
}

void UnitSelectPanelUI::Open() {
  // Cleared before the rebuild, whose RefreshUI would otherwise draw the picks of the previous
  // visit.
  _selectedUnits.clear();
  RebuildOwnedUnitList();
  PanelRoot().SetActive(true);
  RefreshUI();
}

void UnitSelectPanelUI::CloseImmediate() {
  PanelRoot().SetActive(false);
}

void UnitSelectPanelUI::ClearSpawnedItems() {
  for (const Ref<OwnedUnitSelectItemUI>& item : _spawnedItems)
    if (item) {
      // Detaching takes the old cell out of the content at once, so it cannot sit among the new
      // cells whenever the destruction takes effect.
      item->object().SetParent(nullptr, false);
      Destroy(item->object());
    }
  _spawnedItems.clear();
}

void UnitSelectPanelUI::RebuildOwnedUnitList() {
  ClearSpawnedItems();
  SaveManager* save = SaveManager::I.get();
  // Names the first missing piece in this order. The old cells are already gone by then, so the
  // refresh shows an empty list with the count and warning to match.
  const char* failure = !contentRoot    ? "[UnitSelectPanelUI] contentRoot is null."
                        : !itemPrefab   ? "[UnitSelectPanelUI] itemPrefab is null."
                        : !save         ? "[UnitSelectPanelUI] SaveManager.I is null."
                        : !unitDatabase ? "[UnitSelectPanelUI] unitDatabase is null."
                                        : nullptr;
  if (failure) {
    LogWarning(failure);
    RefreshUI();
    return;
  }
  const std::vector<OwnedUnitState> owned = save->GetOwnedUnitStates();
  if (owned.empty()) LogInfo("[UnitSelectPanelUI] ownedStates is empty.");
  std::set<std::string, std::less<>> listed;
  for (const OwnedUnitState& state : owned) {
    if (IsBlank(state.id)) continue;
    const std::string id(Trim(state.id));
    // Ids are compared after trimming, so "a" and " a " share one cell, which shows the level of
    // the first. Inserting before the lookup also means an unknown id is warned about once.
    if (!listed.insert(id).second) continue;
    const UnitDef* def = unitDatabase->GetById(id);
    if (!def) {
      LogWarning("[UnitSelectPanelUI] UnitDef not found for owned id: " + id);
      continue;
    }
    SceneObject* cell = itemPrefab->Instantiate(&contentRoot->object());
    auto* item = cell ? cell->GetComponent<OwnedUnitSelectItemUI>() : nullptr;
    if (!item) continue;
    // The callback holds a Ref, not a bare this, so a cell that outlives the panel does nothing
    // when tapped.
    Ref<UnitSelectPanelUI> self(this);
    item->Bind(def, state.level, [self](const UnitDef* unit) {
      if (self) self->OnClickOwnedUnit(unit);
    });
    _spawnedItems.emplace_back(item);
  }
  RefreshUI();
}

void UnitSelectPanelUI::SetWarning(std::string text) {
  if (Label* label = warningText.get()) label->SetText(std::move(text));
}

// Tapping a picked unit removes it, and the later picks move up one preview slot. With 8 required,
// a ninth unit is refused and the picks stay as they are.
void UnitSelectPanelUI::OnClickOwnedUnit(const UnitDef* def) {
  if (!def) return;
  auto picked = std::find(_selectedUnits.begin(), _selectedUnits.end(), def);
  if (picked != _selectedUnits.end()) {
    _selectedUnits.erase(picked);
  } else if (static_cast<int>(_selectedUnits.size()) < requiredSelectCount) {
    _selectedUnits.push_back(def);
  } else {
    SetWarning(Format("유닛은 {0}개까지만 선택할 수 있습니다.", requiredSelectCount));
    // Leaves without RefreshUI, which would replace this warning at once.
    return;
  }
  RefreshUI();
}

void UnitSelectPanelUI::RefreshUI() {
  // Dead cells go first because the loop dereferences each item, and the cell count below should
  // cover live ones.
  EraseDead(_spawnedItems);
  for (const Ref<OwnedUnitSelectItemUI>& item : _spawnedItems) {
    const bool selected =
        std::find(_selectedUnits.begin(), _selectedUnits.end(), item->unitDef()) != _selectedUnits.end();
    item->SetSelected(selected);
  }
  for (size_t i = 0; i < selectedSlotImages.size(); ++i) {
    Image* image = selectedSlotImages[i].get();
    if (!image) continue;
    // Slot i shows pick i. Slots past the last pick lose their sprite and are disabled, but their
    // objects stay active.
    if (i < _selectedUnits.size()) {
      const UnitDef* unit = _selectedUnits[i];
      image->SetSprite(unit->icon.empty() ? nullptr : FindSprite(unit->icon));
      image->SetEnabled(true);
      image->object().SetActive(true);
    } else {
      image->SetSprite(nullptr);
      image->SetEnabled(false);
    }
  }
  const int picked = static_cast<int>(_selectedUnits.size());
  const int cells = static_cast<int>(_spawnedItems.size());
  if (Label* text = selectedCountText.get()) text->SetText(Format("{0} / {1}", picked, requiredSelectCount));
  // The most basic shortage is reported first. With 8 required, 0 cells says no units are owned, 5
  // cells says there are too few, and 10 cells with 3 picks asks for a choice of 8.
  if (cells == 0)
    SetWarning("보유 중인 유닛이 없습니다.");
  else if (cells < requiredSelectCount)
    SetWarning(Format("보유 유닛이 {0}개 미만입니다.", requiredSelectCount));
  else if (picked < requiredSelectCount)
    SetWarning(Format("유닛 {0}개를 선택하세요.", requiredSelectCount));
  else
    SetWarning("");
  if (Button* button = confirmButton.get())
    button->SetInteractable(cells >= requiredSelectCount && picked == requiredSelectCount);
}

void UnitSelectPanelUI::OnClickConfirm() {
  // Checks the count again, so a call that does not come through the enabled button cannot start
  // with too few picks.
  if (static_cast<int>(_selectedUnits.size()) != requiredSelectCount) {
    SetWarning(Format("유닛 {0}개를 모두 선택해야 시작할 수 있습니다.", requiredSelectCount));
    return;
  }
  // The copy stays intact if the owner's start leads back into Open, which clears _selectedUnits.
  const std::vector<const UnitDef*> copy = _selectedUnits;
  CloseImmediate();
  if (StageSelectUI* owner = _owner.get()) {
    owner->StartGameWithSelectedUnits(copy);
    return;
  }
  LogWarning("[UnitSelectPanelUI] owner(StageSelectUI) is null.");
}

// The picks are left in place here and are dropped by the next Open.
void UnitSelectPanelUI::OnClickCancel() {
  CloseImmediate();
}

}  // namespace keg
