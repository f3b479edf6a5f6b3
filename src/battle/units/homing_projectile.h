// HomingProjectile: a unit's damage shot. It turns towards its target enemy (at most turnRateDeg
// a second), sweeps a circle along each frame's path so that a fast shot cannot pass through an
// enemy, and hits whatever enemy its path meets first, target or not. A single shot damages that
// enemy; an area shot explodes around the hit point. A shot whose target dies flies on straight.
// A ring shows the explosion's reach.
//
// The shooter's on-hit and on-kill skills hear of the hit only when it handed the shot a popup
// payload; the payload also reaches the damaged enemy just before the damage, for its number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/units/damage_popup_payload.h"
#include "battle/units/unit_settings.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;
class SortingGroup;
class SpriteRenderer;
class Unit;

class HomingProjectile : public Component {
 public:
  enum class SpriteForward { Right = 0, Up = 1, Left = 2, Down = 3 };
  static constexpr float FIXED_Z = 0.4f;

  // Settings.
  float speed = 10;
  float turnRateDeg = 720;
  bool faceMoveDirection = true;
  SpriteForward spriteForward = SpriteForward::Right;
  float lifeTime = 3;
  int damage = 5;
  float popupDelay = 0.07f;
  std::vector<std::string> randomSprites;
  bool rerollSpriteOnInit = false;
  Ref<SpriteRenderer> spriteTarget;
  float hitRadius = 0.18f;
  LayerMask enemyLayer = 0;  // 0: every layer but 2
  float minSweepDistance = 0.001f;
  bool useAoe = false;
  float aoeRadius = 2;
  int aoeDamage = 0;  // 0 or less: `damage`
  int aoeMaxTargets = 0;
  LayerMask aoeEnemyLayer = 0;  // 0: the live enemy list
  bool aoeCenterOnHitPoint = true;
  bool forceTopmost = true;
  int topmostOrder = 99999;
  std::string rangeCirclePrefab;  // a drawn circle when empty
  float rangeCircleLifeTime = 0.25f;
  bool showHitRadiusOnSingleHit = false;
  bool showAoeRadiusOnAoeHit = true;
  float rangeCircleBaseWorldDiameter = 1;
  int ringSegments = 48;
  int ringExtraSortingOrder = 5;
  float ringZOffset = -0.2f;
  std::string ringSortingLayerName = "FX";

  // Run-time state.
  Ref<Enemy> target;
  Ref<Unit> attacker;
  Vec2 velocityDir{1, 0};
  double dieAt = 0;
  bool hasHit = false;

  void Init(Enemy* target, float speed, int damage, Vec2 initialDir, Unit* attacker);
  void InitAoe(Enemy* target, float speed, int damage, Vec2 initialDir, float aoeRadius, int aoeDamage,
               int aoeMaxTargets, LayerMask aoeEnemyLayer, Unit* attacker, bool centerOnHitPoint);
  void OnProjectilePopup(const DamagePopupPayload& payload) { _popupPayload = payload; }
  bool hasPopupPayload() const { return _popupPayload.has_value(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Begin(Enemy* target, float speed, int damage, Vec2 initialDir, Unit* attacker);
  bool SweepForHit(Vec2 from, Vec2 to, Enemy*& hit, Vec2& point) const;
  void HitEnemy(Enemy& enemy, Vec2 point);
  void Explode(Vec2 center);
  void DamageOne(Enemy& enemy, int amount, bool reportFullAmount);
  void ApplyRandomSprite();
  void ApplyTopmostOrder();
  void ApplyFacing();
  void ShowRing(Vec2 center, float radius);

  std::optional<DamagePopupPayload> _popupPayload;
  Vec2 _prevPos{0, 0};
  bool _spriteAppliedOnce = false;
  Ref<SortingGroup> _sg;
  std::vector<Ref<SpriteRenderer>> _srs;
};

// The enemy that owns a collider: on its object or a parent.
Enemy* EnemyOf(const Collider& collider);

}  // namespace keg
