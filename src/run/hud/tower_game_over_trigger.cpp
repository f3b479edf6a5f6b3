/*
 * Narrows trigger contacts down to enemies and tells them they reached the goal line.
 */
#include "run/hud/tower_game_over_trigger.h"

#include "battle/enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "run/slot_machine_flow.h"

namespace keg {

void TowerGameOverTrigger::Awake() {
  if (Collider* collider = GetComponent<Collider>()) collider->isTrigger = true;
}

void TowerGameOverTrigger::OnTriggerEnter(Collider& other) {
  if (requireCombatEngaged) {
    const SlotMachineFlow* flow = SlotMachineFlow::I.get();
    // Contacts dropped here are not recorded in _processed, so the same enemy can still count on a
    // later entry.
    if (!flow || flow->Phase() != GamePhase::Combat || !flow->CombatEngaged()) return;
  }
  SceneObject& own = other.object();
  SceneObject* root = own.root();
  if (!own.CompareTag(enemyTag) && !(root && root->CompareTag(enemyTag))) return;
  Enemy* enemy = root ? root->GetComponent<Enemy>() : nullptr;
  if (!enemy) enemy = own.GetComponent<Enemy>();
  if (!enemy) return;
  // insert reports false for an enemy already in the set, so a second collider of the same enemy
  // changes nothing.
  if (processOncePerEnemy && !_processed.insert(Ref<Enemy>(enemy)).second) return;
  enemy->ReachedGoalLine();
}

}  // namespace keg
