/*
 * Counts the occupied board cells, turns the count into tiers and the tiers into damage and HP
 * multipliers. Update polls on game time through Refresh, which stores the results, redraws the
 * icons and emits OnBuffChanged only if something changed; Awake and RefreshNow force it.
 */
#include "run/board_widgets/unit_count_buff_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

namespace keg {
namespace {

// Floor that keeps a multiplier above zero even when a row holds 0 or a negative number.
constexpr float kMinMult = 0.01f;
constexpr Color kLockedTint{1, 1, 1, 0.25f};

// Relative tolerance of a millionth of the larger value. The tiny absolute floor lets two zeros
// compare equal, which the strict < would otherwise refuse.
bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

int OccupiedCells() {
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board) return 0;
  int count = 0;
  for (const Ref<BuildSlotUI>& slot : board->slots)
    if (slot && slot->IsOccupied()) ++count;
  return count;
}

}  // namespace

// Counts the thresholds reached, so they should ascend for tier n to mean the first n. A count of
// 12 against 5, 10, 15, 20 gives 2.
int UnitCountBuffSystem::TiersFor(int count, const std::array<int, 4>& thresholds) {
  return static_cast<int>(
      std::count_if(thresholds.begin(), thresholds.end(), [count](int t) { return count >= t; }));
}

float UnitCountBuffSystem::MultFor(const std::array<float, 4>& row, int tiers, StackMode mode) {
  if (tiers < 1) return 1;
  if (mode == StackMode::HighestOnly) return std::max(row[static_cast<size_t>(tiers - 1)], kMinMult);
  float product = 1;
  for (int i = 0; i < tiers; ++i) product *= std::max(row[static_cast<size_t>(i)], kMinMult);
  return std::max(product, kMinMult);
}

void UnitCountBuffSystem::Update() {
  if (!autoRefresh) return;
  _t += Time().deltaTime;
  if (_t < refreshInterval) return;
  _t = 0;
  Refresh(false);
}

void UnitCountBuffSystem::Refresh(bool force) {
  const int count = OccupiedCells();
  const int tiers = TiersFor(count, thresholds);
  const float damage = MultFor(damageMultPerTier, tiers, stackMode);
  const float hp = MultFor(hpMultPerTier, tiers, stackMode);
  if (!force && count == _placedUnitCount && tiers == _activeTierCount &&
      Approximately(damage, _appliedDamageMult) && Approximately(hp, _appliedHpMult))
    return;
  // Stored before the icons and the signal: UpdateIcons reads the tier count, and listeners may
  // read the getters.
  _placedUnitCount = count;
  _activeTierCount = tiers;
  _appliedDamageMult = damage;
  _appliedHpMult = hp;
  UpdateIcons();
  OnBuffChanged.Emit(count, damage, hp);
}

void UnitCountBuffSystem::UpdateIcons() {
  for (size_t i = 0; i < tierIcons.size(); ++i) {
    Image* icon = tierIcons[i].get();
    if (!icon) continue;
    if (!tierSprites[i].empty()) icon->SetSprite(tierSprites[i]);
    const bool unlocked = static_cast<int>(i) < _activeTierCount;
    if (hideLockedIcons) {
      if (icon->object().activeSelf() != unlocked) icon->object().SetActive(unlocked);
      continue;
    }
    // Brings back an icon that was switched off while hideLockedIcons was set.
    if (!icon->object().activeSelf()) icon->object().SetActive(true);
    icon->color = enableGrayWhenLocked && !unlocked ? kLockedTint : Color::White();
  }
}

}  // namespace keg
