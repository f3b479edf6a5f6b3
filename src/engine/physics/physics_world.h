// PhysicsWorld: trigger events and shape queries over the colliders of a World.
//
// Make one beside the World, after it, and let it go before the World goes:
//   World world;
//   PhysicsWorld physics(world);
// It runs in the World's physics stage: each frame it moves the Rigidbodies by their velocity
// (in id order), finds the overlapping trigger pairs, raises the events, then resumes the
// routines waiting for NextPhysicsStep. The queries below are static and ask the current one; with
// none, they find nothing.
//
// Trigger rules:
//   - a pair counts when at least one collider is a trigger and at least one has a Rigidbody on its
//     object or a parent; two colliders of the same object or the same body never pair. So a
//     trigger moved by its transform alone meets anything that has a body, and two bare colliders
//     never meet: static scenery does not trigger itself.
//   - every active and enabled component of each side's object hears the event, with the other
//     collider as argument; a pair's lower-id side first.
//   - a step raises all its exits first, then enters and stays, each in pair order (the lower id of
//     the pair, then the higher).
//   - a collider that was disabled (or whose object was deactivated) while touching raises the
//     exit on the next step. One that was destroyed ends its contacts silently, and one whose
//     object is being destroyed raises nothing more: hold others with Ref<> and drop dead ones.
//
// Queries take a layer mask: bit n stands for layer n, 0 finds nothing, kAllLayers everything.
// Results come nearest first (distance from the query's centre or origin), then by instance id.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace keg {

class World;

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask(0);
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? LayerMask(1) << layer : 0;
}

struct CastHit {
  Collider* collider = nullptr;
  Vec2 point{0, 0};    // where the cast first touches the collider
  Vec2 normal{0, 0};   // the collider's outward normal there
  float distance = 0;  // how far the caster's centre travelled
};

struct ColliderDistance {
  bool valid = false;  // false when either collider is disabled
  float distance = 0;  // 0 when they overlap
  Vec2 pointA{0, 0};
  Vec2 pointB{0, 0};
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  // Colliders whose shape overlaps the circle. `cap` keeps only the nearest that many (0: all).
  static std::vector<Collider*> OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                              bool includeTriggers = true, size_t cap = 0);
  static Collider* OverlapCircleFirst(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                      bool includeTriggers = true);
  // Colliders that contain the point, sorted by world z (lowest first), then instance id. Which of
  // them a pointer means is the caller's choice.
  static std::vector<Collider*> OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);

  // A circle moving from origin along direction (any length but zero) for up to distance. A
  // collider it starts in touch with is hit at distance 0; a zero distance is an overlap test.
  static std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                           LayerMask mask = kAllLayers);
  static std::vector<CastHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            LayerMask mask = kAllLayers);
  // A ray is a cast of a point: one that starts inside a collider hits it at distance 0.
  static std::optional<CastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                        LayerMask mask = kAllLayers);

  // These ignore layers, and need no PhysicsWorld; a disabled collider overlaps nothing.
  static bool Overlap(const Collider& a, const Collider& b);
  static Vec2 ClosestPoint(const Collider& collider, Vec2 point);
  static ColliderDistance Distance(const Collider& a, const Collider& b);

  // The step that the World's physics stage runs; public for tools that drive physics alone.
  void Step(float deltaTime);
  size_t colliderCount() const;
  size_t contactCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Sync();
  void Raise(Collider& self, Collider& other, int phase);

  World& _world;
  std::unique_ptr<Impl> _impl;
  int _system = 0;
  PhysicsWorld* _previous = nullptr;
};

}  // namespace keg
