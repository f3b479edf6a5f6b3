/*
 * Gathers totem effects during a frame and hands the sum on once, in LateUpdate. ApplyFromSpell
 * adds to the running sums and renews the mark; LateUpdate reads them, passes them to the unit and
 * its stats, then resets them. The totems therefore have to apply before the late step of the same
 * frame. The base HP is caught separately, and the late step keeps trying until the stats are
 * found.
 */
#include "battle/units/unit_buff_status.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/units/spell_totem.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinSpeedMult = 0.05f;
constexpr float kMinLogInterval = 0.1f;

// The tolerance is relative, about a millionth of the larger value. The tiny fixed term matters at
// zero: without it 0 against 0 would test 0 < 0, and an unchanged heal rate of 0 would be written
// every frame.
bool NearlyEqual(float a, float b) {
  float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(a - b) < std::max(0.000001f * scale, 8 * std::numeric_limits<float>::min());
}

}  // namespace

void UnitBuffStatus::Awake() {
  baseHpCaptured = false;
  TryCaptureBaseHp();
}

void UnitBuffStatus::OnEnable() {
  baseHpCaptured = false;
  TryCaptureBaseHp();
}

// Working from a snapshot keeps the HP that the aura adds from raising its own base on the next
// frame.
void UnitBuffStatus::TryCaptureBaseHp() {
  if (!cachedStats) cachedStats = object().GetComponentInChildren<UnitStats>(true);
  if (baseHpCaptured || !cachedStats) return;
  baseMaxHpSnapshot = std::max(1, cachedStats->MaxHP());
  baseHpCaptured = true;
}

bool UnitBuffStatus::Marked() const {
  return Time().time <= markedUntil;
}

// Two attack totems of 0.2 and 0.1 give 1.2 * 1.1 = 1.32, while two HP shares of 0.1 give 0.2.
void UnitBuffStatus::ApplyFromSpell(const SpellTotem& totem) {
  // A status made during this frame's updates has its first late step only next frame: what an
  // earlier frame gathered must not count twice.
  if (_gatheredFrame != Time().frameCount) ResetSums();
  _gatheredFrame = Time().frameCount;
  markedUntil = Time().time + kMarkSeconds;
  const float v = totem.GetValueByLevel();
  switch (totem.type) {
    case SpellType::AtkPercent:
      atkMult *= 1 + v;
      break;
    case SpellType::MoveSpeedPercent:
      moveSpeedMult *= 1 + v;
      break;
    case SpellType::MaxHpFlat:
      maxHpRatio += v;
      break;
    case SpellType::AttackSpeedPercent:
      attackSpeedMult *= 1 + v;
      break;
    case SpellType::HealPerSecond:
      healPerSec += v;
      break;
  }
}

// Reads the running product, so after the late step it returns 1 until a totem applies again, even
// while still marked.
float UnitBuffStatus::GetMoveSpeedMult() const {
  return Marked() ? std::max(kMinSpeedMult, moveSpeedMult) : 1;
}

float UnitBuffStatus::GetAttackSpeedMult() const {
  return Marked() ? std::max(kMinSpeedMult, attackSpeedMult) : 1;
}

void UnitBuffStatus::LateUpdate() {
  TryCaptureBaseHp();
  const bool marked = Marked();
  float atk = 1;
  float atkSpd = 1;
  int hpAdd = 0;
  float hps = 0;
  if (marked) {
    atk = atkMult;
    atkSpd = attackSpeedMult;
    // An exact half goes to the even number: a share of 0.25 of 250 HP is 62.5 and adds 62.
    hpAdd = baseHpCaptured && maxHpRatio != 0
                ? RoundHalfEven(maxHpRatio * static_cast<float>(baseMaxHpSnapshot))
                : 0;
    hps = healPerSec;
  }

  Unit* unit = object().GetComponentInParent<Unit>(true);
  if (unit) {
    unit->SetMoveSpeedMult(marked ? moveSpeedMult : 1);
    unit->SetAttackSpeedMult(marked ? attackSpeedMult : 1);
  }
  if (UnitStats* stats = cachedStats.get()) {
    bool same = NearlyEqual(atk, lastAtk) && NearlyEqual(atkSpd, lastAtkSpd) && hpAdd == lastHpAdd &&
                NearlyEqual(hps, lastHps);
    // The last values start out neutral, and a buff that ends differs from them once, which writes
    // the neutral values and clears the aura.
    if (!same) {
      stats->SetExternalBuff(AuraWriter::Totem, atk, atkSpd, hpAdd, hps);
      lastAtk = atk;
      lastAtkSpd = atkSpd;
      lastHpAdd = hpAdd;
      lastHps = hps;
    }
  }

  if (debugLog && Time().unscaledTime >= _nextLogTime) {
    _nextLogTime = Time().unscaledTime + std::max(kMinLogInterval, debugLogInterval);
    const Unit* named = unit ? unit : object().GetComponentInChildren<Unit>(true);
    std::string id = named ? std::string(Trim(named->unitId)) : "NULL";
    LogInfo(Format(
        "[UnitBuffStatus] unitId='{0}' applyAtk={1:F3} applyAtkSpd={2:F3} moveSpd={3:F3} hpAdd={4} stats={5}",
        id, atk, atkSpd, marked ? moveSpeedMult : 1.0f, hpAdd, cachedStats ? "True" : "False"));
  }

  ResetSums();
}

void UnitBuffStatus::ResetSums() {
  atkMult = 1;
  moveSpeedMult = 1;
  attackSpeedMult = 1;
  maxHpRatio = 0;
  healPerSec = 0;
}

}  // namespace keg
