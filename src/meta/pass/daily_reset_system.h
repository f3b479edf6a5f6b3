// DailyResetSystem: a once-per-day gate kept across scene loads, by the day stored in device
// storage ("DAILY_RESET_DATE", the local date without the passes' debug offset).
//
//   if (DailyResetSystem::I) DailyResetSystem::I->RunOncePerDay([] { ... });
//
// Without the save singleton, which holds the stored day, it never reports a new day.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class DailyResetSystem : public Component {
 public:
  static inline Ref<DailyResetSystem> I;

  bool log = true;

  static std::string TodayKey();
  bool IsNewDay() const;
  void MarkToday();
  // Runs onNewDay (when given) and marks today, once a day; true when it ran.
  bool RunOncePerDay(const std::function<void()>& onNewDay);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace keg
