// UnitCardClickOpenPanel: a card's root component that opens the unit page for its unit when the
// card's button is pressed. The collection grid sets the unit id on each card it makes.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Button;

class UnitCardClickOpenPanel : public Component {
 public:
  std::string unitId;
  Ref<Button> btn;  // the button on this object

  void SetUnitId(std::string id) { unitId = std::move(id); }
  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace keg
