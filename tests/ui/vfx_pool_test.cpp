/*
 * Follows effect instances out of a pool and back into it. Spawn hands out a free instance of a
 * template or makes one, its PooledVfx counts down a life in game time, and on expiry or Despawn
 * the instance goes inactive into that template's queue. The tests tell reuse from creation by
 * comparing pointers and freeCount. Frames last 0.125 s, so eight of them make the second that an
 * instance stays out by default.
 */
#include "ui/vfx_pool.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so lives end on a known frame

// A hit effect as the battle authors it: a root with a spark system under it.
const Template kSpark{"Spark", [](SceneObject& root) {
                        auto& sparks = SceneObject::Create("Sparks", &root)->AddComponent<ParticleSystem>();
                        sparks.bursts = {{0, 8}};
                        // A lifetime of 5 outlasts the instance's second outside, so old sparks
                        // would still be there on reuse unless Spawn clears them.
                        sparks.lifetime = {5, 5};
                      }};

class VfxPoolTest : public testing::Test {
 protected:
  VfxPoolTest() { pool = &SceneObject::Create("VfxPool")->AddComponent<VfxPool>(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  // Also used on an instance that is back in the pool and inactive. The effect must have a
  // particle system, as the result is dereferenced unchecked.
  static ParticleSystem& Sparks(SceneObject* effect) {
    return *effect->GetComponentInChildren<ParticleSystem>(true);
  }

  World world;
  VfxPool* pool = nullptr;
};

TEST_F(VfxPoolTest, InstancesGoOutAndComeBackAfterTheirLife) {
  SceneObject* a = pool->Spawn(&kSpark, {1, 2, 0}, 30);
  SceneObject* b = pool->Spawn(&kSpark, {3, 4, 0}, 0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "an empty queue makes a new one each time";
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->position(), Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(a->rotation(), 30);
  ASSERT_TRUE(a->GetComponent<PooledVfx>()) << "added when the template has none";
  EXPECT_EQ(pool->freeCount(&kSpark), 0);

  Step(7);
  EXPECT_TRUE(a->activeSelf()) << "out for a second of game time";
  Step(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), &pool->object());
  EXPECT_EQ(pool->freeCount(&kSpark), 2);

  // Reuse takes the oldest, restarted from its beginning.
  Sparks(a).Simulate(1);
  // The first one spawned was the first one returned, so it comes out first. Eight particles of
  // age 0, not sixteen or aged ones, show that its burst was started afresh.
  SceneObject* again = pool->Spawn(&kSpark, {5, 5, 0}, 0);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->position(), Vec3(5, 5, 0));
  EXPECT_EQ(Sparks(again).particles().size(), 8u);
  for (const Particle& p : Sparks(again).particles()) EXPECT_EQ(p.age, 0);
  EXPECT_EQ(pool->freeCount(&kSpark), 1);
}

TEST_F(VfxPoolTest, ALifeSetAfterSpawnGovernsThisUse) {
  SceneObject* quick = pool->Spawn(&kSpark, {}, 0);
  quick->GetComponent<PooledVfx>()->lifeTime = 0.3f;
  SceneObject* kept = pool->Spawn(&kSpark, {}, 0);
  kept->GetComponent<PooledVfx>()->lifeTime = 0;
  // Two frames are 0.25 s, short of the life of 0.3 s; the third reaches 0.375 s and ends it.
  Step(2);
  EXPECT_TRUE(quick->activeSelf());
  Step(1);
  EXPECT_FALSE(quick->activeSelf());
  Step(50);
  EXPECT_TRUE(kept->activeSelf()) << "life 0: out until something returns it";
  pool->Despawn(&kSpark, kept);
  EXPECT_FALSE(kept->activeSelf());
  EXPECT_EQ(pool->freeCount(&kSpark), 2);

  // Paused game: nothing expires.
  SceneObject* paused = pool->Spawn(&kSpark, {}, 0);
  paused->GetComponent<PooledVfx>()->lifeTime = 0.3f;
  world.SetTimeScale(0);
  // These 20 frames are 2.5 s of real time but no game time, so the full 0.3 s is still left once
  // the time scale is back at 1.
  Step(20);
  EXPECT_TRUE(paused->activeSelf());
  world.SetTimeScale(1);
  Step(3);
  EXPECT_FALSE(paused->activeSelf());
}

TEST_F(VfxPoolTest, ADestroyedFreeInstanceIsPassedOver) {
  SceneObject* a = pool->Spawn(&kSpark, {}, 0);
  SceneObject* b = pool->Spawn(&kSpark, {}, 0);
  Step(10);
  ASSERT_EQ(pool->freeCount(&kSpark), 2);
  // Taken before the first instance is destroyed, to recognise the survivor when it is handed out.
  Ref<SceneObject> second(b);
  Destroy(a);
  Step();
  EXPECT_EQ(pool->Spawn(&kSpark, {}, 0), second.get());
  SceneObject* fresh = pool->Spawn(&kSpark, {}, 0);
  EXPECT_NE(fresh, nullptr);
  EXPECT_NE(fresh, second.get());

  // The ring grows past its first size and keeps its order.
  std::vector<SceneObject*> many;
  for (int i = 0; i < 40; ++i) many.push_back(pool->Spawn(&kSpark, {}, 0));
  // Returned in the order they were spawned, so the loop below must get the same pointers in the
  // same order. No step runs in between, so no life can expire and disturb the queue.
  for (SceneObject* o : many) pool->Despawn(&kSpark, o);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(pool->Spawn(&kSpark, {}, 0), many[i]);
}

TEST_F(VfxPoolTest, MissingPiecesAndASecondPool) {
  EXPECT_EQ(pool->Spawn(nullptr, {}, 0), nullptr);
  pool->Despawn(&kSpark, nullptr);
  pool->Despawn(nullptr, SceneObject::Create("stray"));
  EXPECT_EQ(pool->freeCount(&kSpark), 0);

  // An effect placed by hand only switches itself off.
  SceneObject* placed = SceneObject::Create("Placed");
  placed->AddComponent<PooledVfx>().lifeTime = 0.2f;
  Step(2);
  // Two frames, 0.25 s, exceed its life of 0.2 s; no pool spawned it, so it has no queue to return
  // to.
  EXPECT_FALSE(placed->activeSelf());

  EXPECT_EQ(VfxPool::I.get(), pool);
  EXPECT_EQ(pool->object().scene(), &world.persistentScene());
  Ref<SceneObject> second(SceneObject::Create("AnotherPool"));
  second->AddComponent<VfxPool>();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(VfxPool::I.get(), pool);
}

}  // namespace
}  // namespace keg
