// UnitUpgradeService: one level-up of an owned unit, paid in its shards and gold by the level-up
// cost table. Every check comes before anything is spent, and a step that fails after a spend
// gives back what it took, so a failed upgrade never costs the player anything. Units in play are
// re-levelled at once. It lives as long as the app.
//
//   std::string fail;
//   if (!UnitUpgradeService::I->TryUpgrade("archer", fail)) ShowUpgradeFailText(fail);
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace keg {

class UnitUpgradeService : public Component {
 public:
  static inline Ref<UnitUpgradeService> I;

  // `fail` is "" on success, else the reason to show.
  bool TryUpgrade(std::string_view unitId, std::string& fail);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace keg
