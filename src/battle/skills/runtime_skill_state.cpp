/*
 * Keeps one skill's unlock flag, level and source keys consistent as it is granted, levelled and
 * released. Make sets the starting values, and the level queries go through IsUnlocked and the
 * definition's own limits rather than trusting the stored fields. Source keys are changed only on
 * external states, and the removers tell the caller when the last key is gone; they do not lock
 * the state themselves.
 */
#include "battle/skills/runtime_skill_state.h"

#include <algorithm>

#include "battle/skills/unit_skill_def.h"
#include "engine/core/text.h"

namespace keg {
RuntimeSkillState RuntimeSkillState::Make(const UnitSkillDef* def, bool isExternal,
                                          std::string_view externalSourceKey) {
  RuntimeSkillState state;
  state.def = def;
  state.isExternal = isExternal;
  if (isExternal) {
    state.unlocked = true;
    if (!IsBlank(externalSourceKey)) state.externalSourceKeys.emplace(externalSourceKey);
  } else {
    state.unlocked = def && !def->requireKillRewardUnlock;
  }
  // A skill without levels sits at 1 even while locked; one with levels stores 0 until it is
  // unlocked.
  if (!def || !def->useSkillLevel)
    state.skillLevel = 1;
  else
    state.skillLevel = state.unlocked ? def->GetStartSkillLevel() : 0;
  return state;
}

bool RuntimeSkillState::IsUnlocked() const {
  return def && (!def->requireKillRewardUnlock || unlocked);
}

int RuntimeSkillState::CurrentSkillLevel() const {
  if (!def || !def->useSkillLevel) return 1;
  if (!IsUnlocked()) return 0;
  return def->ClampSkillLevel(skillLevel <= 0 ? def->GetStartSkillLevel() : skillLevel);
}

bool RuntimeSkillState::CanLevelUp() const {
  return def && def->useSkillLevel && IsUnlocked() && def->CanLevelUp(CurrentSkillLevel());
}

void RuntimeSkillState::UnlockOrLevelUp() {
  if (!def) return;
  if (!def->useSkillLevel) {
    unlocked = true;
    skillLevel = 1;
  } else if (IsUnlocked()) {
    // Starts from the clamped current level, so a stored 0 counts as the start level. At a maximum
    // of 5, level 5 gives min(6, 5) = 5.
    skillLevel = std::min(CurrentSkillLevel() + 1, def->GetMaxSkillLevel());
  } else {
    unlocked = true;
    skillLevel = def->GetStartSkillLevel();
  }
}

bool RuntimeSkillState::HasExternalSource(std::string_view key) const {
  return !IsBlank(key) && externalSourceKeys.contains(key);
}

bool RuntimeSkillState::HasExternalSourcePrefix(std::string_view prefix) const {
  // An empty prefix would match every key.
  if (IsBlank(prefix)) return false;
  return std::any_of(externalSourceKeys.begin(), externalSourceKeys.end(),
                     [&](const std::string& key) { return !IsBlank(key) && key.starts_with(prefix); });
}

void RuntimeSkillState::AddExternalSource(std::string_view key) {
  if (!isExternal || IsBlank(key)) return;
  // The keys form a set: adding one twice still takes a single removal.
  externalSourceKeys.emplace(key);
  unlocked = true;
}

bool RuntimeSkillState::RemoveExternalSource(std::string_view key) {
  if (!isExternal || IsBlank(key)) return false;
  // Found first and then erased, since erasing by string_view directly needs C++23. An unknown key
  // changes nothing, and the result still tells whether the set is empty.
  if (auto it = externalSourceKeys.find(key); it != externalSourceKeys.end()) externalSourceKeys.erase(it);
  return externalSourceKeys.empty();
}

bool RuntimeSkillState::RemoveExternalSourcesByPrefix(std::string_view prefix) {
  // Here an already empty set returns false, unlike in RemoveExternalSource, so true means that
  // this call removed the last key.
  if (!isExternal || IsBlank(prefix) || externalSourceKeys.empty()) return false;
  std::erase_if(externalSourceKeys,
                [&](const std::string& key) { return !IsBlank(key) && key.starts_with(prefix); });
  return externalSourceKeys.empty();
}

}  // namespace keg
