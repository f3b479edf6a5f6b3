// The arithmetic of where a unit stands and how it is drawn, as plain functions on values.
//
//   Advance spread: four units on a row leave their slots in four lanes, left to right by home x
//   (ties by creation order): SpreadLane gives -1.5, -0.5, 0.5 or 1.5, and SpreadOffsetX turns it
//   into world units; with the defaults -0.425, -0.142, 0.142, 0.425 (a lone unit: -0.142).
//   Drawing order: lower on screen draws in front; the tie-breaker orders units on one height by
//   the first decimal of x. Perspective: units lower on screen are drawn a little larger.
#pragma once

#include "battle/units/unit_settings.h"
#include "engine/core/math.h"

namespace keg {

// `left` units stand left of this one, `ties` share its x and were made earlier, of `count` alive.
float SpreadLane(int left, int ties, int count);
float SpreadOffsetX(float lane, const PreCombatSettings& pre);

// The drawing order at height y for a unit at x.
int SortingOrderFromY(float y, float x, const RenderSettings& render);
// The visual root's scale at height y, before a clone's own scale.
float PerspectiveScale(float y, const RenderSettings& render);

// Keeps a point inside the band [min + padding, max - padding]; depth is kept.
Vec3 ClampToBand(Vec3 position, Vec2 min, Vec2 max, float padding);

}  // namespace keg
