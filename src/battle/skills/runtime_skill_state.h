// RuntimeSkillState: one skill of one unit at run time, owned by that unit's UnitSkillTrigger.
//
// Three kinds share the record: own states (from the unit's skill list, or added by a kill-reward
// unlock), synergy states (granted by a definition synergy) and external states (held by one or
// more source keys, such as "TypeSynergyRule:2"). An external state lives while a key holds it.
//
// A skill without the kill-reward requirement is always unlocked; `unlocked` counts only for those
// that have it. A stored level of 0 or less stands for the skill's start level.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace keg {

struct UnitSkillDef;

struct RuntimeSkillState {
  // Definitions come from the skill database, which outlives every scene.
  const UnitSkillDef* def = nullptr;
  bool unlocked = false;
  int skillLevel = 0;
  bool isSynergySkill = false;
  bool isExternal = false;
  std::string sourceSynergyId;
  std::set<std::string, std::less<>> externalSourceKeys;
  // The emergency heal of this state has fired and is not re-armed.
  bool emergencyHealConsumed = false;

  // An external state is unlocked and takes the key when it is not blank; any other state is
  // unlocked unless its skill needs a kill reward.
  static RuntimeSkillState Make(const UnitSkillDef* def, bool isExternal = false,
                                std::string_view externalSourceKey = {});

  bool IsUnlocked() const;
  int CurrentSkillLevel() const;
  bool CanLevelUp() const;
  // Unlocks at the start level, or raises an unlocked skill by one level up to its maximum.
  void UnlockOrLevelUp();
  void ResetRuntimeActivation() { emergencyHealConsumed = false; }

  bool HasExternalSource(std::string_view key) const;
  bool HasExternalSourcePrefix(std::string_view prefix) const;
  void AddExternalSource(std::string_view key);
  // Both return whether no key is left; false for a state that is not external or a blank key.
  bool RemoveExternalSource(std::string_view key);
  bool RemoveExternalSourcesByPrefix(std::string_view prefix);
};

}  // namespace keg
