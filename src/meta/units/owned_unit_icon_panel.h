// OwnedUnitIconPanel: the lobby's collection grid. Every catalogue unit with an icon gets a card,
// owned ones in one container and the rest in another, each in catalogue order, with its level,
// shard progress, deck mark and upgrade mark. While enabled it rebuilds on every change of the
// player's units, levels, shards or deck.
//
// A card template carries an OwnedUnitCardView and any of the optional parts: UnitIconBinder,
// UnitOwnedBadge, UnitShardProgressUI, and a UnitCardClickOpenPanel on its root.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/units/spawned_cards.h"

namespace keg {

class RectTransform;
class SaveManager;
class Template;

class OwnedUnitIconPanel : public Component {
 public:
  // Hidden from the grid only: summons and rewards may still grant it.
  static constexpr std::string_view kHiddenUnitId = "SpellAttack";

  std::shared_ptr<const UnitDatabase> unitDatabase;
  const Template* cardPrefab = nullptr;
  Ref<RectTransform> ownedRoot;
  Ref<RectTransform> unownedRoot;
  Color unownedTint{0.35f, 0.35f, 0.35f, 1};
  bool hideBadgeWhenUnowned = true;
  // Off: "archer" and "Archer" are two units.
  bool normalizeIdForMatching = false;

  void Refresh();
  void Clear();
  // "" stays ""; anything else trimmed and lower-cased.
  static std::string Norm(std::string_view id);

  const SpawnedCards& spawned() const { return _spawned; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  SpawnedCards _spawned;
  Ref<SaveManager> _listeningTo;
};

}  // namespace keg
