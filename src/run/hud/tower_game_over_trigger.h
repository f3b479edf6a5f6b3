// TowerGameOverTrigger: the zone at the keg. An enemy (tagged enemyTag, on the collider or its
// root) that enters it during engaged combat reaches the goal line: it hits the tower and leaves.
// Each enemy counts once until the trigger is disabled.
#pragma once

#include <set>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class Enemy;

class TowerGameOverTrigger : public Component {
 public:
  std::string enemyTag = "Enemy";
  bool requireCombatEngaged = true;
  bool processOncePerEnemy = true;

 protected:
  void Awake() override;
  void OnDisable() override { _processed.clear(); }
  void OnTriggerEnter(Collider& other) override;

 private:
  std::set<Ref<Enemy>> _processed;
};

}  // namespace keg
