/*
 * Drives one unit through the phases of a run: it advances and fights in combat, and goes home,
 * refills and revives outside it. Awake resolves the settings, then the links, then the stats,
 * each step relying on the one before. Update notices phase changes, hands them to OnPhaseChanged
 * and picks the tick for the frame. HP and level live in UnitStats, whose signals come back here
 * to refresh the bar and to start the dead state. _isDead is kept apart from HP, because HP can be
 * refilled while the unit is still in its dead state.
 */
#include "battle/units/unit.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/enemy.h"
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/unit_shop_type_icon.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_registry.h"
#include "battle/units/unit_stats.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"

namespace keg {
namespace {

constexpr float kDefaultDeadShowSeconds = 0.75f;
constexpr float kMinSpeedFactor = 0.01f;
constexpr float kMinCloneStatMultiplier = 0.01f;
constexpr float kMinCloneVisualScale = 0.01f;
constexpr float kFallbackVisualHalfWidth = 0.35f;
constexpr float kMinVisualHalfWidth = 0.01f;
constexpr float kMinHitboxSide = 0.01f;
constexpr float kMinColliderScale = 0.0001f;

// A child given by its path below `root`; nullptr for an empty path or no such child.
SceneObject* ChildAt(const SceneObject& root, const std::string& path) {
  return path.empty() ? nullptr : root.Find(path);
}

template <class T>
T* ComponentAt(const SceneObject& root, const std::string& path, bool includeInactive) {
  // A path that leads to a child settles the matter: if that child lacks the component the result
  // is nullptr, with no wider search. Only an empty path or a missing child falls back to
  // searching the whole subtree.
  if (SceneObject* child = ChildAt(root, path)) return child->GetComponent<T>();
  return root.GetComponentInChildren<T>(includeInactive);
}

std::string PhaseName(std::optional<GamePhase> phase) {
  return phase ? std::string(Format("{0}", *phase)) : std::string("None");
}

// One frame's cache of the strongest live unit, shared by every enemy that asks.
int s_cachedMaxPlacedBaseDamage = 1;
int64_t s_cachedMaxPlacedBaseDamageFrame = -1;
// Kept beside the frame number because another world could ask at the same frame count.
const World* s_cachedMaxPlacedBaseDamageWorld = nullptr;

}  // namespace

Unit::Unit() : _advance(*this), _steering(*this), _drawOrder(*this), _death(*this) {}

Unit::~Unit() = default;

UnitAttack* Unit::AttackModule() const {
  return _attackModule.get();
}

UnitSkillTrigger* Unit::SkillTrigger() const {
  return _skillTrigger.get();
}

SceneObject* Unit::visualRoot() const {
  return _visualRoot.get();
}

SpriteRenderer* Unit::mainSprite() const {
  return _sprite.get();
}

void Unit::PlaceAt(Vec2 point) {
  object().SetPosition(Vec3(point, kDepth));
}

void Unit::Awake() {
  homePos = object().position();
  _dbgName = settings._dbgName.empty() ? object().name() : settings._dbgName;
  // The record is resolved first: every look-up below reads its paths.
  settings.SyncInspectorLayout();
  _cfg = settings.Resolved();
  // Active children are tried first. The second call below then searches inactive ones as well,
  // and since ResolveLinks fills only empty links, an active match is never replaced.
  ResolveLinks(false);

  if (!GetComponent<UnitShopTypeIcon>()) object().AddComponent<UnitShopTypeIcon>();
  UnitAttack* attack = GetComponent<UnitAttack>();
  // The unit always ends up with an attack module, which is why Update can call its combat ticks
  // without a null check.
  if (!attack) attack = &object().AddComponent<UnitAttack>();
  attack->owner = this;
  _attackModule = attack;
  _skillTrigger = GetComponent<UnitSkillTrigger>();
  if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->Bind(*this, unitDef);

  EnsureStats();
  _steering.Bind(GetComponent<Rigidbody>(), std::abs(id()));
  RefreshCachedSquares();
  CacheColliders();
  SubscribeStats();

  ResolveLinks(true);
  // Bound again because the second look-up may just have found the animator.
  _anim.Bind(_anim.animator(), _cfg.anim);
  _drawOrder.CacheTargets();
  if (_cachedCols.empty()) CacheColliders();

  // A unit that wakes without HP goes straight to the hidden dead state, with no brief display of
  // the body.
  if (const UnitStats* s = stats.get(); s && s->hp <= 0) {
    EnterDeadState(false);
    return;
  }
  SetVisualActive(true);
  SetHpBarActive(true);
  SetCollidersEnabled(true);
}

void Unit::ResolveLinks(bool includeInactive) {
  const SceneObject& self = object();
  if (!_anim.animator())
    _anim.Bind(ComponentAt<Animator>(self, _cfg.anim.animator, includeInactive), _cfg.anim);
  if (!_sprite) _sprite = ComponentAt<SpriteRenderer>(self, _cfg.anim.sprite, includeInactive);
  if (!_visualRoot) _visualRoot = ChildAt(self, _cfg.render.visualRoot);
  if (!visualController) visualController = self.GetComponentInChildren<UnitVisualController>(true);
  if (!hpBar) hpBar = self.GetComponentInChildren<HPbar>(true);
}

void Unit::Start() {
  // Taken again, as the object may have been moved to its place since Awake.
  homePos = object().position();
  PushStatsToUI();
  SetMoving(false);
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(level(), false);
}

void Unit::OnEnable() {
  UnitRegistry::Register(this);
}

void Unit::OnDisable() {
  UnitRegistry::Unregister(this);
  _death.DestroyDeadPrefabInstance();
}

void Unit::OnDestroy() {
  _death.DestroyDeadPrefabInstance();
}

// Copies identity, settings and home only. HP, the dead flag and the component links are not
// carried over, and a source of another type is ignored.
void Unit::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const Unit*>(&source);
  if (!other) return;
  unitId = other->unitId;
  unitDef = other->unitDef;
  settings = other->settings;
  homePos = other->homePos;
}

void Unit::SubscribeStats() {
  UnitStats* s = stats.get();
  if (!s) return;
  // Disconnecting first leaves a single connection however often this runs; with two, one death
  // would be handled twice.
  s->OnStatusChanged.Disconnect(*this, &Unit::OnStatsStatusChanged);
  s->OnStatusChanged.Connect(*this, &Unit::OnStatsStatusChanged);
  s->OnDied.Disconnect(*this, &Unit::OnStatsDied);
  s->OnDied.Connect(*this, &Unit::OnStatsDied);
}

void Unit::OnStatsStatusChanged(float ratio, int newLevel) {
  if (HPbar* bar = hpBar.get()) bar->SetStatus(ratio, newLevel);
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(newLevel, false);
}

void Unit::OnStatsDied() {
  LogInfo("[Unit][DIED] " + _dbgName + " OnStatsDied called");
  // The attack module is taken out of combat before the dead state begins, by the same call that
  // ends a combat phase.
  if (UnitAttack* attack = _attackModule.get()) attack->OnPhaseExitCombat();
  EnterDeadState(true);
}

void Unit::Update() {
  // Units fight under either controller; only the engage gate and the damage multiplier are the
  // live one's.
  RunController* live = RunControllers::Live();
  if (!live) return;
  const GamePhase phase = live->phase;
  // _lastPhase starts empty, so the first frame under a live controller counts as a change. A unit
  // that appears in the middle of combat thus still gets its combat setup.
  if (!_lastPhase || *_lastPhase != phase) {
    std::optional<GamePhase> previous = _lastPhase;
    _lastPhase = phase;
    LogInfo(Format("[Unit][PhaseChange] {0} prev={1} next={2} pos={3} home={4}", object().name(),
                   PhaseName(previous), phase, object().position(), homePos));
    OnPhaseChanged(previous, phase);
    // A skill clone removes itself as combat ends, and does nothing more.
    if (object().IsDestroyRequested()) return;
  }

  _steering.ApplyRigidbodyLock();
  if (phase != GamePhase::Combat) {
    ReturnHomeTick();
    SetMoving(false);
  } else if (!live->combatEngaged) {
    // Until the two sides engage, the unit only advances; no attack or heal tick runs yet.
    _advance.Tick();
  } else if (AliveForCombat()) {
    if (IsHealerMode())
      _attackModule->CombatTick_Healer();
    else
      _attackModule->CombatTick_Attack();
  } else {
    SetMoving(false);
  }
  // Comes last so that sorting and clamping see the position this frame's movement has led to.
  _drawOrder.ApplySortingAndClamp();
}

// The dead flag outranks HP. A unit without stats counts as alive until that flag is set.
bool Unit::AliveForCombat() const {
  if (_isDead) return false;
  const UnitStats* s = stats.get();
  return !s || s->hp > 0;
}

void Unit::OnPhaseChanged(std::optional<GamePhase> previous, GamePhase next) {
  UnitAttack* attack = _attackModule.get();
  if (next == GamePhase::Combat) {
    _stopMoveUntil = 0;
    if (UnitStats* s = stats.get()) s->hpRegained = 0;
    _advance.Begin();
    if (attack) {
      // Zero lies in the past for the game clock, so no cooldown or target search delay carries
      // over from an earlier combat.
      attack->nextAttackTime = 0;
      attack->currentHealTarget.Reset();
      attack->nextReacquireAt = 0;
      attack->ResetAttackCycle();
    }
    if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->OnCombatEnter();
    return;
  }

  if (attack) attack->OnPhaseExitCombat();
  if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->OnCombatExit();
  // An empty previous phase compares unequal to Combat, so a unit whose first phase is the shop is
  // not sent home.
  if (previous == GamePhase::Combat) {
    // A clone leaves before the refill and revive steps; Update sees the destroy request and stops
    // there.
    if (_isSkillClone) {
      Destroy(object());
      return;
    }
    TeleportHome();
  }
  // Both the unit's own setting and the global switch must allow this. It runs on entering any
  // phase other than combat, whether or not the unit fought.
  if (_cfg.death.reviveOnShopStart && AllowReviveOnShopStart_Global) {
    if (UnitStats* s = stats.get()) {
      // Both tests are needed: TeleportHome may already have refilled the HP of a fallen unit, and
      // then only _isDead shows that it has to be revived.
      if (_isDead || s->hp <= 0) {
        ReviveNow();
      } else {
        s->SetHpFull();
        PushStatsToUI();
        SetVisualActive(true);
        SetHpBarActive(true);
        SetCollidersEnabled(true);
      }
    }
  }
  SetMoving(false);
}

// Refills HP for the living and the dead alike but leaves _isDead alone; clearing it is left to
// ReviveNow.
void Unit::TeleportHome() {
  if (UnitAttack* attack = _attackModule.get()) attack->ResetAttackCycle();
  _stopMoveUntil = 0;
  object().SetPosition(homePos);
  ClampToScreen();
  if (UnitStats* s = stats.get()) {
    s->SetHpFull();
    PushStatsToUI();
    if (HPbar* bar = hpBar.get()) {
      bar->ResetToFull();
      bar->SetStatus(HpRatio(), level());
    }
  }
  SetMoving(false);
  _advance.Reset();
}

UnitStats* Unit::EnsureStats() {
  // Searched once and kept, inactive children included. While nothing is found, each call searches
  // again.
  if (!stats) stats = object().GetComponentInChildren<UnitStats>(true);
  return stats.get();
}

int Unit::MaxHP() const {
  const UnitStats* s = stats.get();
  return s ? s->MaxHP() : 1;
}

// Without stats, HP, maximum HP, level and damage all read as 1, while HpRatio reads 0.
int Unit::hp() const {
  const UnitStats* s = stats.get();
  return s ? s->hp : 1;
}

void Unit::SetHp(int value) {
  UnitStats* s = EnsureStats();
  if (!s) return;
  // From zero HP the stats are filled first, so the wanted value is then reached by losing HP from
  // full, not by healing a fallen unit.
  if (s->hp <= 0) s->SetHpFull();
  // With 40 of 100 HP, a value of 70 heals 30, a value of 25 loses 15, and 150 is cut to 100 and
  // heals 60.
  value = std::clamp(value, 0, s->MaxHP());
  if (value > s->hp)
    s->Heal(value - s->hp);
  else if (value < s->hp)
    // The setter means exactly this HP: the level-3 damage-taken multiplier is for hits.
    s->LoseHp(s->hp - value);
  PushStatsToUI();
}

int Unit::level() const {
  const UnitStats* s = stats.get();
  return s ? s->level : 1;
}

void Unit::SetLevel(int value) {
  UnitStats* s = EnsureStats();
  if (!s) return;
  s->SetLevel(std::max(1, value), true);
  PushStatsToUI();
  // Shows the level the stats hold after the call, not the one asked for.
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(s->level, false);
}

int Unit::Damage() const {
  const UnitStats* s = stats.get();
  return s ? s->Damage() : 1;
}

float Unit::HpRatio() const {
  const UnitStats* s = stats.get();
  return s ? s->HpRatio() : 0;
}

void Unit::TakeDamage(int dmg) {
  UnitStats* s = EnsureStats();
  if (!s) return;
  // The emergency heal gets its chance before the hit lands. HP is read after it, so the pair
  // reported below covers the hit alone.
  if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->TryEmergencyHealBeforeIncomingDamage(dmg);
  int before = s->hp;
  s->TakeDamage(dmg);
  // A fatal hit is not reported as damage to the skill trigger; death is handled through the
  // OnDied signal.
  if (s->hp <= 0) return;
  if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->OnOwnerDamaged(before, s->hp);
}

void Unit::Heal(int amount) {
  UnitStats* s = EnsureStats();
  if (!s) return;
  int before = s->hp;
  s->Heal(amount);
  if (UnitSkillTrigger* trigger = _skillTrigger.get()) trigger->OnOwnerHealed(before, s->hp);
}

bool Unit::TryUpgrade(int maxLevel) {
  UnitStats* s = EnsureStats();
  // A refusal leaves everything untouched, so the caller can rely on false meaning no change.
  if (!_cfg.card.canUpgrade || !s || s->level >= maxLevel) return false;
  s->SetLevel(s->level + 1, true);
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(s->level, true);
  PushStatsToUI();
  return true;
}

void Unit::PushStatsToUI() {
  if (HPbar* bar = hpBar.get()) bar->SetStatus(HpRatio(), level());
}

float Unit::GetInterval() const {
  float base = IsHealerMode() ? _cfg.healer.healInterval : _cfg.combat.attackInterval;
  float speed = std::max(kMinSpeedFactor, _cfg.move.attackSpeedMult);
  // Speeds multiply and divide the interval: a base of 1.2 s at 1.5 and 2 gives 1.2 / 3 = 0.4 s.
  // The floor on each factor keeps the divisor above zero.
  if (const UnitStats* s = stats.get()) speed *= std::max(kMinSpeedFactor, s->GetLv3AttackSpeedMult());
  return base / speed;
}

float Unit::GetHealPercentUI() const {
  int steps = 0;
  // Level 1 adds nothing. With a base share of 0.1 and 0.05 per level, level 3 counts two steps
  // and heals 0.2 of the target's maximum HP; the result stops at 1.
  if (const UnitStats* s = stats.get(); s && s->level >= 2) steps = s->level - 1;
  float share = _cfg.healer.baseHealPercentOfTargetMaxHp +
                static_cast<float>(steps) * _cfg.healer.healPercentAddPerFusionLevel;
  return std::clamp(share, 0.0f, 1.0f);
}

float Unit::GetActualRangeRadius() const {
  return std::max(0.0f, IsHealerMode() ? _cfg.healer.healRange : _cfg.combat.range);
}

float Unit::GetStopDuration() const {
  return IsHealerMode() ? _cfg.healer.attackStopDuration_Heal : _cfg.combat.attackStopDuration;
}

// Squares let distances be compared without a square root. They are copies, so a change to the
// ranges or to stopEpsilon in _cfg takes effect only after another call.
void Unit::RefreshCachedSquares() {
  _rangeSqr = _cfg.combat.range * _cfg.combat.range;
  _healRangeSqr = _cfg.healer.healRange * _cfg.healer.healRange;
  _stopEpsilonSqr = _cfg.move.stopEpsilon * _cfg.move.stopEpsilon;
}

void Unit::SetMoveSpeedMult(float mult) {
  mult = std::max(kMinSpeedFactor, mult);
  // Written to the record's two forms as well, so that a later sync keeps it.
  _cfg.move.moveSpeedMult = settings.move.moveSpeedMult = settings.flat.move.moveSpeedMult = mult;
}

void Unit::SetAttackSpeedMult(float mult) {
  mult = std::max(kMinSpeedFactor, mult);
  _cfg.move.attackSpeedMult = settings.move.attackSpeedMult = settings.flat.move.attackSpeedMult = mult;
}

void Unit::SetCollidersEnabled(bool on) {
  for (const Ref<Collider>& collider : _cachedCols)
    if (Collider* c = collider.get()) c->SetEnabled(on);
}

void Unit::CacheColliders() {
  _cachedCols.clear();
  // Inactive children are included, because SetCollidersEnabled touches nothing outside this list.
  // A collider added later is not switched until the list is built again.
  for (Collider* c : object().GetComponentsInChildren<Collider>(true)) _cachedCols.emplace_back(c);
}

void Unit::SetVisualActive(bool on) {
  SceneObject* root = _visualRoot.get();
  // Without a visual root the unit's own object is switched instead.
  if (!root) root = &object();
  if (root->activeSelf() != on) root->SetActive(on);
}

void Unit::SetHpBarActive(bool on) {
  HPbar* bar = hpBar.get();
  if (bar && bar->object().activeSelf() != on) bar->object().SetActive(on);
}

void Unit::ShowFullHpBar() {
  HPbar* bar = hpBar.get();
  if (!bar) return;
  bar->ShowBarOnly();
  bar->ResetToFull();
  // Comes after ResetToFull so that the bar ends on the real ratio and level.
  bar->SetStatus(HpRatio(), level());
}

void Unit::EnterDeadState(bool showBriefly) {
  _isDead = true;
  SetMoving(false);
  // Cancels a hide still pending from an earlier death, which would otherwise cut this display
  // short.
  _death.StopHideRoutine();
  if (_cfg.death.disableColliderWhenDead) SetCollidersEnabled(false);
  if (HPbar* bar = hpBar.get()) bar->HideBarOnly();
  _death.ApplyDeadSpriteVisual();
  if (!showBriefly) {
    // Without a visual root this deactivates the unit itself: templates give it a child root.
    SetVisualActive(false);
    _death.DestroyDeadPrefabInstance();
    return;
  }
  SetVisualActive(true);
  float delay = _cfg.death.deadSpriteShowDuration;
  // A delay of zero or less does not mean hiding at once: the body then stays for 0.75 s.
  _death.HideDeadVisualAfterDelay(delay > 0 ? delay : kDefaultDeadShowSeconds);
}

void Unit::ReviveNow() {
  UnitStats* s = stats.get();
  if (!s) return;
  int before = s->hp;
  _isDead = false;
  // A hide still waiting from the death would otherwise make the revived unit vanish.
  _death.StopHideRoutine();
  s->SetHpFull();
  PushStatsToUI();
  SetVisualActive(true);
  _death.RestoreAliveVisualState();
  if (HPbar* bar = hpBar.get()) {
    bar->HideBarOnly();
    bar->ResetToFull();
    bar->SetStatus(HpRatio(), level());
  }
  SetCollidersEnabled(true);
  if (_cfg.dbg.logDeathRevive) LogInfo(Format("[Unit][REVIVE] {0} HP {1} -> {2}", _dbgName, before, s->hp));
}

void Unit::OnShopStart() {
  if (!object().activeSelf()) object().SetActive(true);
  if (UnitStats* s = stats.get()) {
    // Revives without consulting the reviveOnShopStart setting, unlike OnPhaseChanged.
    if (_isDead || s->hp <= 0) {
      ReviveNow();
    } else {
      s->SetHpFull();
      PushStatsToUI();
    }
  } else {
    PushStatsToUI();
  }
  SetVisualActive(true);
  // Must follow ReviveNow, which hides the bar.
  ShowFullHpBar();
}

// Undoes the hidden dead state that Awake gives a unit without HP. HP above zero is kept as it is;
// only an empty unit is filled.
void Unit::ForceShowOnSpawn() {
  if (UnitStats* s = stats.get(); s && s->hp <= 0) s->SetHpFull();
  _isDead = false;
  _death.StopHideRoutine();
  SetVisualActive(true);
  _death.RestoreAliveVisualState();
  ShowFullHpBar();
  if (_cachedCols.empty()) CacheColliders();
  SetCollidersEnabled(true);
}

void Unit::ConfigureAsSkillClone(float statMultiplier, float alpha, float visualScale) {
  auto tune = [](UnitSettingGroups& g) {
    g.death.reviveOnShopStart = false;
    g.death.hideVisualWhenDead = false;
    g.pre.usePreCombatMove = false;
    g.pre.useCombatStartOffset = false;
  };
  // All three copies are changed, so that resolving the settings again cannot bring the revive or
  // the opening move back.
  tune(_cfg);
  tune(settings);
  tune(settings.flat);
  _isSkillClone = true;
  _advance.MarkDoneAndReported();
  _skillCloneAlpha = std::clamp(alpha, 0.0f, 1.0f);
  // Kept between 0.01 and 1, so a clone can match its full HP but not exceed it.
  _skillCloneStatMultiplier = std::clamp(statMultiplier, kMinCloneStatMultiplier, 1.0f);
  _skillCloneVisualScale = std::max(visualScale, kMinCloneVisualScale);
  // Out of the registry, the clone is no longer found by scans of it, such as a totem's radius
  // search or GetMaxPlacedBaseDamage.
  UnitRegistry::Unregister(this);

  if (EnsureStats())
    SetHp(std::max(1, RoundHalfEven(static_cast<float>(MaxHP()) * _skillCloneStatMultiplier)));
  if (UnitVisualController* visual = visualController.get()) {
    visual->SetExtraVisualScale(_skillCloneVisualScale);
    visual->SetExtraAlpha(_skillCloneAlpha);
  }
  for (SpriteRenderer* renderer : object().GetComponentsInChildren<SpriteRenderer>(true))
    renderer->color.a *= _skillCloneAlpha;
  for (CanvasGroup* group : object().GetComponentsInChildren<CanvasGroup>(true))
    group->alpha *= _skillCloneAlpha;
}

Vec3 Unit::GetVisualCenterWorld() const {
  const SpriteRenderer* renderer = nullptr;
  if (const UnitVisualController* visual = visualController.get()) renderer = visual->targetRenderer.get();
  if (!renderer) renderer = _sprite.get();
  if (renderer) {
    // The middle of the drawn bounds is used, which can differ from the object's position when the
    // sprite's pivot is off centre. Depth still comes from the object.
    Vec2 c = renderer->worldBounds().center();
    return {c.x, c.y, renderer->object().position().z};
  }
  if (const SceneObject* root = _visualRoot.get()) return root->position();
  return object().position();
}

float Unit::GetVisualHalfWidthWorld() const {
  const SpriteRenderer* renderer = nullptr;
  if (const UnitVisualController* visual = visualController.get()) renderer = visual->targetRenderer.get();
  if (!renderer) renderer = _sprite.get();
  // Without a renderer there is nothing to measure, so a fixed 0.35 stands in; a measured half
  // width is never below 0.01.
  if (!renderer) return kFallbackVisualHalfWidth;
  return std::max(kMinVisualHalfWidth, renderer->worldBounds().width * 0.5f);
}

void Unit::NotifyPopupPayload(Enemy* target, int finalDamage, bool isCrit, int baseDamage) {
  if (!_cfg.popup.notifyPopupPayloadToEnemy || !target) return;
  DamagePopupPayload payload;
  payload.damage = finalDamage;
  payload.baseDamage = baseDamage;
  payload.isCritical = isCrit;
  payload.grade = _cfg.card.grade;
  payload.source = this;
  payload.target = target;
  payload.worldPos = target->object().position();
  DeliverPopupPayload(target->object(), _cfg.popup.popupPayloadMessageName, payload);
}

void Unit::FitMeleeHitboxToUnit_Public(SceneObject* hitbox) {
  if (!hitbox) return;
  Vec2 size{1, 1};
  const SpriteRenderer* sprite = _sprite.get();
  if (!sprite) sprite = object().GetComponentInChildren<SpriteRenderer>(true);
  if (sprite && sprite->sprite()) size = glm::max(sprite->worldBounds().size(), Vec2(kMinHitboxSide));

  float m = std::max(_cfg.aoe.meleeAoeHitboxScaleMultiplier, kMinHitboxSide);
  Vec2 target = size * m;
  // The smaller side wins, so a uniform hitbox does not reach beyond the scaled sprite on either
  // axis.
  if (_cfg.aoe.meleeAoeUniformScale) target = Vec2(std::min(target.x, target.y));

  Collider* collider = hitbox->GetComponent<Collider>();
  if (!collider) collider = hitbox->GetComponentInChildren<Collider>(true);
  if (!collider) return;
  // Reset before the scale is measured, so that the hitbox's own earlier scale does not enter the
  // divisor.
  hitbox->SetLocalScale(Vec3(1, 1, 1));
  Vec3 scale = glm::abs(collider->object().lossyScale());
  // Collider sizes are local while the target is in world units, hence the division by world
  // scale. A target of 1.6 by 1.2 at scale 2 gives a box of 0.8 by 0.6, or a circle of radius 0.3.
  // The floor avoids dividing by zero.
  Vec2 divisor = glm::max(Vec2(scale.x, scale.y), Vec2(kMinColliderScale));

  if (auto* circle = dynamic_cast<CircleCollider*>(collider)) {
    circle->SetRadius(std::min(target.x, target.y) * 0.5f / divisor.x);
    circle->isTrigger = true;
  } else if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
    box->SetSize(target / divisor);
    box->isTrigger = true;
  } else {
    SceneObject& holder = collider->object();
    Vec3 local = holder.localScale();
    // Other shapes have no size to set here, so their object is stretched by target over sprite
    // size: 2 by 1 with a uniform target of 1.5 gives factors 0.75 and 1.5.
    Vec2 factor = target / glm::max(size, Vec2(kMinHitboxSide));
    holder.SetLocalScale(Vec3(local.x * factor.x, local.y * factor.y, local.z));
  }
  // Colliders read their pose from the transform on every query: there is nothing to push.
}

int Unit::GetMaxPlacedBaseDamage() {
  const World* world = World::CurrentOrNull();
  int64_t frame = Time().frameCount;
  // The first caller in a frame pays for the scan and the rest share its answer, so damage changed
  // later in that frame shows up only in the next one.
  if (s_cachedMaxPlacedBaseDamageFrame == frame && s_cachedMaxPlacedBaseDamageWorld == world)
    return s_cachedMaxPlacedBaseDamage;
  const RunController* live = RunControllers::SlotMachine();
  float mult = live ? live->globalUnitDamageMult : 1;
  int best = 1;
  for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
    const Unit* unit = ref.get();
    if (!unit->object().activeInHierarchy() || unit->hp() <= 0) continue;
    // Rounded after the run's multiplier: 7 at 1.5 is 10.5, which gives 10. The result is at least
    // 1, also when no unit is standing.
    int base = std::max(1, RoundHalfEven(static_cast<float>(std::max(1, unit->Damage())) * mult));
    best = std::max(best, base);
  }
  s_cachedMaxPlacedBaseDamage = best;
  s_cachedMaxPlacedBaseDamageFrame = frame;
  s_cachedMaxPlacedBaseDamageWorld = world;
  return best;
}

}  // namespace keg
