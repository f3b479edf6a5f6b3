// What a designer tunes per enemy, read from data/enemies.json beside each id:
//
//   { "id": "goblin_archer", "enemyType": "Ranged", "attackMode": "Ranged", "baseHP": 18,
//     "enemyTitle": "고블린 궁수", "rangedAttackRange": 4.5, "projectile": "fx/enemy_arrow" }
//
// Every member has the default a new enemy gets; the enemy component carries the same members
// (enemy.h), so the template copies a record onto it in one assignment.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "battle/enemies/enemy_type.h"
#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/core/records.h"

namespace keg {

// Not Unit's attack modes: an enemy hits in melee, shoots missiles, or strikes the tower in an area.
enum class EnemyAttackMode { Melee = 0, Ranged = 1, SiegeAoe = 2 };
BOOST_DESCRIBE_ENUM(EnemyAttackMode, Melee, Ranged, SiegeAoe)
KEG_JSON_ENUM_AS_NAME(EnemyAttackMode)

// How much an enemy wants each unit role; lower is preferred.
struct RolePriority {
  UnitRole role = UnitRole::Tank;
  int priority = 0;
};
BOOST_DESCRIBE_STRUCT(RolePriority, (), (role, priority))

// Stats, death and hit feedback.
struct EnemyActorSettings {
  std::string enemyTitle;
  std::string enemyDescription;
  EnemyType enemyType = EnemyType::Normal;
  bool countsAsBossKillReward = true;
  EnemyAttackMode attackMode = EnemyAttackMode::Melee;
  int baseHP = 20;
  float baseSpeed = 1.4f;
  int baseDamageToUnit = 5;
  int damageToPlayer = 1;     // tower HP at the goal line; never wave-scaled
  int aoeDamageToPlayer = 2;  // per siege hit; wave-scaled for siege enemies only
  bool lockZPosition = true;
  float lockedZ = 0.4f;
  std::string dieTriggerName = "Dead";
  float destroyDelayAfterDie = 0.6f;
  Vec3 hitSparkOffset{0, 0.2f, 0};
  bool useHitScalePulse = true;
  float hitScaleMultiplier = 1.15f;
  float hitScaleUpDuration = 0.1f;
  float hitScaleDownDuration = 0.15f;
  bool useHitTint = true;
  Color hitTintColor{1, 0.35f, 0.35f, 1};
  float hitTintHoldDuration = 0.05f;
  float hitTintFadeDuration = 0.12f;
  Vec3 damagePopupOffset{0, 0.6f, 0};
  int pointBurstCount = 6;
  float pointBurstSpread = 360;
  float pointBurstAngleRandomness = 30;
  float pointBurstScaleRandomness = 0.3f;
};
BOOST_DESCRIBE_STRUCT(EnemyActorSettings, (),
                      (enemyTitle, enemyDescription, enemyType, countsAsBossKillReward, attackMode, baseHP,
                       baseSpeed, baseDamageToUnit, damageToPlayer, aoeDamageToPlayer, lockZPosition, lockedZ,
                       dieTriggerName, destroyDelayAfterDie, hitSparkOffset, useHitScalePulse,
                       hitScaleMultiplier, hitScaleUpDuration, hitScaleDownDuration, useHitTint, hitTintColor,
                       hitTintHoldDuration, hitTintFadeDuration, damagePopupOffset, pointBurstCount,
                       pointBurstSpread, pointBurstAngleRandomness, pointBurstScaleRandomness))

std::vector<RolePriority> DefaultRolePriorities();

// Targeting, movement, attacks and drawing order.
struct EnemyBehaviourSettings {
  float aggroRadius = 4.5f;
  float prioritySearchRadius = 0;  // above 0: replaces aggroRadius
  bool useRolePriority = true;
  bool applyRolePriorityToBoss = false;
  std::vector<RolePriority> rolePriorities = DefaultRolePriorities();
  float targetSearchInterval = 0.15f;
  float priorityRefreshInterval = 0.2f;
  Vec3 unitAttackTargetOffset{0, 0.45f, 0};
  float targetOffsetRadius = 0.6f;
  float offsetRefreshInterval = 1.5f;
  float meleeAttackRange = 0.8f;
  float rangedAttackRange = 4.5f;
  float siegeAttackRange = 3.2f;
  float aoeRadius = 2;
  float unitAttackInterval = 1;
  float attackStopDuration = 0.25f;
  bool bossPushTower = true;
  float bossAttackSearchRadius = 3;
  float projectileSpeed = 8;
  bool projectileAimAtTarget = true;
  Vec2 fallbackShootDir{-1, 0};
  std::string attackTriggerName = "Attack";
  bool flipByMoveDirection = true;
  bool useSeparation = true;
  float sepRadius = 0.8f;
  float sepStrength = 1.5f;
  float sepMaxDir = 1;
  float sepActivateDist = 1.2f;
  float goalSepBlend = 0.35f;
  std::string towerTag = "tower";
  float towerReacquireInterval = 0.5f;
  bool useYSortingInCombat = true;
  int sortingScale = 300;
  int sortingBias = 0;
  bool useTieBreaker = true;
  bool usePerspectiveScale = true;
  float perspectiveYMin = -3.5f;
  float perspectiveYMax = 0.5f;
  float scaleAtBottom = 1.06f;
  float scaleAtTop = 0.94f;
  int hpBarExtraOrder = 100;
  bool lockHpBarOrder = true;
  int lockedHpBarOrder = 5000;
};
BOOST_DESCRIBE_STRUCT(EnemyBehaviourSettings, (),
                      (aggroRadius, prioritySearchRadius, useRolePriority, applyRolePriorityToBoss,
                       rolePriorities, targetSearchInterval, priorityRefreshInterval, unitAttackTargetOffset,
                       targetOffsetRadius, offsetRefreshInterval, meleeAttackRange, rangedAttackRange,
                       siegeAttackRange, aoeRadius, unitAttackInterval, attackStopDuration, bossPushTower,
                       bossAttackSearchRadius, projectileSpeed, projectileAimAtTarget, fallbackShootDir,
                       attackTriggerName, flipByMoveDirection, useSeparation, sepRadius, sepStrength,
                       sepMaxDir, sepActivateDist, goalSepBlend, towerTag, towerReacquireInterval,
                       useYSortingInCombat, sortingScale, sortingBias, useTieBreaker, usePerspectiveScale,
                       perspectiveYMin, perspectiveYMax, scaleAtBottom, scaleAtTop, hpBarExtraOrder,
                       lockHpBarOrder, lockedHpBarOrder))

struct EnemySettings : EnemyActorSettings, EnemyBehaviourSettings {};
BOOST_DESCRIBE_STRUCT(EnemySettings, (EnemyActorSettings, EnemyBehaviourSettings), ())

}  // namespace keg
