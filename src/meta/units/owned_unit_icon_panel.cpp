/*
 * Rebuilds the collection grid from the catalogue and the save. Refresh first indexes the owned
 * units and the deck by a common key, then walks the catalogue once, puts a card in the owned or
 * unowned container and fills whichever optional parts the card has. OnEnable connects Refresh to
 * the save manager's change signal, and OnDisable disconnects it, so changes made while disabled
 * show up through the refresh on the next enable.
 */
#include "meta/units/owned_unit_icon_panel.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "account/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "meta/units/owned_unit_card_view.h"
#include "meta/units/unit_card_click_open_panel.h"
#include "meta/units/unit_card_parts.h"

namespace keg {
namespace {

// Tints every picture of a card that has no card view of its own.
void TintImages(SceneObject& card, Color tint) {
  for (Image* image : card.GetComponentsInChildren<Image>(true)) image->color = tint;
}

}  // namespace

std::string OwnedUnitIconPanel::Norm(std::string_view id) {
  return id.empty() ? std::string() : ToLower(Trim(id));
}

void OwnedUnitIconPanel::OnEnable() {
  if (SaveManager* save = SaveManager::I.get()) {
    save->OnOwnedUnitsChanged.Connect(*this, &OwnedUnitIconPanel::Refresh);
    // Remembers which manager was connected, so that OnDisable disconnects from that one even if
    // the shared reference has changed since.
    _listeningTo = Ref<SaveManager>(save);
  }
  Refresh();
}

void OwnedUnitIconPanel::OnDisable() {
  if (SaveManager* save = _listeningTo.get())
    save->OnOwnedUnitsChanged.Disconnect(*this, &OwnedUnitIconPanel::Refresh);
  _listeningTo.Reset();
}

void OwnedUnitIconPanel::Clear() {
  DestroySpawned(_spawned);
}

void OwnedUnitIconPanel::Refresh() {
  Clear();
  SaveManager* save = SaveManager::I.get();
  const char* missing = !save           ? "[OwnedUnitIconPanel] SaveManager.I null"
                        : !unitDatabase ? "[OwnedUnitIconPanel] unitDatabase null"
                        : !cardPrefab   ? "[OwnedUnitIconPanel] cardPrefab null"
                        : !ownedRoot    ? "[OwnedUnitIconPanel] ownedRoot null"
                        : !unownedRoot  ? "[OwnedUnitIconPanel] unownedRoot null"
                                        : nullptr;
  // The old cards are already gone here, so a missing reference leaves an empty grid and not a
  // stale one.
  if (missing) {
    LogWarning(missing);
    return;
  }
  // Owned ids, deck ids and catalogue ids must all pass through this one function, or they would
  // not match. With normalizing on, " Archer" in the save finds "archer" in the catalogue.
  auto key = [this](std::string_view id) { return normalizeIdForMatching ? Norm(id) : std::string(id); };
  std::map<std::string, OwnedUnitState, std::less<>> owned;
  // When two records share a key, the later one replaces the earlier.
  for (const OwnedUnitState& state : save->GetOwnedUnitStates())
    if (!state.id.empty()) owned[key(state.id)] = state;
  std::set<std::string, std::less<>> deck;
  for (const std::string& id : save->GetBattleDeck())
    if (!IsBlank(id)) deck.insert(key(id));

  if (unitDatabase->units.empty()) {
    LogWarning("[OwnedUnitIconPanel] unitDatabase.units empty");
    return;
  }
  for (const UnitDef& def : unitDatabase->units) {
    if (def.id.empty() || def.id == kHiddenUnitId) continue;
    if (def.icon.empty()) {
      LogWarning("[OwnedUnitIconPanel] icon null: " + def.id);
      continue;
    }
    const auto record = owned.find(key(def.id));
    const bool isOwned = record != owned.end();
    SceneObject* card = cardPrefab->Instantiate(&(isOwned ? ownedRoot : unownedRoot)->object());
    if (!card) continue;
    _spawned.emplace_back(card);
    // Saved values are clamped before use: a level below 1 counts as 1 and negative shards as 0. A
    // unit that is not owned is treated as level 1 with no shards.
    const int level = isOwned ? std::max(1, record->second.level) : 1;
    const int shards = isOwned ? std::max(0, record->second.shards) : 0;
    const int need = save->GetNeedShardsForNextLevel(level);
    // A need of zero or less means there is no upgrade to offer. With a need of 10, the mark
    // appears at 10 shards but not at 9.
    const bool canUpgrade = isOwned && need > 0 && shards >= need;

    OwnedUnitCardView* view = card->GetComponentInChildren<OwnedUnitCardView>(true);
    // The state pointer leads into the local map, which is gone once Refresh returns, so the view
    // may read it during Bind but must not keep it.
    if (view)
      view->Bind(&def, isOwned ? &record->second : nullptr, isOwned, isOwned && deck.contains(key(def.id)),
                 canUpgrade);
    if (auto* opener = card->GetComponent<UnitCardClickOpenPanel>()) opener->unitId = def.id;
    if (auto* binder = card->GetComponentInChildren<UnitIconBinder>(true)) {
      binder->Bind(FindSprite(def.icon));
      // A card view colours its own picture by ownership, so the tint is left to cards without
      // one.
      if (!view) TintImages(*card, isOwned ? Color::White() : unownedTint);
    }
    if (auto* badge = card->GetComponentInChildren<UnitOwnedBadge>(true)) {
      // A badge kept visible for a unit that is not owned reads as level 1 with 0 shards.
      const bool shown = isOwned || !hideBadgeWhenUnowned;
      badge->object().SetActive(shown);
      if (isOwned)
        badge->Bind(def.id, record->second.level, record->second.shards);
      else if (shown)
        badge->Bind(def.id, 1, 0);
    }
    if (auto* progress = card->GetComponentInChildren<UnitShardProgressUI>(true))
      progress->SetProgress(shards, need, isOwned);
  }
  // Both containers are laid out once, after the loop, when all cards are in place. Clear has
  // detached the old cards, so they take no room here.
  LayoutRebuilder::ForceRebuildImmediate(*ownedRoot);
  LayoutRebuilder::ForceRebuildImmediate(*unownedRoot);
}

}  // namespace keg
