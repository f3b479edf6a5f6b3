/*
 * Scores the unit types on the board and grants the skills of the rules whose threshold is met. A
 * recalculation collects the placed units, strips what earlier runs granted, judges the enabled
 * rules in list order and records each outcome as a state. The states are then sorted and the
 * modal is redrawn from them. Grants carry a source key with a common prefix, and that prefix is
 * how the next run finds them again.
 */
#include "board/synergy/type_synergy_manager.h"

#include <algorithm>

#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "board/synergy/synergy_manager.h"
#include "board/synergy/type_synergy_modal.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

struct Collected {
  UnitSkillTrigger* trigger = nullptr;
  const UnitDef* def = nullptr;
};

bool Blank(const std::string& text) {
  return Trim(text).empty();
}

// A unit needs both a known definition and a skill trigger, on itself or on a child, to be listed.
// One that lacks either gets no skill and adds no points to the manager's own count.
std::vector<Collected> CollectUnits(UnitPlacer& board, const UnitDatabase& database) {
  std::vector<Collected> units;
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    BuildSlotUI* cell = slot.get();
    if (!cell || !cell->IsOccupied()) continue;
    SceneObject* occupant = cell->OccupiedUnit();
    std::string id;
    if (Unit* unit = occupant->GetComponent<Unit>()) {
      id = unit->unitId;
    } else if (HealerUnit* healer = occupant->GetComponent<HealerUnit>()) {
      id = healer->unitId;
    }
    // Also drops an occupant that is neither a Unit nor a HealerUnit, since its id is still empty
    // here.
    if (Blank(id)) continue;
    const UnitDef* def = database.GetById(Trim(id));
    UnitSkillTrigger* trigger = occupant->GetComponent<UnitSkillTrigger>();
    if (!trigger) trigger = occupant->GetComponentInChildren<UnitSkillTrigger>(true);
    if (def && trigger) units.push_back({trigger, def});
  }
  return units;
}

}  // namespace

std::string TypeSynergyManager::GetTypeDisplayName(UnitType type) {
  switch (type) {
    case UnitType::Single:
      return "단일";
    case UnitType::Explosion:
      return "폭발";
    case UnitType::Survival:
      return "생존";
    case UnitType::Economy:
      return "경제";
  }
  // Reached only by a value outside the named types, which is shown as its number.
  return std::to_string(static_cast<int>(type));
}

// The text before the number has to stay equal to kRuleKeyPrefix; otherwise
// RecalculateTypeSynergies no longer finds the skills it must remove.
std::string TypeSynergyManager::GetRuleSourceKey(int ruleIndex) {
  return Format("TypeSynergyRule:{0}", ruleIndex);
}

int TypeSynergyManager::GetFallbackRareScore(UnitRare rarity) {
  switch (rarity) {
    case UnitRare::normal:
      return 1;
    case UnitRare::rare:
      return 2;
    case UnitRare::hero:
      return 3;
    case UnitRare::legend:
      return 0;
  }
  return 0;
}

void TypeSynergyManager::Awake() {
  if (I && I.get() != this) {
    World::Current().Destroy(object());
    return;
  }
  I = Ref<TypeSynergyManager>(this);
  // Without definition synergies this one answers the board's synergy step alone.
  BoardChangeSteps::recalculateSynergies.Connect(*this, [this] {
    // Tested at each board change and not once at connection, so it does not matter which of the
    // two managers wakes first.
    if (!SynergyManager::I) RecalculateTypeSynergies();
  });
}

void TypeSynergyManager::OnDestroy() {
  if (I.get() == this) I.Reset();
}

// Finds the lowest enabled threshold strictly above the score, or 0 when none is left. With tiers
// 3, 6 and 9, a score of 3 gives 6 and a score of 9 gives 0. The rules may be in any order.
int TypeSynergyManager::GetNextRequiredScore(UnitType type, int currentScore) const {
  int next = 0;
  const int score = std::max(0, currentScore);
  for (const Rule& rule : rules) {
    if (!rule.enabled || rule.type != type) continue;
    // A threshold below 1 counts as 1, here as in the recalculation, which leaves 0 free to mean
    // that there is no further tier.
    const int required = std::max(1, rule.requiredScore);
    if (required > score && (next == 0 || required < next)) next = required;
  }
  return next;
}

int TypeSynergyManager::GetTopRequiredScore(UnitType type) const {
  int top = 0;
  for (const Rule& rule : rules)
    if (rule.enabled && rule.type == type) top = std::max(top, std::max(1, rule.requiredScore));
  return top;
}

// The override wins, then the skill's own title at its start level; a rule without a skill is
// named after its type.
std::string TypeSynergyManager::GetRuleTitle(const Rule* rule) const {
  if (!rule) return "";
  if (!Blank(rule->titleOverride)) return rule->titleOverride;
  if (!rule->skillDef) return GetTypeDisplayName(rule->type) + " 타입";
  return rule->skillDef->GetDisplayTitle(rule->skillDef->GetStartSkillLevel(), true);
}

std::string TypeSynergyManager::GetRuleDescription(const Rule* rule) const {
  if (!rule) return "";
  if (!Blank(rule->descriptionOverride)) return rule->descriptionOverride;
  if (!rule->skillDef) return "";
  return rule->skillDef->GetRewardDescription(rule->skillDef->GetStartSkillLevel());
}

void TypeSynergyManager::RecalculateTypeSynergies() {
  UnitPlacer* board = unitPlacer ? unitPlacer.get() : UnitPlacer::I.get();
  // The states point into rules, so that vector must not be resized or reordered while they are in
  // use.
  _states.clear();
  if (!board || !unitDatabase) {
    // Redrawn on this path too, so that the modal does not keep entries of the states just
    // cleared.
    if (typeSynergyModalUI) typeSynergyModalUI->RefreshUI();
    return;
  }
  const std::vector<Collected> units = CollectUnits(*board, *unitDatabase);
  // All units are stripped before the first grant; otherwise a tier that is no longer reached
  // would leave its skill behind. Skills under other keys are not asked for.
  for (const Collected& unit : units) unit.trigger->RemoveExternalSkillsBySourcePrefix(kRuleKeyPrefix);

  const auto scoreOf = [&](UnitType type) {
    // A HUD score is used even when it is 0; only nullopt or an unset source leads to the count.
    // There, two rares and a hero of the type make 2 + 2 + 3 = 7.
    if (const std::optional<int> hud = hudScoreSource ? hudScoreSource(type) : std::nullopt)
      return std::max(0, *hud);
    int score = 0;
    for (const Collected& unit : units)
      if (unit.def->type == type) score += GetFallbackRareScore(unit.def->su);
    return score;
  };
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& rule = rules[i];
    if (!rule.enabled) continue;
    RuntimeState state{&rule, rule.type, scoreOf(rule.type), std::max(1, rule.requiredScore), false};
    state.isActive = state.currentScore >= state.requiredScore;
    _states.push_back(state);
    // The state is already recorded at this point, so a reached rule without a skill still shows
    // as active and merely grants nothing.
    if (!state.isActive || !rule.skillDef) continue;
    // The index counts disabled rules as well, so the key names the rule's place in the list.
    const std::string key = GetRuleSourceKey(static_cast<int>(i));
    for (const Collected& unit : units) {
      const bool target = rule.targetMode == TargetMode::AllPlacedUnits ||
                          (rule.targetMode == TargetMode::MatchingTypeUnits && unit.def->type == rule.type);
      if (target) unit.trigger->AddExternalSkill(rule.skillDef.get(), key);
    }
  }
  // Groups the states by type with rising thresholds, and equal ones keep their list order. Source
  // keys are unaffected, as they were made from the index in rules.
  std::stable_sort(_states.begin(), _states.end(), [](const RuntimeState& a, const RuntimeState& b) {
    if (a.type != b.type) return a.type < b.type;
    return a.requiredScore < b.requiredScore;
  });
  if (typeSynergyModalUI) typeSynergyModalUI->RefreshUI();
}

}  // namespace keg
