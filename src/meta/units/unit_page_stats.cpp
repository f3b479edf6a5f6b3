// The unit page's stat texts: the figures at the unit's upgrade level and at the next one, worked
// out by a throwaway stat component that belongs to no board or run.
#include <algorithm>

#include "account/save_manager.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "engine/core/format.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "meta/units/unit_page_unit_panel_ui.h"

namespace keg {
namespace {

// The gain small above the value: {0} the gain, {1} the value.
constexpr std::string_view kAttackGainFormat = "<size=70%><color=#E7F7B8>(+{0})</color></size>\n{1}";
constexpr std::string_view kHealGainFormat = "<size=70%><color=#8EF7B8>(+{0})</color></size>\n{1}";
// Up to two decimals, then the unit for seconds: "1초", "0.85초".
constexpr std::string_view kAttackSpeedFormat = "0.##초";
// The heal figure the lobby shows rises this much with each fusion level.
constexpr float kHealMultPerLevel = 0.3f;

void Put(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}

int StoredLevel(const std::string& unitId) {
  if (!SaveManager::I) return 1;
  for (const OwnedUnitState& state : SaveManager::I->GetOwnedUnitStates())
    if (state.id == unitId) return state.level;
  return 1;
}

struct Figures {
  int damage = 0;
  int maxHp = 0;
};

Figures At(UnitStats& stats, int upgradeLevel) {
  stats.SetUpgradeLevelPreview(upgradeLevel);
  return {stats.Damage(), stats.MaxHP()};
}

// The value with its gain by `gainFormat`; the plain value when there is no gain.
std::string StatWithGain(int current, int next, std::string_view gainFormat) {
  if (next - current <= 0) return std::to_string(current);
  return Format(gainFormat, next - current, current);
}

}  // namespace

void UnitPageUnitPanelUI::ApplyStats(const UnitDef* def) {
  if (!def) return;
  const bool support = def->role == UnitRole::Support;
  if (SceneObject* heal = healPanelRoot.get()) heal->SetActive(support);
  if (SceneObject* attack = attackPanelRoot.get()) attack->SetActive(true);

  const int level = StoredLevel(def->id);
  const int maxLevel = SaveManager::I ? SaveManager::I->GetMaxOwnedUnitLevel() : 1;
  const bool atMax = level >= maxLevel;

  // Built asleep and dropped at once: a woken stat component would look for a run to join.
  SceneObject* temp = SceneObject::Create("temp_stats");
  temp->SetActive(false);
  UnitStats& stats = temp->AddComponent<UnitStats>();
  stats.unitDatabase = unitDatabase;
  stats.unitIdOverride = def->id;
  const Figures now = At(stats, level);
  const Figures next = atMax ? now : At(stats, level + 1);
  Put(atkText, StatWithGain(now.damage, next.damage, kAttackGainFormat));
  Put(hpText, StatWithGain(now.maxHp, next.maxHp, kAttackGainFormat));
  Put(atkSpeedText, FormatFloat(def->baseAttackSpeed, kAttackSpeedFormat));
  float speed = 0;
  Put(moveSpeedText, TryGetMoveSpeed(def, speed) ? Format("{0:0.##}", speed) : "-");
  if (support) {
    stats.SetUpgradeLevelPreview(level);
    const int heal = stats.HealAmount(kHealMultPerLevel);
    stats.SetUpgradeLevelPreview(level + 1);
    const int nextHeal = atMax ? heal : stats.HealAmount(kHealMultPerLevel);
    Put(healText, StatWithGain(heal, nextHeal, kHealGainFormat));
  } else {
    Put(healText, "-");
  }
  World::Current().DestroyImmediate(*temp);
}

bool UnitPageUnitPanelUI::TryGetMoveSpeed(const UnitDef* def, float& speed) const {
  speed = 0;
  const Template* prefab = def ? TemplateLibrary::Find(def->prefab) : nullptr;
  if (!prefab) return false;
  const SceneObject& prototype = prefab->prototype();
  if (const Unit* unit = prototype.GetComponentInChildren<Unit>(true)) {
    speed = std::max(0.0f, unit->settings.move.moveSpeed);
    return true;
  }
  if (const HealerUnit* healer = prototype.GetComponentInChildren<HealerUnit>(true)) {
    speed = std::max(0.0f, healer->moveSpeed);
    return true;
  }
  return false;
}

}  // namespace keg
