// UnitBoardCountTextUI: the "3/12" label of the board: cells that hold a unit out of the usable
// ones (blocked cells left out by default), shown only in the shop phase.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Label;
class UnitPlacer;

class UnitBoardCountTextUI : public Component {
 public:
  Ref<UnitPlacer> unitPlacer;
  Ref<Label> tmpText;
  bool excludeBlockedSlotsFromTotal = true;
  std::string textFormat = "{0}/{1}";
  bool showOnlyInShopPhase = true;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { ApplyVisibility(); }

 private:
  UnitPlacer* Board();
  void ApplyVisibility();
};

}  // namespace keg
