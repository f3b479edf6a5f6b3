/*
 * Pure conversions from the run's values to display text and wave numbers; nothing here keeps
 * state, so a result depends on its arguments alone.
 */
#include "run/shop/shop_readouts.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/math.h"
#include "engine/core/rounding.h"

namespace keg::shop {
namespace {

constexpr int kFallbackSpecialEvery = 5;

const char* ChancePattern(int decimals) {
  switch (decimals) {
    case 0:
      return "{0:0}";
    case 1:
      return "{0:0.0}";
    case 2:
      return "{0:0.00}";
    default:
      return "{0:0.000}";
  }
}

}  // namespace

int ShownWave(GamePhase phase, int wave) {
  // Wave 3 gives 4 in the shop and 2 after the end; wave 0 after the end stays 0.
  switch (phase) {
    case GamePhase::Shop:
      return wave + 1;
    case GamePhase::GameOver:
      return std::max(wave - 1, 0);
    default:
      return wave;
  }
}

std::string WaveReadout(int shownWave, int maxWave) {
  return Format("{0}<color=#DEB377>/{1}</color>", shownWave, std::max(maxWave, 1));
}

std::string EnemyCountReadout(int planned, int alive) {
  // More alive than planned holds the count at 0, so 3 planned and 5 alive reads 0/3.
  const int total = std::max(planned, 1);
  return Format("{0}/{1}", std::max(total - alive, 0), total);
}

std::string BuffLabel(std::string_view format, float amount) {
  // The tie goes to the even neighbour: 0.125 becomes 12.5 and shows as 12.
  return Format(format, RoundHalfEven(amount * 100));
}

std::string BuffCountReadout(int boughtCount, int limit) {
  return Format("{0}/{1}", std::max(limit - boughtCount, 0), limit);
}

std::string ChanceLine(std::string_view label, float fraction, int decimals) {
  return Format("{0} : ", label) + Format(ChancePattern(decimals), Clamp01(fraction) * 100) + "%";
}

bool IsSpecialWaveWithoutSpawner(int examinedWave) {
  return examinedWave > 0 && examinedWave % kFallbackSpecialEvery == 0;
}

}  // namespace keg::shop
