// Where the lobby's reward views find the unit catalogue when none is set on them: the live run
// controller's, else the card shop controller's, else the one the app loaded.
#pragma once

#include <memory>

#include "battle/units/unit_def.h"

namespace keg {

// `own` when set; else the fallbacks above. May be null.
std::shared_ptr<const UnitDatabase> ResolveUnitCatalog(const std::shared_ptr<const UnitDatabase>& own);

}  // namespace keg
