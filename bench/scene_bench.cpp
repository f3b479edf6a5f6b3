// The cost of a frame of the scene core against the same work as a plain loop of virtual calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/world.h"

namespace {

// Every heap allocation in the process goes through here, so that a frame can prove it makes none.
size_t g_allocations = 0;

}  // namespace

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace keg {
namespace {

constexpr int kObjects = 10000;
constexpr float kFrameSeconds = 1.0f / 60;

Vec3 VelocityOf(int i) {
  return {static_cast<float>(i % 7) - 3, static_cast<float>(i % 5) - 2, 0};
}

// The baseline: one heap object per mover, reached through a virtual call, as components are.
struct Stepper {
  virtual ~Stepper() = default;
  virtual void Step(float dt) = 0;
};

struct PlainMover final : Stepper {
  Vec3 position{0};
  Vec3 velocity{0};
  void Step(float dt) override { position = position + velocity * dt; }
};

void BareLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<Stepper>> movers;
  for (int i = 0; i < kObjects; ++i) {
    auto mover = std::make_unique<PlainMover>();
    mover->velocity = VelocityOf(i);
    movers.push_back(std::move(mover));
  }
  for (auto _ : state) {
    for (auto& mover : movers) mover->Step(kFrameSeconds);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BareLoop10k);

class Mover final : public Component {
 public:
  explicit Mover(Vec3 velocity) : _velocity(velocity) {}

 protected:
  void Update() override {
    SceneObject& self = object();
    self.SetLocalPosition(self.localPosition() + _velocity * Time().deltaTime);
  }

 private:
  Vec3 _velocity;
};

void Update10k(benchmark::State& state) {
  World world;
  for (int i = 0; i < kObjects; ++i) SceneObject::Create("Mover")->AddComponent<Mover>(VelocityOf(i));
  world.Step(kFrameSeconds);  // Start runs in the first frame; measure the steady ones
  size_t allocationsBefore = g_allocations;
  for (auto _ : state) {
    world.Step(kFrameSeconds);
    benchmark::ClobberMemory();
  }
  state.counters["allocsPerFrame"] = benchmark::Counter(
      static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(Update10k);

}  // namespace
}  // namespace keg
