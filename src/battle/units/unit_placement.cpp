/*
 * Turns positions and settings into lanes, offsets, drawing orders and scales. The functions keep
 * no state, so the same input gives the same result. SpreadLane feeds SpreadOffsetX; the others
 * stand alone.
 */
#include "battle/units/unit_placement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/rounding.h"

namespace keg {
namespace {

constexpr int kSpreadLanes = 3;  // four lanes: 0..3
constexpr float kCentreLane = 1.5f;
constexpr float kLoneUnitLane = -0.5f;

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Of five units, ranks 0 to 4 give shares 0, 0.75, 1.5, 2.25 and 3, so lanes 0, 1, 2, 2 and 3: the
// two in the middle right share one.
float SpreadLane(int left, int ties, int count) {
  if (count < 2) return kLoneUnitLane;
  float share = static_cast<float>(left + ties) / static_cast<float>(count - 1) * kSpreadLanes;
  int lane = std::isfinite(share) ? std::clamp(RoundHalfEven(share), 0, kSpreadLanes) : 0;
  return static_cast<float>(lane) - kCentreLane;
}

float SpreadOffsetX(float lane, const PreCombatSettings& pre) {
  float s = lane * pre.preCombatSpreadSpacingX;
  if (pre.preCombatSpreadMaxX > 0) s = std::clamp(s, -pre.preCombatSpreadMaxX, pre.preCombatSpreadMaxX);
  // Added after the limit, so the result may exceed preCombatSpreadMaxX. Outer lanes get the full
  // boost, inner lanes a third.
  if (pre.preCombatSpreadEdgeBoost > 0) {
    float boost = std::abs(lane) / kCentreLane * pre.preCombatSpreadEdgeBoost;
    s += lane < 0 ? -boost : boost;
  }
  return s;
}

int SortingOrderFromY(float y, float x, const RenderSettings& render) {
  float down = std::floor(-y * static_cast<float>(render.sortingScale));
  // A height that is not a number sorts behind everything.
  int64_t order = std::isfinite(down) ? static_cast<int64_t>(render.sortingBias) + FloorToInt(down) : INT_MIN;
  // An order of 150 at x = 2.37 becomes 1503. The 64-bit sum cannot overflow before ClampToInt.
  if (render.useTieBreaker) order = order * 10 + std::abs(static_cast<int64_t>(FloorToInt(x * 10))) % 10;
  return ClampToInt(order);
}

float PerspectiveScale(float y, const RenderSettings& render) {
  float span = render.perspectiveYMin - render.perspectiveYMax;
  // 0 at perspectiveYMax and 1 at perspectiveYMin; equal limits give the top scale.
  float t = span == 0 ? 0 : std::clamp((y - render.perspectiveYMax) / span, 0.0f, 1.0f);
  return render.scaleAtTop + t * (render.scaleAtBottom - render.scaleAtTop);
}

Vec3 ClampToBand(Vec3 position, Vec2 min, Vec2 max, float padding) {
  // A band narrower than its padding pins the point to the band's low edge plus the padding.
  position.x = std::max(min.x + padding, std::min(position.x, max.x - padding));
  position.y = std::max(min.y + padding, std::min(position.y, max.y - padding));
  return position;
}

}  // namespace keg
