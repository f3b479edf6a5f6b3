// UnitBuffStatus: the spell totems' effect on one unit, added by the first totem that reaches it.
//
// Within a frame every totem that reaches the unit adds its effect (percentages multiply, HP
// shares and heal rates add); at the end of the frame the sum goes to the unit (move and attack
// speed) and to its stats' totem aura (attack, max HP, heal rate), and the sums start over. A
// frame in which no totem reached the unit applies the neutral values. The stats hear of a change
// only: a status that never received an effect never writes.
//
// The HP share is of the unit's max HP as it was when the status was last enabled.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SpellTotem;
class UnitStats;

class UnitBuffStatus : public Component {
 public:
  // How long after the last totem's apply the unit still counts as buffed.
  static constexpr float kMarkSeconds = 0.35f;

  float atkMult = 1;
  float moveSpeedMult = 1;
  float attackSpeedMult = 1;
  float maxHpRatio = 0;
  float healPerSec = 0;
  double markedUntil = 0;
  Ref<UnitStats> cachedStats;
  bool baseHpCaptured = false;
  int baseMaxHpSnapshot = 0;
  float lastAtk = 1;
  float lastAtkSpd = 1;
  int lastHpAdd = 0;
  float lastHps = 0;
  bool debugLog = false;
  float debugLogInterval = 1;

  void ApplyFromSpell(const SpellTotem& totem);
  // The accumulated multiplier (at least 0.05) while marked, else 1.
  float GetMoveSpeedMult() const;
  float GetAttackSpeedMult() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void TryCaptureBaseHp();
  bool Marked() const;
  void ResetSums();

  double _nextLogTime = 0;
  int64_t _gatheredFrame = -1;
};

}  // namespace keg
