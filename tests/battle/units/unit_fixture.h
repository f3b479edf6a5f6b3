// Units on a field: a world with physics and a main camera (y from -5 to 5), a live run controller
// that counts arrivals, units built as their templates build them (stats before the actor) and
// enemies on the enemy layer.
#pragma once

#include <functional>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/enemies/enemy.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"

namespace keg::test {

constexpr int kEnemyLayer = 8;
constexpr LayerMask kEnemyMask = 1u << kEnemyLayer;

// A unit's settings for tests: the advance, separation, avoidance, the screen clamp and crits off,
// so that positions and damage are exact; it hits enemies within 1.5.
inline void SetUpTestUnit(Unit& unit, const std::string& id, Unit::AttackMode mode) {
  unit.unitId = id;
  unit.settings.attackMode = mode;
  unit.settings.MigrateLegacy_ToGroups_Once();
  UnitSettingGroups& groups = unit.settings;
  groups.pre.usePreCombatMove = false;
  groups.pre.useCombatStartOffset = false;
  groups.sep.useSeparation = false;
  groups.avoid.useAllyAvoidance = false;
  groups.clamp.clampToScreen = false;
  groups.crit.enableCritical = false;
  groups.aoe.aoeEnemyLayer = kEnemyMask;
  groups.combat.range = 1.5f;
}

class ArrivalCountingController : public FakeRunController {
 public:
  ArrivalCountingController() : FakeRunController(Kind::SlotMachineFlow) {}
  int arrivals = 0;
  // Arrivals made while the gate was open are the ones the real controller throws away.
  int arrivalsWhileOpen = 0;
  void NotifyOneUnitArrived() override {
    ++arrivals;
    if (combatEngaged) ++arrivalsWhileOpen;
  }
};

// Records what the attack module tells a unit's skills, and answers with set multipliers.
class RecordingSkills : public UnitSkillTrigger {
 public:
  float speedMult = 1;
  float damageMult = 1;
  float healMult = 1;
  int extraShots = 0;
  float extraSpread = 0;
  std::vector<int> hits;
  int kills = 0;

  float GetAttackSpeedMultiplier() const override { return speedMult; }
  float GetAttackDamageMultiplier() const override { return damageMult; }
  float GetHealAmountMultiplier() const override { return healMult; }
  bool TryGetExtraProjectileAttack(int& count, float& spread) override {
    count = extraShots;
    spread = extraSpread;
    return extraShots > 0;
  }
  void OnHitEnemy(Enemy&, int dealt) override { hits.push_back(dealt); }
  void OnKillEnemy(Enemy&) override { ++kills; }
};

class UnitFieldTest : public BattleTest {
 protected:
  UnitFieldTest() : physics(world) {
    Camera::SetMain(&camera);
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    UnitDef passive = Row("veteran");
    passive.lv3PassiveEnabled = true;
    passive.lv3HpPct = 0.2f;
    passive.lv3AtkPct = 0.2f;
    catalogue->units.push_back(passive);
    database = catalogue;
    UnitDatabase::SetLoaded(database);
  }
  ~UnitFieldTest() override {
    Camera::SetMain(nullptr);
    for (const Template* t : _registered) TemplateLibrary::Unregister(*t);
  }

  ArrivalCountingController& MakeController(GamePhase phase, bool engaged) {
    auto& live = SceneObject::Create("Flow")->AddComponent<ArrivalCountingController>();
    live.phase = phase;
    live.combatEngaged = engaged;
    return live;
  }

  // A unit at `home` whose grouped settings the caller adjusts before it wakes, as a settings
  // file would. The advance, separation, avoidance, the screen clamp and crits are off unless a
  // test turns them on, so that positions and damage are exact.
  Unit& MakeUnit(const std::string& id, Unit::AttackMode mode, Vec2 home,
                 const std::function<void(Unit&)>& configure = {}) {
    Unit* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* object = SceneObject::Create(id);
      object->SetPosition(Vec3(home, Unit::kDepth));
      object->AddComponent<UnitStats>();
      Unit& unit = object->AddComponent<Unit>();
      SetUpTestUnit(unit, id, mode);
      if (configure) configure(unit);
      made = &unit;
    });
    return *made;
  }

  Enemy& MakeEnemy(Vec2 at, int hp = 1000, float radius = 0.3f) {
    SceneObject* object = SceneObject::Create("Enemy");
    object->SetLayer(kEnemyLayer);
    object->SetPosition(Vec3(at, Unit::kDepth));
    object->AddComponent<CircleCollider>(radius);
    Enemy& enemy = object->AddComponent<Enemy>();
    enemy.maxHpThisWave = enemy.hp = hp;
    enemy.baseSpeed = enemy.speed = 0;  // targets stand where they are put
    return enemy;
  }

  // A template registered by name for the test's length.
  const Template& Register(std::unique_ptr<Template> t) {
    _templates.push_back(std::move(t));
    TemplateLibrary::Register(*_templates.back());
    _registered.push_back(_templates.back().get());
    return *_templates.back();
  }

  void StepFor(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
  }

  Camera camera{1080, 1920};
  PhysicsWorld physics;

 private:
  std::vector<std::unique_ptr<Template>> _templates;
  std::vector<const Template*> _registered;
};

}  // namespace keg::test
