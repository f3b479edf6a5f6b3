// GoldUI: the currency counter. It keeps the save's gold and gems on two texts while it is
// enabled, and binds once more on the frame after the save first exists. Texts left unset are
// found among its children by name ("gold", "gem"), else by order. While the save holds no record
// the texts say the amounts are not known, rather than showing a 0 the player does not have.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Label;

class GoldUI : public Component {
 public:
  Ref<Label> goldText;
  Ref<Label> gemText;
  bool autoFindTextsIfNull = true;
  std::string goldNameKeyword = "gold";
  std::string gemNameKeyword = "gem";
  std::string unknownAmountText = "-";

  // The first text whose object name holds the keyword, in any case; null for an empty keyword.
  static Label* FindByNameKeyword(const std::vector<Label*>& texts, std::string_view keyword);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AutoFindTexts();
  void TryBind();
  void Unbind();
  void HandleGold(int value);
  void HandleGem(int value);
  void WarnTexts(std::string_view what) const;
  Routine CoWaitAndBind();

  RoutineHandle _co;
  bool _bound = false;
};

}  // namespace keg
