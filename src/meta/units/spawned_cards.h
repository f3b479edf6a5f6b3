// The cards and slots a unit panel made on its last refresh, and their removal before the next.
#pragma once

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {

using SpawnedCards = std::vector<Ref<SceneObject>>;

// Taken out of their layout at once, so that a layout rebuilt in the same frame sees only the
// new ones; the objects themselves go at the end of the frame.
inline void DestroySpawned(SpawnedCards& spawned) {
  for (const Ref<SceneObject>& card : spawned) {
    if (!card) continue;
    card->SetActive(false);
    card->SetParent(nullptr, false);
    Destroy(*card);
  }
  spawned.clear();
}

}  // namespace keg
