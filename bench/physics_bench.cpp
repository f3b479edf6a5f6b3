/*
 * Times a whole world step, an overlap query and a circle cast on the same field of 300 colliders;
 * the queries name no world, so each benchmark keeps its field alive and steps it once before
 * asking.
 */
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

// A busy battle: 300 colliders on a 12 x 20 field, a third of them triggers, and 60 bodies that
// shuffle back and forth so that contacts keep starting, staying and ending.
struct Field {
  World world;
  PhysicsWorld physics{world};
  std::vector<Rigidbody*> bodies;

  Field() {
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = SceneObject::Create("thing");
      // Neighbours stand 1 by 0.8 apart and the circles are 0.7 wide, so nothing touches until
      // bodies move.
      o->SetPosition(Vec2(static_cast<float>(i % 12) - 6, static_cast<float>(i / 12) * 0.8f - 10));
      o->AddComponent<CircleCollider>(0.35f).isTrigger = i % 3 == 0;
      if (i % 5 == 0) bodies.push_back(&o->AddComponent<Rigidbody>());
    }
  }
  void Step() {
    // Turns round every 30 frames: 1.5 * 30 / 60 is 0.75 units each way, enough to cross the 0.3
    // gap to the next circle.
    float speed = (world.clock().frameCount / 30) % 2 == 0 ? 1.5f : -1.5f;
    for (Rigidbody* body : bodies) body->velocity = {speed, 0};
    world.Step(kFrame);
  }
};

void PhysicsStep300(benchmark::State& state) {
  Field field;
  size_t contacts = 0;
  for (auto _ : state) {
    field.Step();
    contacts += field.physics.contactCount();
  }
  state.counters["contacts"] =
      benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PhysicsStep300);

void OverlapCircle300(benchmark::State& state) {
  Field field;
  field.Step();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PhysicsWorld::OverlapCircle({x, 0}, 2.5f));
    // Passing 5 restarts the sweep at -5, so successive queries meet different colliders.
    x = x > 5 ? -5 : x + 0.1f;
  }
}
BENCHMARK(OverlapCircle300);

void CircleCastAcrossField(benchmark::State& state) {
  Field field;
  field.Step();
  // Starts above the top row (y 9.2) and reaches below the bottom one (y -10).
  for (auto _ : state) benchmark::DoNotOptimize(PhysicsWorld::CircleCast({0, 12}, 0.2f, {0.1f, -1}, 25));
}
BENCHMARK(CircleCastAcrossField);

}  // namespace
}  // namespace keg
