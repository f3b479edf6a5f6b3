/*
 * Decides whether a synergy is active and whom it reaches, and writes its requirements and bonus
 * as panel text. The functions keep no state: IsSynergyActive looks at the whole board,
 * IsSynergyTarget at one unit, and neither calls the other, so the caller combines them.
 */
#include "board/synergy/synergy_definition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace keg {
namespace {

// Rounds to the nearest whole percent; under the default rounding mode halves go to the even
// number, so 0.125 gives 12.
int Percent(float fraction) {
  return static_cast<int>(std::nearbyint(fraction * 100.0f));
}

}  // namespace

// Requirements are counted independently. Needing two of an id at level 2, units at levels 1, 2
// and 3 give a count of 2 and pass. An empty list or a blank id makes the synergy inactive.
bool IsSynergyActive(const SynergyDefinition& synergy, const std::vector<SynergyUnit>& units) {
  if (synergy.requirements.empty()) return false;
  for (const SynergyDefinition::Requirement& need : synergy.requirements) {
    const std::string_view id = Trim(need.unitId);
    if (id.empty()) return false;
    const int minLevel = std::max(1, need.minLevel);
    const auto count = std::count_if(units.begin(), units.end(), [&](const SynergyUnit& unit) {
      return unit.unitId == id && unit.level >= minLevel;
    });
    if (count < std::max(1, need.requiredCount)) return false;
  }
  return true;
}

bool IsSynergyTarget(const SynergyDefinition& synergy, const SynergyUnit& unit) {
  switch (synergy.targetMode) {
    case SynergyDefinition::TargetMode::AllPlacedUnits:
      return true;
    case SynergyDefinition::TargetMode::MatchingUnitIds:
      return std::any_of(synergy.targetUnitIds.begin(), synergy.targetUnitIds.end(),
                         [&](const std::string& id) {
                           const std::string_view trimmed = Trim(id);
                           return !trimmed.empty() && trimmed == unit.unitId;
                         });
    case SynergyDefinition::TargetMode::MatchingRoles:
      // A unit without a catalogue row has no role to compare and never matches.
      return unit.def && std::find(synergy.targetRoles.begin(), synergy.targetRoles.end(), unit.def->role) !=
                             synergy.targetRoles.end();
  }
  return false;
}

// Shows minimums raised to 1, the same values IsSynergyActive tests.
std::string SynergyRequirementText(const SynergyDefinition* synergy) {
  if (!synergy || synergy->requirements.empty()) return "-";
  std::string text;
  for (const SynergyDefinition::Requirement& need : synergy->requirements) {
    if (!text.empty()) text += "\n";
    text += Format("• {0} Lv{1} 이상 x{2}", need.unitId, std::max(1, need.minLevel),
                   std::max(1, need.requiredCount));
  }
  return text;
}

std::string SynergyBonusText(const SynergyDefinition* synergy) {
  if (!synergy) return "-";
  const SynergyDefinition::Bonus& b = synergy->bonus;
  std::string text;
  // Adds the line break before an entry, so skipped zero bonuses leave no blank lines.
  const auto line = [&text](bool present, const std::string& entry) {
    if (!present) return;
    if (!text.empty()) text += "\n";
    text += entry;
  };
  line(b.flatAtk != 0, Format("• 공격력 +{0}", b.flatAtk));
  line(b.atkPct != 0, Format("• 공격력 +{0}%", Percent(b.atkPct)));
  line(b.flatHp != 0, Format("• 체력 +{0}", b.flatHp));
  line(b.hpPct != 0, Format("• 체력 +{0}%", Percent(b.hpPct)));
  line(b.atkSpeedPct != 0, Format("• 공격속도 +{0}%", Percent(b.atkSpeedPct)));
  line(b.flatHeal != 0, Format("• 힐량 +{0}", b.flatHeal));
  line(b.healPct != 0, Format("• 힐량 +{0}%", Percent(b.healPct)));
  return text.empty() ? "-" : text;
}

}  // namespace keg
