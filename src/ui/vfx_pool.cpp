/*
 * Spawn takes a waiting instance from the template's queue, or makes one and binds it to the pool,
 * then detaches, places, activates and restarts it. PooledVfx notes the time when enabled and
 * calls Despawn once lifeTime has passed, which switches the instance off and queues it again. The
 * template pointer is the key both ways, so an expired instance returns to the queue it came from.
 */
#include "ui/vfx_pool.h"

#include "engine/render/particle_system.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {

void VfxPool::Queue::Push(Ref<SceneObject> instance) {
  const int capacity = static_cast<int>(_slots.size());
  if (_count == capacity) {
    // A full ring is unrolled, oldest first, into twice the space. With capacity 16 and _head at
    // 5, old slots 5 to 15 become 0 to 10 and old slots 0 to 4 become 11 to 15.
    std::vector<Ref<SceneObject>> grown(static_cast<size_t>(capacity) * 2);
    for (int i = 0; i < _count; ++i) grown[i] = _slots[(_head + i) % capacity];
    _slots = std::move(grown);
    _head = 0;
  }
  _slots[(_head + _count) % static_cast<int>(_slots.size())] = instance;
  ++_count;
}

// The queue must not be empty; Spawn tests that before each call.
Ref<SceneObject> VfxPool::Queue::Pop() {
  Ref<SceneObject> front = _slots[_head];
  _slots[_head].Reset();
  _head = (_head + 1) % static_cast<int>(_slots.size());
  --_count;
  return front;
}

void VfxPool::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = this;
  World::Current().DontDestroyOnLoad(object());
  if (!poolRoot) poolRoot = &object();
}

int VfxPool::freeCount(const Template* key) const {
  // Uses find, not operator[], so asking about a template never spawned adds no queue for it.
  auto found = _pool.find(key);
  return found == _pool.end() ? 0 : found->second.size();
}

SceneObject* VfxPool::Spawn(const Template* prefab, Vec3 position, float rotation) {
  if (!prefab) return nullptr;
  Queue& queue = _pool[prefab];
  SceneObject* instance = nullptr;
  // An instance destroyed while it waited (under an authored root that a scene took with it) is
  // dropped here.
  while (!instance && !queue.empty()) instance = queue.Pop().get();
  if (!instance) {
    instance = prefab->Instantiate(poolRoot.get(), position);
    auto* pooled = instance->GetComponent<PooledVfx>();
    if (!pooled) pooled = &instance->AddComponent<PooledVfx>();
    pooled->Bind(prefab, *this);
  }
  instance->SetParent(nullptr, true);
  instance->SetPosition(position);
  instance->SetRotation(rotation);
  instance->SetActive(true);
  // A reused effect starts from its beginning, not where its last use left its particles.
  if (auto* particles = instance->GetComponentInChildren<ParticleSystem>(true)) {
    particles->Stop(true, true);
    particles->Play(true);
  }
  return instance;
}

void VfxPool::Despawn(const Template* key, SceneObject* instance) {
  if (!key || !instance) return;
  Queue& queue = _pool[key];
  instance->SetActive(false);
  instance->SetParent(poolRoot.get(), false);
  queue.Push(Ref<SceneObject>(instance));
}

void PooledVfx::Bind(const Template* prefabKey, VfxPool& pool) {
  _prefabKey = prefabKey;
  _pool = pool;
}

void PooledVfx::OnEnable() {
  _enabledAt = Time().time;
}

void PooledVfx::Update() {
  // An effect enabled at 10 with a lifeTime of 0.3 goes back on the first update at or after 10.3.
  if (lifeTime <= 0 || Time().time < _enabledAt + lifeTime) return;
  if (_pool && _prefabKey) {
    _pool->Despawn(_prefabKey, &object());
    return;
  }
  // Without a pool or key there is no queue to return to, so the instance is only switched off.
  object().SetActive(false);
}

}  // namespace keg
