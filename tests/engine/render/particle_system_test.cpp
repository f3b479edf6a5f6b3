#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace keg {
namespace {

ParticleSystem& MakeSystem(const char* name, SceneObject* parent = nullptr) {
  auto& s = SceneObject::Create(name, parent)->AddComponent<ParticleSystem>();
  s.Stop(false, true);
  return s;
}

TEST(Particles, SameSeedSameParticles) {
  World world;
  auto make = [](uint32_t seed) {
    auto& s = MakeSystem("sparks");
    s.seed = seed;
    s.rateOverTime = 40;
    s.gravity = {0, -9};
    s.bursts = {{0, 5}, {0.3f, 7}};
    s.Play();
    return &s;
  };
  ParticleSystem* a = make(7);
  ParticleSystem* b = make(7);
  ParticleSystem* c = make(8);
  for (int frame = 0; frame < 20; ++frame)
    for (ParticleSystem* s : {a, b, c}) s->Simulate(1.0f / 60);
  ASSERT_EQ(a->particles().size(), b->particles().size());
  for (size_t i = 0; i < a->particles().size(); ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_EQ(a->particles()[i].lifetime, b->particles()[i].lifetime);
  }
  EXPECT_NE(a->particles()[0].position, c->particles()[0].position);
}

TEST(Particles, BurstsRateLifetimeAndStop) {
  World world;
  auto& s = MakeSystem("puff");
  s.bursts = {{0, 10}, {0.5f, 4}};
  s.rateOverTime = 10;
  s.lifetime = {1, 1};
  s.duration = 2;
  s.Play();
  EXPECT_EQ(s.particles().size(), 10u);  // the burst at 0 goes off on Play
  for (int i = 0; i < 31; ++i) s.Simulate(1.0f / 60);
  // Just past half a second: the second burst, and five from the steady rate.
  EXPECT_EQ(s.particles().size(), 19u);
  for (int i = 0; i < 30; ++i) s.Simulate(1.0f / 60);
  // Past one second the first burst has died; the rest are younger than their lifetime.
  for (const Particle& p : s.particles()) EXPECT_LT(p.age, p.lifetime);
  s.Stop(false);
  size_t left = s.particles().size();
  s.Simulate(0.1f);
  EXPECT_LE(s.particles().size(), left);  // nothing new, the old ones fly on
  EXPECT_TRUE(s.isAlive());
  s.Simulate(1.5f);
  EXPECT_FALSE(s.isAlive());
}

TEST(Particles, LoopingRepeatsBurstsAndChildrenReplayWithTheParent) {
  World world;
  auto& parent = MakeSystem("hit");
  parent.looping = true;
  parent.duration = 0.5f;
  parent.bursts = {{0, 3}};
  parent.lifetime = {10, 10};
  auto& child = MakeSystem("hitSparks", &parent.object());
  child.bursts = {{0, 2}};
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_EQ(child.particles().size(), 2u);
  for (int i = 0; i < 62; ++i) parent.Simulate(1.0f / 60);
  EXPECT_EQ(parent.particles().size(), 9u);  // at 0, 0.5 and 1.0
  parent.Stop(true, true);
  EXPECT_FALSE(child.isPlaying());
  EXPECT_TRUE(child.particles().empty());
}

TEST(Particles, AnInjectedGeneratorReplacesTheSeed) {
  World world;
  Random shared(99);
  auto make = [&](uint32_t seed) -> ParticleSystem& {
    auto& s = MakeSystem("shared");
    s.seed = seed;
    s.SetRandom(&shared);
    return s;
  };
  ParticleSystem& a = make(1);
  ParticleSystem& b = make(1);
  a.Emit(1);
  b.Emit(1);
  // Same seed, but both draw from the one generator: each gets the next draws, not the same ones.
  EXPECT_NE(a.particles()[0].velocity, b.particles()[0].velocity);
  // The first draw of the shared generator set a's direction.
  Random replay(99);
  float angle = 90 + (replay.FloatBelowOne() - 0.5f) * 360;
  EXPECT_NEAR(std::atan2(a.particles()[0].velocity.y, a.particles()[0].velocity.x) * kRadToDeg,
              std::remainder(angle, 360.0f), 1e-3f);
}

}  // namespace
}  // namespace keg
