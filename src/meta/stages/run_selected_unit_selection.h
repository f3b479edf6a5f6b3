// The units picked before a run, kept for the whole app run. No part of the run reads them yet.
#pragma once

#include <vector>

#include "battle/units/unit_def.h"

namespace keg {

class RunSelectedUnitSelection {
 public:
  // Replaces the picks with the given units in order, skipping none and repeats.
  static void SetSelectedUnits(const std::vector<const UnitDef*>& units);
  static const std::vector<const UnitDef*>& SelectedUnits() { return Units(); }
  static void Clear() { Units().clear(); }
  static bool HasEnough(int requiredCount) { return static_cast<int>(Units().size()) >= requiredCount; }

 private:
  static std::vector<const UnitDef*>& Units();
};

}  // namespace keg
