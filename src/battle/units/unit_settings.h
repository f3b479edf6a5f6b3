// UnitSettings: the authored settings of one unit template, in named groups (`combat.range`,
// `healer.healRange`, ...) plus a few top-level ones. Read from data/unit_templates/<id>.json.
//
// Units exist in two stored forms: the grouped form, and an older flat form that holds the shared
// values as direct fields ("range": 6 instead of "combat": {"range": 6}). A record keeps both: the
// groups in UnitSettings itself and the flat values in `flat`, and SyncInspectorLayout maps one
// onto the other as a unit wakes:
//   - never migrated: the flat values are copied into the groups once (`_inspectorGroupsMigrated`);
//   - then, with `useGroupedInspector`, the groups are copied onto the flat values, except that an
//     empty `deadSprite`, `deadPrefab` or `visualRoot` in a group never clears a flat one;
//   - `tombstoneFadeOutDuration` is copied in neither direction: the top-level value is used.
// Behaviour reads Resolved(): the flat value of every shared field, the group of the grouped-only
// fields (shopTypeIcon, rbLock, avoid and the four spread fields of pre), the two heal percentages
// from their group, and the group's visual root when the flat one is empty. The lobby's speed
// readout reads the group's `move.moveSpeed`.
//
// A file holding only groups is a migrated record: its groups start at the record's defaults and
// rule. A file holding flat fields is a stored record as it stands, flag included.
//
// References to art and scene parts are names: templates ("fx/slash"), sprites, and child paths
// inside the unit's own template for transforms, the animator and the sprite renderer.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/feedback/hit_grade.h"
#include "engine/core/math.h"
#include "engine/core/records.h"

namespace keg {

// Melee-like: Melee, MeleeMulti, MeleeAOE, Tanker. Ranged-like: Ranged, RangedAOE, HealRanged.
enum class UnitAttackMode {
  Melee = 0,
  Ranged = 1,
  MeleeMulti = 2,
  MeleeAOE = 3,
  RangedAOE = 4,
  HealRanged = 5,
  Tanker = 6
};
BOOST_DESCRIBE_ENUM(UnitAttackMode, Melee, Ranged, MeleeMulti, MeleeAOE, RangedAOE, HealRanged, Tanker)
KEG_JSON_ENUM_AS_NAME(UnitAttackMode)

inline bool IsMeleeLike(UnitAttackMode mode) {
  return mode == UnitAttackMode::Melee || mode == UnitAttackMode::MeleeMulti ||
         mode == UnitAttackMode::MeleeAOE || mode == UnitAttackMode::Tanker;
}
inline bool IsRangedLike(UnitAttackMode mode) {
  return !IsMeleeLike(mode);
}

enum class UnitCardType { Unit = 0, Spell = 1 };
BOOST_DESCRIBE_ENUM(UnitCardType, Unit, Spell)
KEG_JSON_ENUM_AS_NAME(UnitCardType)

enum class HealCastStyle { Projectile = 0, MarkMulti = 1, AoeRadius = 2 };
BOOST_DESCRIBE_ENUM(HealCastStyle, Projectile, MarkMulti, AoeRadius)
KEG_JSON_ENUM_AS_NAME(HealCastStyle)

// A set of physics layers, one bit each.
using LayerMask = uint32_t;

struct DeathReviveSettings {
  bool reviveOnShopStart = true;
  bool hideVisualWhenDead = true;
  bool disableColliderWhenDead = true;
  std::string deadSprite;
  std::string deadPrefab;                // tombstone template
  float deadSpriteShowDuration = 0.75f;  // real seconds; 0 or less means 0.75
  float tombstoneDropDistance = 2;
  float tombstoneDropDuration = 0.35f;
  float tombstoneFadeOutDuration = 0.5f;  // never read: the top-level field is used
};
BOOST_DESCRIBE_STRUCT(DeathReviveSettings, (),
                      (reviveOnShopStart, hideVisualWhenDead, disableColliderWhenDead, deadSprite, deadPrefab,
                       deadSpriteShowDuration, tombstoneDropDistance, tombstoneDropDuration,
                       tombstoneFadeOutDuration))

struct CardSettings {
  UnitCardType cardType = UnitCardType::Unit;
  bool canUpgrade = true;
  HitGrade grade = HitGrade::Normal;
};
BOOST_DESCRIBE_STRUCT(CardSettings, (), (cardType, canUpgrade, grade))

struct ShopTypeIconSettings {
  bool enabled = true;
  Vec3 fallbackLocalOffset{0, 1.6f, 0};
  float followSpriteExtraX = 0.15f;
  float followSpriteExtraY = -0.28f;
  Vec3 iconLocalScale{0.24f, 0.24f, 1};
  int sortingOrderOffset = 20;
};
BOOST_DESCRIBE_STRUCT(ShopTypeIconSettings, (),
                      (enabled, fallbackLocalOffset, followSpriteExtraX, followSpriteExtraY, iconLocalScale,
                       sortingOrderOffset))

struct RigidbodyLockSettings {
  bool lockRigidbodyWhileAttacking = true;
  bool lockAlsoDuringStopMoveWindow = true;
  bool lockOnlyInCombatPhase = true;
  bool lockRotationToo = true;
};
BOOST_DESCRIBE_STRUCT(RigidbodyLockSettings, (),
                      (lockRigidbodyWhileAttacking, lockAlsoDuringStopMoveWindow, lockOnlyInCombatPhase,
                       lockRotationToo))

// The group's own construction speed is 1; a record takes 5 from the flat form when it migrates.
struct MovementSettings {
  float moveSpeed = 1;
  float stopEpsilon = 0.05f;
  float moveSpeedMult = 1;    // set by aura buffs, never below 0.01
  float attackSpeedMult = 1;  // the same
};
BOOST_DESCRIBE_STRUCT(MovementSettings, (), (moveSpeed, stopEpsilon, moveSpeedMult, attackSpeedMult))

// The group's own construction range is 1.2; a record takes 6 from the flat form when it migrates.
struct CombatTimingSettings {
  float attackInterval = 0.7f;
  float range = 1.2f;
  float attackStopDuration = 0.25f;
};
BOOST_DESCRIBE_STRUCT(CombatTimingSettings, (), (attackInterval, range, attackStopDuration))

struct HealerSettings {
  bool healerExcludeSelf = true;
  float healerReacquireInterval = 0.12f;  // at least 0.02
  bool healerUseHpRatio = true;
  bool ignoreFullHp = true;
  bool healerReturnHomeWhenNoTarget = true;
  float healRange = 5;
  float healInterval = 0.9f;
  float attackStopDuration_Heal = 0.2f;
  float baseHealPercentOfTargetMaxHp = 0.1f;
  float healPercentAddPerFusionLevel = 0.05f;
  std::string healProjectileSpawn;  // child path
  std::string healProjectilePrefab;
  float healProjectileSpeed = 10;
  bool healAimAtTarget = true;
  HealCastStyle healCastStyle = HealCastStyle::Projectile;
  std::string healVfxPrefab;
  float healVfxLifeTime = 0.8f;
  Vec3 healVfxOffset{0, 0, 0};
  bool healVfxFollowTarget = true;
  int healTargetsPerCast = 3;  // at least 1
  bool includeFullHpAsFallbackTargets = false;
  float healAoeRadius = 2.5f;
  bool healAoeCenterOnHealer = true;
};
BOOST_DESCRIBE_STRUCT(HealerSettings, (),
                      (healerExcludeSelf, healerReacquireInterval, healerUseHpRatio, ignoreFullHp,
                       healerReturnHomeWhenNoTarget, healRange, healInterval, attackStopDuration_Heal,
                       baseHealPercentOfTargetMaxHp, healPercentAddPerFusionLevel, healProjectileSpawn,
                       healProjectilePrefab, healProjectileSpeed, healAimAtTarget, healCastStyle,
                       healVfxPrefab, healVfxLifeTime, healVfxOffset, healVfxFollowTarget, healTargetsPerCast,
                       includeFullHpAsFallbackTargets, healAoeRadius, healAoeCenterOnHealer))

struct CriticalSettings {
  bool enableCritical = true;
  float critChance = 0.15f;     // clamped to 0..1
  float critMultiplier = 1.5f;  // at least 1
  int critFlatBonus = 0;        // at least 0
  bool critAffectsAoe = true;
  bool critAffectsProjectiles = true;
  bool critRollPerTargetInAoe = true;
};
BOOST_DESCRIBE_STRUCT(CriticalSettings, (),
                      (enableCritical, critChance, critMultiplier, critFlatBonus, critAffectsAoe,
                       critAffectsProjectiles, critRollPerTargetInAoe))

struct PopupNotifySettings {
  bool notifyPopupPayloadToEnemy = true;
  std::string popupPayloadMessageName = "OnDamagePopup";
};
BOOST_DESCRIBE_STRUCT(PopupNotifySettings, (), (notifyPopupPayloadToEnemy, popupPayloadMessageName))

struct RenderSettings {
  bool useYSortingInCombat = true;
  int sortingScale = 300;
  int sortingBias = 0;
  bool useTieBreaker = true;
  bool forceSortingLayer = false;
  std::string sortingLayerName = "Default";
  bool usePerspectiveScale = true;
  float perspectiveYMin = -3.5f;
  float perspectiveYMax = 0.5f;
  float scaleAtBottom = 1.06f;
  float scaleAtTop = 0.94f;
  std::string visualRoot;  // child path
  int hpBarExtraOrder = 50;
  int projectileExtraOrder = 5;
  bool disableProjectileTopmostIfExists = true;
};
BOOST_DESCRIBE_STRUCT(RenderSettings, (),
                      (useYSortingInCombat, sortingScale, sortingBias, useTieBreaker, forceSortingLayer,
                       sortingLayerName, usePerspectiveScale, perspectiveYMin, perspectiveYMax, scaleAtBottom,
                       scaleAtTop, visualRoot, hpBarExtraOrder, projectileExtraOrder,
                       disableProjectileTopmostIfExists))

struct ProjectileSettings {
  bool useRangedAimAtTarget = true;
  std::string projectileSpawn;  // child path
  std::string projectilePrefab;
  float projectileSpeed = 10;
  bool projectileInheritUnitDamageMult = true;
};
BOOST_DESCRIBE_STRUCT(ProjectileSettings, (),
                      (useRangedAimAtTarget, projectileSpawn, projectilePrefab, projectileSpeed,
                       projectileInheritUnitDamageMult))

struct AoeSettings {
  float aoeDamageMultiplier = 1;
  int aoeMaxTargets = 0;  // 0 or less: no cap
  LayerMask aoeEnemyLayer = 0;
  bool meleeAoeUseHitboxPrefab = true;
  std::string meleeAoeHitboxPrefab;
  Vec3 meleeAoeHitboxTargetOffset{0, 0, 0};
  float meleeAoeHitboxLifeTime = 0.12f;
  LayerMask meleeAoeEnemyLayer = 0;
  bool meleeAoeStrictHitboxOnly = true;
  bool meleeAoeScaleHitboxToUnit = true;
  float meleeAoeHitboxScaleMultiplier = 1;  // at least 0.01
  bool meleeAoeUniformScale = false;
  float aoeRadiusMelee = 1.8f;
  float aoeRadiusRanged = 2.4f;
};
BOOST_DESCRIBE_STRUCT(AoeSettings, (),
                      (aoeDamageMultiplier, aoeMaxTargets, aoeEnemyLayer, meleeAoeUseHitboxPrefab,
                       meleeAoeHitboxPrefab, meleeAoeHitboxTargetOffset, meleeAoeHitboxLifeTime,
                       meleeAoeEnemyLayer, meleeAoeStrictHitboxOnly, meleeAoeScaleHitboxToUnit,
                       meleeAoeHitboxScaleMultiplier, meleeAoeUniformScale, aoeRadiusMelee, aoeRadiusRanged))

struct MultiHitSettings {
  float multiHitMinGap = 0.06f;
  bool multiHitRequireSameTarget = true;
  int maxHitsPerAttack = 8;
};
BOOST_DESCRIBE_STRUCT(MultiHitSettings, (), (multiHitMinGap, multiHitRequireSameTarget, maxHitsPerAttack))

struct PreCombatSettings {
  bool useCombatStartOffset = true;
  float combatStartYOffset = 2.8f;
  bool usePreCombatMove = true;
  bool preCombatUpIsPositiveY = true;
  float preCombatBackYOffset = 1.6f;
  float preCombatForwardDistance = 3.2f;
  float preCombatMoveSpeed = 10;          // at least 0.01
  float preCombatArriveDistance = 0.05f;  // at least 0.001
  // The four spread fields exist in the grouped form only.
  bool preCombatSpread = true;
  float preCombatSpreadSpacingX = 0.15f;
  float preCombatSpreadMaxX = 1.6f;  // 0 or less: no cap
  float preCombatSpreadEdgeBoost = 0.2f;
};
BOOST_DESCRIBE_STRUCT(PreCombatSettings, (),
                      (useCombatStartOffset, combatStartYOffset, usePreCombatMove, preCombatUpIsPositiveY,
                       preCombatBackYOffset, preCombatForwardDistance, preCombatMoveSpeed,
                       preCombatArriveDistance, preCombatSpread, preCombatSpreadSpacingX, preCombatSpreadMaxX,
                       preCombatSpreadEdgeBoost))

struct ClampSettings {
  bool clampToScreen = true;
  float screenPadding = 0.2f;
  float combatClampTopViewport = 0.82f;
  float combatClampBottomViewport = 0.08f;
  bool useCombatClampViewport = true;
};
BOOST_DESCRIBE_STRUCT(ClampSettings, (),
                      (clampToScreen, screenPadding, combatClampTopViewport, combatClampBottomViewport,
                       useCombatClampViewport))

struct AnimSettings {
  std::string animator;  // child path; found in children when empty
  std::string attackTriggerName = "Attack";
  std::string moveBoolName = "IsMoving";
  std::string sprite;  // child path of the main sprite; found in children when empty
};
BOOST_DESCRIBE_STRUCT(AnimSettings, (), (animator, attackTriggerName, moveBoolName, sprite))

struct SeparationSettings {
  bool useSeparation = true;
  float sepRadius = 0.6f;
  float sepStrength = 1.2f;
  float sepMaxOffset = 0.4f;
};
BOOST_DESCRIBE_STRUCT(SeparationSettings, (), (useSeparation, sepRadius, sepStrength, sepMaxOffset))

struct AvoidanceSettings {
  bool useAllyAvoidance = true;
  float avoidRadius = 0.85f;  // at least 0.01
  float avoidLateralStrength = 2.2f;
  float avoidRepelStrength = 0.6f;
  float aheadDotBoost = 0.35f;
  float maxAvoidOffset = 1;
};
BOOST_DESCRIBE_STRUCT(AvoidanceSettings, (),
                      (useAllyAvoidance, avoidRadius, avoidLateralStrength, avoidRepelStrength, aheadDotBoost,
                       maxAvoidOffset))

struct VfxSettings {
  std::string meleeAttackVfxPrefab;
  float meleeVfxLifeTime = 0.5f;
};
BOOST_DESCRIBE_STRUCT(VfxSettings, (), (meleeAttackVfxPrefab, meleeVfxLifeTime))

struct PerfSettings {
  int separationEveryNFrames = 3;  // below 2: every frame
  int sortingEveryNFrames = 2;
  int clampEveryNFrames = 2;
};
BOOST_DESCRIBE_STRUCT(PerfSettings, (), (separationEveryNFrames, sortingEveryNFrames, clampEveryNFrames))

struct DebugSettings {
  bool logDeathRevive = false;
};
BOOST_DESCRIBE_STRUCT(DebugSettings, (), (logDeathRevive))

// The groups, as one record: the grouped form itself, and the shape of the flat values.
struct UnitSettingGroups {
  DeathReviveSettings death;
  CardSettings card;
  ShopTypeIconSettings shopTypeIcon;
  RigidbodyLockSettings rbLock;
  MovementSettings move;
  CombatTimingSettings combat;
  HealerSettings healer;
  CriticalSettings crit;
  PopupNotifySettings popup;
  RenderSettings render;
  ProjectileSettings proj;
  AoeSettings aoe;
  MultiHitSettings multi;
  PreCombatSettings pre;
  ClampSettings clamp;
  AnimSettings anim;
  SeparationSettings sep;
  AvoidanceSettings avoid;
  VfxSettings vfx;
  PerfSettings perf;
  DebugSettings dbg;
};
BOOST_DESCRIBE_STRUCT(UnitSettingGroups, (),
                      (death, card, shopTypeIcon, rbLock, move, combat, healer, crit, popup, render, proj,
                       aoe, multi, pre, clamp, anim, sep, avoid, vfx, perf, dbg))

// The flat form's values: the groups' fields as direct fields, with the flat defaults.
UnitSettingGroups DefaultFlatSettings();

struct UnitSettings : UnitSettingGroups {
  UnitAttackMode attackMode = UnitAttackMode::Melee;
  bool useGroupedInspector = true;
  float tombstoneFadeOutDuration = 0.5f;
  bool useAttackHitFallback = false;  // land the hit on a timer when the clip sends no hit event
  float attackHitFallbackDelay = 0.28f;
  int fallbackMaxHitsForMeleeMulti = 3;
  std::string _dbgName;  // log name; the object's name when empty
  bool _inspectorGroupsMigrated = false;

  // Not part of the grouped form's keys: the flat values, read from the flat keys of a file.
  UnitSettingGroups flat = DefaultFlatSettings();

  // As a unit wakes: with useGroupedInspector, migrate once, then copy the groups onto the flat values.
  void SyncInspectorLayout();
  void MigrateLegacy_ToGroups_Once();
  void SyncGroups_ToLegacy();

  // What behaviour reads (see the top of this file).
  UnitSettingGroups Resolved() const;
};
BOOST_DESCRIBE_STRUCT(UnitSettings, (UnitSettingGroups),
                      (attackMode, useGroupedInspector, tombstoneFadeOutDuration, useAttackHitFallback,
                       attackHitFallbackDelay, fallbackMaxHitsForMeleeMulti, _dbgName,
                       _inspectorGroupsMigrated))

// A settings file in either form; `source` names it in messages.
ReadResult<UnitSettings> ReadUnitSettings(std::string_view text, std::string_view source);
ReadResult<UnitSettings> LoadUnitSettings(std::string_view file);

}  // namespace keg
