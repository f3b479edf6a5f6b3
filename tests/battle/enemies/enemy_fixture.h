// A battle world with physics, a catalogue of one unit per role, and makers for enemies, units and
// the tower, each as the shipped templates wire them (collider and body on the enemy's root).
#pragma once

#include <memory>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/enemies/tower_registry.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_registry.h"
#include "battle/units/unit_stats.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace keg::test {

class EnemyTest : public BattleTest {
 protected:
  EnemyTest() {
    auto catalogue = std::make_shared<UnitDatabase>();
    catalogue->units.push_back(Row("tank", UnitDef::Rare::normal, UnitDef::Role::Tank));
    catalogue->units.push_back(Row("fighter", UnitDef::Rare::normal, UnitDef::Role::Melee));
    catalogue->units.push_back(Row("archer", UnitDef::Rare::normal, UnitDef::Role::Ranged));
    catalogue->units.push_back(Row("healer", UnitDef::Rare::normal, UnitDef::Role::Support));
    for (UnitDef& row : catalogue->units) row.baseHP = 100;
    roles = catalogue;
    TowerRegistry::Invalidate("");
  }

  // An enemy at a place, its settings adjusted before it wakes; the test's catalogue bound.
  Enemy& MakeEnemy(Vec3 at, const std::function<void(Enemy&)>& tune = {}) {
    Enemy* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* root = SceneObject::Create("Enemy");
      root->SetPosition(at);
      root->AddComponent<CircleCollider>(0.3f);
      root->AddComponent<Rigidbody>().isKinematic = true;
      made = &root->AddComponent<Enemy>();
      made->unitDatabase = roles;
      if (tune) tune(*made);
    });
    return *made;
  }

  // A unit that stands still: its own step is off, so it is listed by hand.
  Unit& MakeUnit(const std::string& id, Vec3 at, int hp = 100) {
    SceneObject* object = SceneObject::Create(id);
    object->SetPosition(at);
    object->AddComponent<CircleCollider>(0.3f);
    Unit& unit = object->AddComponent<Unit>();
    unit.unitId = id;
    UnitDatabase::SetLoaded(roles);
    object->AddComponent<UnitStats>();
    unit.SetHp(hp);
    unit.SetEnabled(false);
    UnitRegistry::Register(&unit);
    return unit;
  }

  SceneObject& MakeTower(Vec3 at) {
    SceneObject* tower = SceneObject::Create("Keg");
    tower->SetTag("tower");
    tower->SetPosition(at);
    return *tower;
  }

  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
  }

  std::shared_ptr<const UnitDatabase> roles;
  PhysicsWorld physics{world};
};

}  // namespace keg::test
