// UpgradePo: the in-run attack upgrade panel. Each of its grades sells attack levels for one unit
// rarity with run points, at costBase + level x costStep; a level's bonus is its entry in
// atkPctTable (level 10: +160%). The unit stats read the bonus through GetGradeAtkPct.
//
// The levels live as long as the component: a restart in place keeps them, a scene load does not.
// Its buttons and texts show only in the shop.
#pragma once

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_controllers.h"
#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Button;
class Label;

class UpgradePo : public Component {
 public:
  struct GradeUpgrade {
    UnitRare rarity = UnitRare::normal;
    Ref<Button> button;
    Ref<Label> costText, levelText;
    int maxLevel = 10;
    int costBase = 5;
    int costStep = 5;
    std::vector<float> atkPctTable{0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.45f, 0.65f, 0.9f, 1.2f, 1.6f};
    int level = 0;

    // The next level's price; 0 or less at the top level or with no price.
    int Cost() const { return costBase + level * costStep; }
    bool CanRise() const { return level < maxLevel && Cost() > 0; }
    // The attack bonus (a fraction, at least 0) at a level, clamped into the table; 0 without one.
    float AtkPctAt(int atLevel) const;
  };

  static inline Ref<UpgradePo> I;

  GradeUpgrade normal{UnitRare::normal}, rare{UnitRare::rare}, hero{UnitRare::hero}, legend{UnitRare::legend};
  std::string costFormat = "COST: {0}";
  std::string levelFormat = "LV: {0}";
  std::string maxText = "MAX";
  Signal<> onNotEnoughPoint;

  // The attack bonus (a fraction, at least 0) of the first grade serving that rarity.
  virtual float GetGradeAtkPct(UnitRare rarity) const;
  // The first grade serving that rarity, or null.
  const GradeUpgrade* FindGrade(UnitRare rarity) const;
  GradeUpgrade* FindGrade(UnitRare rarity) {
    return const_cast<GradeUpgrade*>(static_cast<const UpgradePo*>(this)->FindGrade(rarity));
  }
  void RefreshAll();
  void ForceRefresh();
  // A grade's button: buys one level in the shop.
  void TryBuy(GradeUpgrade& grade);

 protected:
  void Awake() override;
  void OnEnable() override { ForceRefresh(); }
  void Update() override;

 private:
  void BindAll();
  void Refresh(GradeUpgrade& grade, bool shop, int points);
  std::array<GradeUpgrade*, 4> Grades() { return {&normal, &rare, &hero, &legend}; }

  std::optional<GamePhase> _prevPhase;  // none before the first refresh
  int _prevPoints = INT_MIN;
};

}  // namespace keg
