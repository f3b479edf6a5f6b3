// EnemyRegistry: the live enemies, in the order they were enabled. An enemy is listed while its
// component is enabled and it has not died, so a falling enemy (drop-in) is not listed.
//
// Damage can remove enemies, and a kill can end the wave and clear the field, so whoever hurts
// enemies in a loop walks a snapshot:
//   for (Enemy* enemy : EnemyRegistry::GetAliveSnapshot()) enemy->TakeDamage(dmg, attacker);
//
// Crowd rules ask for the enemies around one of them, which a walk of the whole list would make
// cost the square of the field:
//   for (const Enemy* other : EnemyRegistry::Near(self, radius)) ...   // then its own distance test
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;
class Unit;

class EnemyRegistry {
 public:
  // Both ignore nullptr; registering twice lists once.
  static void Register(Enemy* enemy);
  static void Unregister(Enemy* enemy);
  static const std::vector<Ref<Enemy>>& Alive();
  static int AliveCount();
  // A new list of the live entries.
  static std::vector<Ref<Enemy>> GetAliveSnapshot();
  static void ClearAll();
  // Nothing for dmg <= 0; otherwise every enemy of a snapshot takes the hit.
  static void DamageAll(int dmg, Unit* attacker);

  // The live enemies within `radius` of `point` on the ground, and perhaps a few a little farther:
  // the caller's own distance test decides, so that it finds exactly the ones a walk of Alive()
  // would. They come by place (cell by cell, each cell in the list's order), the same on every
  // run. The list is reused by the next call.
  static const std::vector<const Enemy*>& Near(Vec2 point, float radius);
  // A live enemy's step across the ground this frame, however it moved: Near widens its search by
  // the longest, so that an enemy that moved since the frame's index was made is still found.
  static void NoteStep(float distance);

 private:
  static std::vector<Ref<Enemy>>& List();
};

}  // namespace keg
