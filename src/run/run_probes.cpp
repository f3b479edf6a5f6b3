#include "run/run_probes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_stats.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

ProbeValue Number(int value) {
  return ProbeValue(static_cast<int64_t>(value));
}

// The units standing on the board's cells, fallen ones included; totems count as units.
std::vector<Unit*> BoardUnits() {
  std::vector<Unit*> units;
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board) return units;
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    BuildSlotUI* cell = slot.get();
    SceneObject* occupant = cell ? cell->OccupiedUnit() : nullptr;
    if (Unit* unit = occupant ? occupant->GetComponent<Unit>() : nullptr) units.push_back(unit);
  }
  return units;
}

bool Fallen(const Unit& unit) {
  return unit.IsDead() || unit.hp() <= 0;
}

ProbeValue LowestHpShare() {
  std::optional<double> lowest;
  for (const Unit* unit : BoardUnits()) {
    // To a thousandth, so that the state reads plainly.
    const double share = Fallen(*unit) ? 0.0 : std::round(static_cast<double>(unit->HpRatio()) * 1000) / 1000;
    lowest = std::min(lowest.value_or(share), share);
  }
  return lowest ? ProbeValue(*lowest) : ProbeValue();
}

ProbeValue FallenCount() {
  const std::vector<Unit*> units = BoardUnits();
  return Number(
      static_cast<int>(std::count_if(units.begin(), units.end(), [](Unit* u) { return Fallen(*u); })));
}

ProbeValue HpRegained() {
  int total = 0;
  for (const Unit* unit : BoardUnits())
    if (const UnitStats* stats = unit->stats.get()) total += stats->hpRegained;
  return Number(total);
}

std::optional<UnitRole> RoleOf(const Unit& unit) {
  const UnitDef* def = unit.unitDef;
  if (!def)
    if (std::shared_ptr<const UnitDatabase> catalogue = UnitDatabase::Loaded())
      def = catalogue->GetById(unit.unitId);
  return def ? std::optional<UnitRole>(def->role) : std::nullopt;
}

// Living enemies slowed at this moment.
ProbeValue SlowedCount() {
  const double now = World::Current().clock().time;
  int count = 0;
  for (const Ref<Enemy>& ref : EnemyRegistry::Alive())
    if (const Enemy* enemy = ref.get(); enemy && enemy->currentSlowPercent > 0 && enemy->slowEndTime > now)
      ++count;
  return Number(count);
}

// Living enemies whose chosen target is a unit of that role.
ProbeValue Chasing(UnitRole role) {
  int count = 0;
  for (const Ref<Enemy>& ref : EnemyRegistry::Alive()) {
    const Enemy* enemy = ref.get();
    const Unit* target = enemy ? enemy->targetAny.get() : nullptr;
    if (target && RoleOf(*target) == role) ++count;
  }
  return Number(count);
}

}  // namespace

std::string DescribeBoard(UnitPlacer& board) {
  std::string text;
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    if (!text.empty()) text += ',';
    BuildSlotUI* cell = slot.get();
    SceneObject* occupant = cell ? cell->OccupiedUnit() : nullptr;
    UnitPlacer::AnyUnit unit;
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
  probes.push_back(AddProbe("lowestHp", LowestHpShare));
  probes.push_back(AddProbe("fallen", FallenCount));
  probes.push_back(AddProbe("regained", HpRegained));
  probes.push_back(AddProbe("slowed", SlowedCount));
  for (UnitRole role : {UnitRole::Tank, UnitRole::Melee, UnitRole::Ranged, UnitRole::Support})
    probes.push_back(AddProbe(Format("chasing{0}", role), [role] { return Chasing(role); }));
  return probes;
}

}  // namespace keg
