// UnitCountBuffSystem: how full the board is, in tiers. Reaching 5, 10, 15 and 20 occupied cells
// opens tiers 1 to 4, each lighting its icon. The tiers' damage and HP multipliers are worked out
// and announced, but no unit takes them: the icons are all a player sees of it.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Image;

class UnitCountBuffSystem : public Component {
 public:
  enum class StackMode { HighestOnly = 0, CumulativeMultiply = 1 };

  std::array<int, 4> thresholds{5, 10, 15, 20};
  std::array<float, 4> damageMultPerTier{1.1f, 1.2f, 1.3f, 1.4f};
  std::array<float, 4> hpMultPerTier{1, 1, 1, 1};
  StackMode stackMode = StackMode::HighestOnly;
  std::array<Ref<Image>, 4> tierIcons;
  std::array<std::string, 4> tierSprites;  // sprite names; empty leaves the icon's picture
  bool hideLockedIcons = true;
  bool enableGrayWhenLocked = false;
  bool autoRefresh = true;
  float refreshInterval = 0.2f;  // game seconds

  // count, damage multiplier, HP multiplier
  Signal<int, float, float> OnBuffChanged;

  int PlacedUnitCount() const { return _placedUnitCount; }
  int ActiveTierCount() const { return _activeTierCount; }
  float AppliedDamageMult() const { return _appliedDamageMult; }
  float AppliedHpMult() const { return _appliedHpMult; }
  void RefreshNow() { Refresh(true); }

  // The tiers a count reaches, and a multiplier row's result for them.
  static int TiersFor(int count, const std::array<int, 4>& thresholds);
  static float MultFor(const std::array<float, 4>& row, int tiers, StackMode mode);

 protected:
  void Awake() override { Refresh(true); }
  void Update() override;

 private:
  void Refresh(bool force);
  void UpdateIcons();

  int _placedUnitCount = 0;
  int _activeTierCount = 0;
  float _appliedDamageMult = 1;
  float _appliedHpMult = 1;
  float _t = 0;
};

}  // namespace keg
