/*
 * Holds one shared list of unit pointers in a function-local static, which writes and reads both
 * reach through Units().
 */
#include "meta/stages/run_selected_unit_selection.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace keg {

std::vector<const UnitDef*>& RunSelectedUnitSelection::Units() {
  static std::vector<const UnitDef*> units;
  return units;
}

void RunSelectedUnitSelection::SetSelectedUnits(const std::vector<const UnitDef*>& units) {
  std::vector<const UnitDef*>& held = Units();
  // Pass a list other than the one SelectedUnits() returns, since this empties it before units is
  // read.
  held.clear();
  for (const UnitDef* unit : units)
    if (unit && std::find(held.begin(), held.end(), unit) == held.end()) held.push_back(unit);
  LogInfo(Format("[RunSelectedUnitSelection] saved selected units = {0}", held.size()));
}

}  // namespace keg
