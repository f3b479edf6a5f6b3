// BattleDeckPanelUI: the lobby's strip of the 8-slot battle deck, one slot per deck entry, each
// showing its unit's card or an empty frame, numbered 1 to 8. It rebuilds when enabled, when a
// replacement is made through the popup and once more when the save finishes loading (a strip
// enabled before that would otherwise keep eight empty slots). It does not follow other changes.
//
// BattleDeckSlotUI is the slot view; a slot template without one shows just the card inside.
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "meta/units/spawned_cards.h"

namespace keg {

class Image;
class Label;
class OwnedUnitCardView;
class RectTransform;
class Template;

class BattleDeckSlotUI : public Component {
 public:
  Ref<Image> iconImage;
  Ref<SceneObject> emptyRoot;
  Ref<Label> slotIndexText;

  void Bind(const UnitDatabase* db, const std::string& unitId, int slotIndex);

  const std::string& currentUnitId() const { return _currentUnitId; }
  int currentIndex() const { return _currentIndex; }

 private:
  std::string _currentUnitId;
  int _currentIndex = -1;
};

class BattleDeckPanelUI : public Component {
 public:
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<RectTransform> root;
  const Template* slotPrefab = nullptr;
  int slotCount = 8;

  void Refresh();
  void Clear();

  const SpawnedCards& spawned() const { return _spawned; }

 protected:
  void OnEnable() override;

 private:
  Routine CoRefreshWhenLoaded();

  SpawnedCards _spawned;
  RoutineHandle _waitForLoad;
};

// Shows the card view inside a slot for a known unit and binds it as a deck card; hides it
// otherwise. The view, or null when the slot has none or the unit is unknown.
OwnedUnitCardView* BindDeckCard(SceneObject& slot, const UnitDef* def);
// A slot's own icon: the unit's, shown only while there is one.
void ShowSlotIcon(Image* icon, const UnitDef* def);

}  // namespace keg
