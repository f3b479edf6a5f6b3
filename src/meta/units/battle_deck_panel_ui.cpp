/*
 * Rebuilds the deck strip from the save: each refresh destroys the old slots, then makes one per
 * index up to slotCount and hands it the unit id saved at that position, or an empty id. A slot
 * with a BattleDeckSlotUI fills itself, while a plainer one has just its card bound; both ways go
 * through BindDeckCard, which the replace popup shares. Enabling draws at once and, if the save is
 * not loaded, leaves a routine waiting to draw again.
 */
#include "meta/units/battle_deck_panel_ui.h"

#include <string>
#include <vector>

#include "account/save_manager.h"
#include "engine/core/log.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "meta/units/owned_unit_card_view.h"

namespace keg {

OwnedUnitCardView* BindDeckCard(SceneObject& slot, const UnitDef* def) {
  OwnedUnitCardView* view = slot.GetComponentInChildren<OwnedUnitCardView>(true);
  if (!view) return nullptr;
  view->object().SetActive(def != nullptr);
  // The null result tells callers that there is no visible card, so the replace popup hooks no
  // click onto a hidden one.
  if (!def) return nullptr;
  view->BindBattleDeck(def);
  return view;
}

void ShowSlotIcon(Image* icon, const UnitDef* def) {
  if (!icon) return;
  // No unit, an empty icon name and a failed sprite lookup all end as null, which switches the
  // image off.
  const Sprite* sprite = def && !def->icon.empty() ? FindSprite(def->icon) : nullptr;
  icon->SetSprite(sprite);
  icon->SetEnabled(sprite != nullptr);
}

void BattleDeckSlotUI::Bind(const UnitDatabase* db, const std::string& unitId, int slotIndex) {
  _currentUnitId = unitId;
  _currentIndex = slotIndex;
  if (Label* text = slotIndexText.get()) text->SetText(std::to_string(slotIndex + 1));
  // The empty frame follows the id and not the lookup: an id missing from the database shows
  // neither frame nor card.
  if (SceneObject* empty = emptyRoot.get()) empty->SetActive(unitId.empty());
  const UnitDef* def = db && !unitId.empty() ? db->GetById(unitId) : nullptr;
  BindDeckCard(object(), def);
  ShowSlotIcon(iconImage.get(), def);
}

void BattleDeckPanelUI::OnEnable() {
  Refresh();
  const bool loaded = SaveManager::I && SaveManager::I->IsLoaded();
  // Without the running check, enabling the strip twice before the load would start a second wait.
  if (!loaded && !_waitForLoad.running()) _waitForLoad = StartRoutine(CoRefreshWhenLoaded());
}

Routine BattleDeckPanelUI::CoRefreshWhenLoaded() {
  while (!SaveManager::I || !SaveManager::I->IsLoaded()) co_await NextFrame();
  Refresh();
}

void BattleDeckPanelUI::Clear() {
  DestroySpawned(_spawned);
}

void BattleDeckPanelUI::Refresh() {
  Clear();
  const char* missing = !unitDatabase ? "[BattleDeckPanelUI] unitDatabase null"
                        : !root       ? "[BattleDeckPanelUI] root null"
                        : !slotPrefab ? "[BattleDeckPanelUI] slotPrefab null"
                                      : nullptr;
  if (missing) {
    LogWarning(missing);
    return;
  }
  // With no save manager the deck counts as empty, so the strip still draws its full row of empty
  // slots.
  const std::vector<std::string> deck =
      SaveManager::I ? SaveManager::I->GetBattleDeck() : std::vector<std::string>{};
  for (int index = 0; index < slotCount; ++index) {
    SceneObject* slot = slotPrefab->Instantiate(&root->object());
    if (!slot) continue;
    _spawned.emplace_back(slot);
    // A deck shorter than slotCount is padded: with 5 entries and 8 slots, indexes 5 to 7 get an
    // empty id.
    const std::string id = index < static_cast<int>(deck.size()) ? deck[index] : "";
    if (auto* view = slot->GetComponent<BattleDeckSlotUI>()) {
      view->Bind(unitDatabase.get(), id, index);
      continue;
    }
    BindDeckCard(*slot, id.empty() ? nullptr : unitDatabase->GetById(id));
  }
  LayoutRebuilder::ForceRebuildImmediate(*root);
}

}  // namespace keg
