/*
 * Returns the first catalogue found; a present controller without one is passed over and the
 * search goes on.
 */
#include "meta/rewards/reward_catalog.h"

#include "battle/run_controllers.h"

namespace keg {

std::shared_ptr<const UnitDatabase> ResolveUnitCatalog(const std::shared_ptr<const UnitDatabase>& own) {
  if (own) return own;
  for (const RunController* flow : RunControllers::Present())
    if (flow->unitDatabase) return flow->unitDatabase;
  return UnitDatabase::Loaded();
}

}  // namespace keg
