// Next-wave buffs: an attack and an HP bonus bought in the shop, once a visit each and a limited
// number of times a run; every unit carries them through the coming wave and loses them when the
// next shop begins.
#include <algorithm>

#include "run/slot_machine_flow.h"

namespace keg {
namespace {

struct BuffSide {
  float& pct;
  int& boughtCount;
  int cost;
  float amount;
  int limit;
};

bool TryBuy(SlotMachineFlow& flow, BuffSide side) {
  if (flow.Phase() != GamePhase::Shop || flow.IsSpinning() || side.pct > 0 || side.boughtCount >= side.limit)
    return false;
  // The purchase refreshes the panel at once (TrySpend), so a short purse simply leaves it disabled.
  if (side.cost > 0 && !flow.TrySpend(side.cost)) return false;
  side.pct = std::max(side.amount, 0.0f);
  side.boughtCount += 1;
  flow.ApplyNextWaveBuffToAllUnits();
  flow.MarkUiDirty();
  return true;
}

}  // namespace

int SlotMachineFlow::GetNextWaveAtkBuffCost() const {
  return std::max(Config_NextWaveAtkBuffCost(), 0);
}

int SlotMachineFlow::GetNextWaveHpBuffCost() const {
  return std::max(Config_NextWaveHpBuffCost(), 0);
}

float SlotMachineFlow::GetNextWaveAtkBuffAmount() const {
  return std::max(Config_NextWaveAtkBuffAmount(), 0.0f);
}

float SlotMachineFlow::GetNextWaveHpBuffAmount() const {
  return std::max(Config_NextWaveHpBuffAmount(), 0.0f);
}

int SlotMachineFlow::GetNextWaveAtkBuyLimit() const {
  return std::max(Config_NextWaveAtkBuyLimit(), 0);
}

int SlotMachineFlow::GetNextWaveHpBuyLimit() const {
  return std::max(Config_NextWaveHpBuyLimit(), 0);
}

bool SlotMachineFlow::TryBuyNextWaveAtkBuff() {
  return TryBuy(*this, {nextWaveBuff.atkPct, nextWaveBuff.atkBoughtCount, GetNextWaveAtkBuffCost(),
                        Config_NextWaveAtkBuffAmount(), GetNextWaveAtkBuyLimit()});
}

bool SlotMachineFlow::TryBuyNextWaveHpBuff() {
  return TryBuy(*this, {nextWaveBuff.hpPct, nextWaveBuff.hpBoughtCount, GetNextWaveHpBuffCost(),
                        Config_NextWaveHpBuffAmount(), GetNextWaveHpBuyLimit()});
}

}  // namespace keg
