/*
 * Compares the stored day key with today's and, when they differ, runs the caller's action and
 * stores today's key.
 */
#include "meta/pass/daily_reset_system.h"

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/app_lifetime.h"

namespace keg {

void DailyResetSystem::Awake() {
  KeepFirstInstance(I, *this);
}

void DailyResetSystem::OnDestroy() {
  if (I.get() == this) I.Reset();
}

std::string DailyResetSystem::TodayKey() {
  return GameWallClock().Now().DayKey();
}

bool DailyResetSystem::IsNewDay() const {
  if (!SaveManager::I) return false;
  // Only equality is tested, so a clock set back to an earlier date also counts as a new day.
  return SaveManager::I->GetDailyResetDate() != TodayKey();
}

void DailyResetSystem::MarkToday() {
  if (!SaveManager::I) return;
  std::string today = TodayKey();
  SaveManager::I->SetDailyResetDate(today);
  if (log) LogInfo("[DailyResetSystem] MarkToday = " + today);
}

bool DailyResetSystem::RunOncePerDay(const std::function<void()>& onNewDay) {
  if (!IsNewDay()) return false;
  if (log) LogInfo("[DailyResetSystem] New day detected → running daily reset actions");
  // Marking follows the action: if it throws, the stored day stays unchanged.
  if (onNewDay) onNewDay();
  MarkToday();
  return true;
}

}  // namespace keg
