/*
 * Rebuilds the definition synergies from the units now standing in the board's slots. A
 * recalculation takes a snapshot of the placed units, tests the database's synergies against it
 * and gathers the bonuses per unit before it writes anything to the stats. The list of active
 * synergies is shared with the icon panel, which is redrawn last so that it reads the finished
 * list. The board's change step gets here through a free function that runs the type synergies
 * right afterwards.
 */
#include "board/synergy/synergy_manager.h"

#include <algorithm>

#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "board/synergy/synergy_panels.h"
#include "board/synergy/type_synergy_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// One placed unit during a single recalculation: its components, the facts that synergies are
// tested on, and the totals gathered for it.
struct RuntimeUnit {
  SceneObject* go = nullptr;
  Unit* unit = nullptr;
  HealerUnit* healer = nullptr;
  UnitStats* stats = nullptr;
  UnitSkillTrigger* skillTrigger = nullptr;
  SynergyUnit info;
  SynergyDefinition::Bonus sums;
  // Runs parallel to grantedFrom, where entry i is the id of the synergy that granted skill i
  // here, so both must be pushed together. The pointers lead into the synergy database.
  std::vector<const SynergyDefinition::GrantedSkill*> granted;
  std::vector<std::string> grantedFrom;
};

// An occupant without a Unit or HealerUnit, without UnitStats, or with a blank id is passed over:
// it neither counts towards a synergy nor gets a buff. A missing skill trigger is accepted, which
// is why later passes test for it.
std::vector<RuntimeUnit> CollectPlacedUnits(UnitPlacer& board, const UnitDatabase& database) {
  std::vector<RuntimeUnit> units;
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    BuildSlotUI* cell = slot.get();
    if (!cell) continue;
    cell->ForceValidate();
    SceneObject* occupant = cell->OccupiedUnit();
    if (!occupant) continue;
    RuntimeUnit r;
    r.go = occupant;
    r.unit = occupant->GetComponent<Unit>();
    r.healer = occupant->GetComponent<HealerUnit>();
    r.stats = occupant->GetComponent<UnitStats>();
    r.skillTrigger = occupant->GetComponent<UnitSkillTrigger>();
    // The buff pass uses stats without a check and relies on this line for it.
    if ((!r.unit && !r.healer) || !r.stats) continue;
    const std::string id = r.unit ? r.unit->unitId : r.healer->unitId;
    const std::string_view trimmed = Trim(id);
    if (trimmed.empty()) continue;
    r.info.unitId = std::string(trimmed);
    r.info.level = r.unit ? r.unit->level() : r.healer->level;
    r.info.def = database.GetById(r.info.unitId);
    units.push_back(std::move(r));
  }
  return units;
}

}  // namespace

void RecalculateBoardSynergies() {
  // Either system may be absent from the scene; the one that is there still runs.
  if (SynergyManager* definitions = SynergyManager::I.get()) definitions->RecalculateSynergies();
  if (TypeSynergyManager* types = TypeSynergyManager::I.get()) types->RecalculateTypeSynergies();
}

void SynergyManager::Awake() {
  // A second instance destroys itself and returns before connecting, so it adds no handler to the
  // board step.
  if (I && I.get() != this) {
    World::Current().Destroy(object());
    return;
  }
  I = Ref<SynergyManager>(this);
  // The handler runs both systems, not just this one. TypeSynergyManager's own handler stands back
  // while this instance exists.
  BoardChangeSteps::recalculateSynergies.Connect(*this, [] { RecalculateBoardSynergies(); });
}

void SynergyManager::OnDestroy() {
  // The test keeps a duplicate, destroyed in Awake, from clearing the instance in use.
  if (I.get() == this) I.Reset();
}

// The query is trimmed, the stored ids are compared as they are, and a blank query answers false.
bool SynergyManager::HasActiveSynergy(std::string_view synergyId) const {
  const std::string_view id = Trim(synergyId);
  if (id.empty()) return false;
  return std::any_of(_activeSynergies.begin(), _activeSynergies.end(),
                     [&](const SynergyDefinition* s) { return s->synergyId == id; });
}

void SynergyManager::RefreshUIOnly() {
  if (ActiveSynergyPanelUI* panel = activeSynergyPanelUI.get()) panel->RefreshUI();
}

float SynergyManager::LastSynergyAtkPct(const SceneObject& unit) const {
  for (const auto& [object, pct] : _lastAtkPct)
    if (object.get() == &unit) return pct;
  return 0;
}

void SynergyManager::RecalculateSynergies() {
  UnitPlacer* board = unitPlacer ? unitPlacer.get() : UnitPlacer::I.get();
  if (!board || !unitDatabase) {
    _activeSynergies.clear();
    RefreshUIOnly();
    return;
  }
  std::vector<RuntimeUnit> units = CollectPlacedUnits(*board, *unitDatabase);
  // The synergy buff is not cleared first: clearing clamps HP to the unbuffed maximum, and the
  // buff set below would not give it back.
  for (RuntimeUnit& r : units)
    if (r.skillTrigger) r.skillTrigger->ClearSynergySkills();
  _activeSynergies.clear();

  std::vector<SynergyUnit> infos;
  infos.reserve(units.size());
  for (const RuntimeUnit& r : units) infos.push_back(r.info);
  // Without a synergy database the passes below still run, with fresh sums, so the buffs of the
  // collected units are rewritten all the same.
  if (synergyDatabase) {
    for (const SynergyDefinition& synergy : synergyDatabase->synergies) {
      if (!synergy.IsValid() || !IsSynergyActive(synergy, infos)) continue;
      // The address of the database's own element is kept, so the list holds only as long as that
      // database lives and its vector is not changed.
      _activeSynergies.push_back(&synergy);
      for (RuntimeUnit& r : units) {
        if (!IsSynergyTarget(synergy, r.info)) continue;
        // Bonuses add up and do not multiply: two active synergies giving atkPct 0.10 and 0.20 to
        // one unit reach SetSynergyBuff as a single 0.30.
        r.sums.flatAtk += synergy.bonus.flatAtk;
        r.sums.atkPct += synergy.bonus.atkPct;
        r.sums.flatHp += synergy.bonus.flatHp;
        r.sums.hpPct += synergy.bonus.hpPct;
        r.sums.atkSpeedPct += synergy.bonus.atkSpeedPct;
        r.sums.healPct += synergy.bonus.healPct;
        for (const SynergyDefinition::GrantedSkill& skill : synergy.grantedSkills) {
          if (!skill.skillDef) continue;
          r.granted.push_back(&skill);
          r.grantedFrom.push_back(synergy.synergyId);
        }
      }
    }
  }

  // Every unit's buff, then every unit's skills, then the HP clamps: a granted team skill changes
  // the others' maxima.
  _lastAtkPct.clear();
  for (RuntimeUnit& r : units) {
    const SynergyDefinition::Bonus& s = r.sums;
    r.stats->SetSynergyBuff(s.flatAtk, s.atkPct, s.flatHp, s.hpPct, s.atkSpeedPct, s.healPct,
                            refillHpOnSynergyChanged);
    // A negative total is recorded as 0: parts of 0.20 and -0.35 send -0.15 to the stats but leave
    // 0 here.
    _lastAtkPct.emplace_back(Ref<SceneObject>(r.go), std::max(0.0f, s.atkPct));
  }
  for (RuntimeUnit& r : units) {
    if (!r.skillTrigger) continue;
    for (size_t i = 0; i < r.granted.size(); ++i)
      r.skillTrigger->AddSynergySkill(r.granted[i]->skillDef.get(), r.granted[i]->skillLevel,
                                      r.grantedFrom[i]);
  }
  for (RuntimeUnit& r : units) {
    // This can only lower HP: with a new maximum of 60, a unit at 80 drops to 60 and one at 50
    // stays at 50.
    if (r.unit) r.unit->SetHp(std::min(r.unit->hp(), r.unit->MaxHP()));
    if (r.healer) r.healer->hp = std::min(r.healer->hp, r.healer->MaxHP());
  }
  if (logActiveSynergies) {
    std::string names;
    for (const SynergyDefinition* s : _activeSynergies) names += (names.empty() ? "" : ", ") + s->synergyName;
    LogInfo("[Synergy] Active: " + names);
  }
  RefreshUIOnly();
}

}  // namespace keg
