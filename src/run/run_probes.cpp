/*
 * Turns a run into named readings for scripted play. The probes hold functions rather than values,
 * so a reading is worked out when its function is called. Several capture the controller by
 * reference, so they must not be read once it is gone.
 */
#include "run/run_probes.h"

#include "battle/enemies/enemy_registry.h"
#include "battle/run_controllers.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/scene/world.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

ProbeValue Number(int value) {
  return ProbeValue(static_cast<int64_t>(value));
}

}  // namespace

std::string DescribeBoard(UnitPlacer& board) {
  std::string text;
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    // Every cell adds at least one character, so non-empty text means a cell came before this one.
    if (!text.empty()) text += ',';
    BuildSlotUI* cell = slot.get();
    SceneObject* occupant = cell ? cell->OccupiedUnit() : nullptr;
    UnitPlacer::AnyUnit unit;
    // The obstacle test comes first, so a blocked cell reads "#" even with an occupant; an empty
    // slot reference reads "-". Three cells may give "a:2,#,-".
    if (cell && cell->isBlocked)
      text += '#';
    else if (!occupant)
      text += '-';
    else if (UnitPlacer::TryGetAnyUnit(occupant, unit))
      text += unit.UnitId() + ':' + std::to_string(unit.Level());
    else
      text += '?';
  }
  return text;
}

std::vector<ProbeHandle> PublishRunProbes(const RunController& run, std::function<int()> towerHp) {
  // Looks the board up at each read instead of holding it; without one, "units" reads 0 and
  // "board" an empty value.
  const auto board = [] { return UnitPlacer::I.get(); };
  std::vector<ProbeHandle> probes;
  probes.push_back(AddProbe("phase", [&run] { return ProbeValue(std::string(PhaseName(run.phase))); }));
  probes.push_back(AddProbe("wave", [&run] { return Number(run.wave); }));
  probes.push_back(AddProbe("hp", [towerHp = std::move(towerHp)] { return Number(towerHp()); }));
  probes.push_back(AddProbe("points", [&run] { return Number(run.points); }));
  probes.push_back(AddProbe("units", [board] { return Number(board() ? board()->PlacedUnitCount() : 0); }));
  probes.push_back(AddProbe("enemies", [] { return Number(EnemyRegistry::AliveCount()); }));
  // The game's speed: a choice or a pause freezes it, the speed toggle doubles it.
  probes.push_back(AddProbe("timeScale", [] { return ProbeValue(static_cast<double>(Time().timeScale)); }));
  probes.push_back(
      AddProbe("board", [board] { return board() ? ProbeValue(DescribeBoard(*board())) : ProbeValue(); }));
  return probes;
}

}  // namespace keg
