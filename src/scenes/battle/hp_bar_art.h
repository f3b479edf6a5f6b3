// The HP bar's look, shared by units, enemies and the keg: a frame and a fill one unit wide,
// centred on the bar's object, which is placed above its owner.
//
//   HPbar& bar = BuildHpBar(root, {0, 1.4f}, 0.8f);
#pragma once

#include "engine/core/math.h"

namespace keg {

class HPbar;
class SceneObject;

inline constexpr const char* kAllyHpFill = "world/hp_fill";
inline constexpr const char* kEnemyHpFill = "world/hp_fill_enemy";

// `width` of the fill in world units; the frame grows with it. The bar sorts as one piece.
HPbar& BuildHpBar(SceneObject& owner, Vec2 at, float width, const char* fillSprite = kAllyHpFill);

}  // namespace keg
