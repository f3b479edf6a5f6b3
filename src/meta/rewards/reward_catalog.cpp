#include "meta/rewards/reward_catalog.h"

#include "run/slot_machine_flow.h"

namespace keg {

std::shared_ptr<const UnitDatabase> ResolveUnitCatalog(const std::shared_ptr<const UnitDatabase>& own) {
  if (own) return own;
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get(); flow && flow->unitDatabase) return flow->unitDatabase;
  return UnitDatabase::Loaded();
}

}  // namespace keg
