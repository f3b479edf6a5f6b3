// UnitStats: the live numbers of one battle unit, from its catalogue row.
//
// It holds the fusion level (1..3, legends stay at 1) and the current HP, and computes max HP and
// damage from the catalogue base values, the unit's upgrade level in the save, the fusion level,
// the in-run grade upgrade for its rarity, the level-3 passive, the buff channels below and the
// attack bonuses its skills report. Stats are floats, products are formed in the stated order and
// every stat is rounded half to even and then raised to at least 1.
//
//   Fusion level        1      2             3
//   cumulative (default) B     1.5 x B       (1.5 + 2) x B
//   stepwise  HP        B      B x 1.9       B x 1.9 x 1.9
//   stepwise  attack    B      B x 2 - 10    (B x 2 - 10) x 2 - 10
//   upgrade level L multiplies the base by 1.1^(L - 1); a healer's attack never rises with it.
//
//   MaxHP  = (1 + next-wave HP % + passive HP % + synergy HP %)
//            x max(1, fusion HP + run bonus HP + aura HP + synergy HP)
//   Damage = (aura multiplier x max(1, fusion attack + synergy attack))
//            x (1 + grade % + next-wave % + passive % + synergy % + the four skill bonuses)
//   Each percentage counts only when positive.
//
// Buff channels, each written by its owner; every setter stores values of 0 or more:
//   aura         SetExternalBuff, one set of values per writer (the team auras, the spell totems),
//                combined: multipliers multiply, HP adds and heal rates add
//   grade        the component itself every frame, from UpgradePo
//   next wave    SetNextWavePercentBuff / ClearNextWavePercentBuff
//   run bonus    SetBonusMaxHpFlat
//   synergy      SetSynergyBuff / ClearSynergyBuff
//
// Events: OnHpChanged(hp, maxHp, level), then OnStatusChanged(hpRatio, level), after every change
// an operation makes; OnDied once HP reaches 0.
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class UnitSkillTrigger;

// Who writes an aura set. Each writer replaces only its own.
enum class AuraWriter { TeamAura = 0, Totem = 1 };

class UnitStats : public Component {
 public:
  // Settings; a unit template may change them.
  std::shared_ptr<const UnitDatabase> unitDatabase;  // bound when empty (the run's, else the loaded one)
  std::string unitIdOverride;                        // used instead of the owning unit's id (lobby preview)
  int level = 1;                                     // fusion level
  bool useCumulativeAddFusion = true;
  float hpLv2TotalMult = 1.5f;
  float hpLv3AddMultFromBase = 2;
  float atkLv2TotalMult = 1.5f;
  float atkLv3AddMultFromBase = 2;
  float evolveHpMul = 1.9f;
  float evolveAtkMul = 2;
  int evolveAtkMinus = 10;
  float upgradeStepPct = 0.1f;

  // Run-time state, read directly by other parts. Change HP only through the operations.
  int hp = 0;
  int hpRegained = 0;     // HP won back by heals and regeneration in this wave
  int upgradeLevel = 1;   // from the save; 1 when not owned
  int previewLevel = -1;  // 1 or more: replaces upgradeLevel in every formula
  bool lv3PassiveActive = false;
  float lv3DamageTakenMult = 1;
  float lv3AtkPct = 0;
  float lv3AtkSpeedPct = 0;
  float lv3HpPct = 0;
  float lv3HealPct = 0;

  // Buff channels. The aura fields hold the writers' combined values.
  float externalAtkMult = 1;
  int externalMaxHpAdd = 0;
  float externalHealPerSec = 0;
  float externalAtkPct = 0;
  float nextWaveAtkPct = 0;
  float nextWaveHpPct = 0;
  int bonusMaxHpFlat = 0;
  int synergyAtkFlat = 0;
  float synergyAtkPct = 0;
  int synergyHpFlat = 0;
  float synergyHpPct = 0;
  float synergyAtkSpeedPct = 0;  // stored; no battle computation reads it
  float synergyHealPct = 0;      // enters the heal preview only

  Signal<float, int> OnStatusChanged;
  Signal<int, int, int> OnHpChanged;
  Signal<> OnDied;

  int MaxHP() const;
  int Damage() const;
  float HpRatio() const;
  // Max HP without either aura writer's add, for auras that scale with it.
  int MaxHPWithoutAura() const;
  // Unit attack intervals are divided by this.
  float GetLv3AttackSpeedMult() const { return lv3PassiveActive ? 1 + lv3AtkSpeedPct : 1; }
  // The heal figure the lobby shows (it passes 0.3 per level).
  int HealAmount(float healMultPerLevel);
  int MaxFusionLevel() const;
  bool IsHealer() const;
  // The id the stats look up: the override, the owning unit's, or the one cached at wake.
  std::string UnitId() const;

  void TakeDamage(int dmg);
  // HP lost as it stands, without the damage-taken multiplier that hits go through; reaching 0
  // still kills. Ignored for amounts of 0 or less and for units already at 0.
  void LoseHp(int amount);
  void Heal(int amount);
  void SetHpFull();
  void SetLevel(int newLevel, bool fillHp);
  // The attack-speed multiplier does not enter the stats: the aura sets the actor's speed itself.
  void SetExternalBuff(AuraWriter writer, float atkMult, float speedMult, int maxHpAdd, float healPerSec);
  void SetNextWavePercentBuff(float atkPct, float hpPct, bool fillHpIfMaxChanged);
  void ClearNextWavePercentBuff(bool clampOnly);
  void SetBonusMaxHpFlat(int value, bool keepRatio);
  void SetSynergyBuff(int atkFlat, float atkPct, int hpFlat, float hpPct, float atkSpeedPct, float healPct,
                      bool refillHpOnMaxHpChange);
  void ClearSynergyBuff(bool refillHpOnMaxHpChange);
  // No emission.
  void SetUpgradeLevelPreview(int previewUpgradeLevel);

  // A copy (a skill clone) has the source's level, settings and run buffs; its HP and the auras
  // are its own.
  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  struct AuraSet {
    float atkMult = 1;
    int maxHpAdd = 0;
    float healPerSec = 0;
  };

  void Refresh(bool waking);
  void Sanitize();
  void BindDatabase();
  void CacheUnitId();
  const UnitDatabase* Catalogue() const;
  const UnitDef* Row() const;
  void ReadUpgradeLevelFromSave();
  void RefreshLv3Passive();
  void ResolveRarity();
  void ApplyGradeUpgrade(bool forced);
  void Regenerate();
  void EmitStatus();
  float UpgradeMultiplier() const;
  int UpgradedBase(bool forHp) const;
  int FusionBase(bool forHp) const;
  int MaxHPWithAuraAdd(int auraAdd) const;
  UnitSkillTrigger* SkillTrigger() const;

  AuraSet _aura[2];
  mutable bool _isHealer = false;
  mutable bool _isHealerCached = false;
  std::string _cachedUnitId;
  UnitDef::Rare _cachedRare = UnitDef::Rare::normal;
  bool _cachedRareReady = false;
  float _healAcc = 0;
  float _lastAppliedAtkPctTotal = -999;
  float _lastAppliedGradeAtkPct = -999;
};

}  // namespace keg
