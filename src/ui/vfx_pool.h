// VfxPool: the app's pool of short effects, so that a hit effect is reused rather than made and
// destroyed on every hit. Per template it keeps a queue of free, inactive instances under
// poolRoot; it never destroys one and never caps a queue.
//
//   if (VfxPool::I) {
//     SceneObject* hit = VfxPool::I->Spawn(&kMeleeHit, target.position(), 0);
//     hit->GetComponent<PooledVfx>()->lifeTime = 0.3f;   // governs this use
//   }
//
// PooledVfx rides on every instance and sends it back after lifeTime seconds of game time, counted
// from when it was last enabled, so effects stand still while the game is paused.
#pragma once

#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Template;
class SceneObject;

class VfxPool : public Component {
 public:
  static inline Ref<VfxPool> I;

  // Parent of the free instances; the pool's own object when left empty.
  Ref<SceneObject> poolRoot;

  // An active instance at the pose (rotation in degrees), detached from the pool, its particles
  // restarted from their beginning. Null without a template.
  SceneObject* Spawn(const Template* prefab, Vec3 position, float rotation);
  // Back to the free queue: inactive, under poolRoot. Once per use; a second return of the same
  // use is not detected.
  void Despawn(const Template* key, SceneObject* instance);

  // Free instances queued for a template, destroyed ones included until a spawn passes them.
  int freeCount(const Template* key) const;

 protected:
  void Awake() override;

 private:
  // First in, first out, on a ring that only grows: after warm-up a spawn allocates nothing.
  class Queue {
   public:
    Queue() : _slots(kInitialCapacity) {}
    bool empty() const { return _count == 0; }
    int size() const { return _count; }
    void Push(Ref<SceneObject> instance);
    Ref<SceneObject> Pop();

   private:
    static constexpr int kInitialCapacity = 16;
    std::vector<Ref<SceneObject>> _slots;
    int _head = 0;
    int _count = 0;
  };

  // Looked up by template, never walked, so the order of the keys does not matter.
  std::map<const Template*, Queue> _pool;
};

class PooledVfx : public Component {
 public:
  // Seconds of game time an instance stays out; 0 or less: until something returns it.
  float lifeTime = 1;

  void Bind(const Template* prefabKey, VfxPool& pool);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  const Template* _prefabKey = nullptr;
  Ref<VfxPool> _pool;
  // When this use began. The expiry is worked out from it each frame, so a lifeTime set right
  // after Spawn governs the use already under way.
  double _enabledAt = 0;
};

}  // namespace keg
