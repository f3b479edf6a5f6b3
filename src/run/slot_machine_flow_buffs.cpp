// The next-wave buffs: once per shop visit each, up to a limit per run, an attack or HP bonus that
// every unit carries through the coming wave. The shop entry takes it off again.
#include <algorithm>

#include "run/slot_machine_flow.h"

namespace keg {
namespace {

struct BuffSlot {
  float& pct;
  int& boughtCount;
  int cost;
  float amount;
  bool limitReached;
};

bool TryBuy(SlotMachineFlow& flow, BuffSlot buff) {
  if (flow.phase != GamePhase::Shop || flow.IsSpinning() || buff.pct > 0 || buff.limitReached) return false;
  if (buff.cost > 0 && flow.Points() < buff.cost) return false;
  flow.TrySpend(buff.cost);
  // An amount of 0 is charged and counted but leaves the buff unbought, so it can be bought again.
  buff.pct = std::max(buff.amount, 0.0f);
  buff.boughtCount += 1;
  flow.ApplyNextWaveBuffToAllUnits();
  flow.MarkUiDirty();
  return true;
}

}  // namespace

bool SlotMachineFlow::TryBuyNextWaveAtkBuff() {
  return TryBuy(*this, {nextWaveBuff.atkPct, nextWaveBuff.atkBoughtCount, Config_NextWaveAtkBuffCost(),
                        Config_NextWaveAtkBuffAmount(), HasReachedNextWaveAtkBuyLimit()});
}

bool SlotMachineFlow::TryBuyNextWaveHpBuff() {
  return TryBuy(*this, {nextWaveBuff.hpPct, nextWaveBuff.hpBoughtCount, Config_NextWaveHpBuffCost(),
                        Config_NextWaveHpBuffAmount(), HasReachedNextWaveHpBuyLimit()});
}

}  // namespace keg
