/*
 * Trigger events come from comparing two sets of collider pairs: those touching in this step and
 * those kept from the last one. Step moves the bodies, refits the tree through Sync, gathers pairs
 * and then raises exits, enters and stays. The spatial queries follow a similar path: Sync, a
 * coarse tree search by rectangle, an exact shape test, then a sort that makes the result order
 * repeatable. Colliders and bodies are held by raw pointer, so each must be removed before it
 * dies, while contacts use Ref because they outlive the step that found them.
 */
#include "engine/physics/physics_world.h"

#include <box2d/b2_dynamic_tree.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Forms a stack with _previous: each new PhysicsWorld saves the old value and its destructor puts
// it back, so nested ones must go newest first.
PhysicsWorld* g_current = nullptr;

// Casts longer than this are cut short: an endless ray would turn the swept bounds into NaN.
constexpr float kMaxCastDistance = 1e4f;

// The values index kPhaseHooks, so both lists must keep the same order.
enum Phase { kEnter = 0, kStay = 1, kExit = 2 };
constexpr const char* kPhaseHooks[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};

// Rect is a corner and a size, b2AABB two corners: {1, 2, 3, 4} becomes (1, 2) to (4, 6).
b2AABB ToAABB(const Rect& r) {
  b2AABB box;
  box.lowerBound = {r.x, r.y};
  box.upperBound = {r.x + r.width, r.y + r.height};
  return box;
}

Rect Union(const Rect& a, const Rect& b) {
  Vec2 lo = glm::min(a.min(), b.min());
  Vec2 hi = glm::max(a.max(), b.max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// LayerBit gives 0 for a layer outside 0 to 31, so such a collider matches no mask, not even
// kAllLayers.
bool InMask(const Collider& c, LayerMask mask) {
  return (mask & LayerBit(c.layer())) != 0;
}

// A trigger contact, kept with the lower instance id first.
struct Contact {
  // The ids are copied beside the Refs so that the key still sorts and compares after a collider
  // has died.
  Ref<Collider> a, b;
  InstanceId idA = 0, idB = 0;
  auto key() const { return std::pair(idA, idB); }
};

// A disabled collider is not gone, which is why it can still be told of an exit.
bool Gone(const Ref<Collider>& c) {
  return !c || c->object().IsDestroyRequested();
}

// Binary search keeps the list in ascending id order: with ids 2, 5, 9, item 7 goes in before 9.
// An item already present is left alone.
template <class T>
void InsertById(std::vector<T*>& list, T& item) {
  auto at = std::lower_bound(list.begin(), list.end(), item.id(),
                             [](const T* t, InstanceId id) { return t->id() < id; });
  if (at != list.end() && *at == &item) return;
  list.insert(at, &item);
}

}  // namespace

// The contacts must stay sorted by key between steps, as Step runs set_difference and
// binary_search over them.
struct PhysicsWorld::Impl {
  b2DynamicTree tree;
  std::vector<Collider*> colliders;  // by instance id
  std::vector<Rigidbody*> bodies;    // by instance id
  std::vector<Contact> contacts;     // by pair key

  // Visits every collider whose broad-phase bounds touch the rectangle, in no useful order.
  template <class F>
  void Query(const Rect& area, F&& visit) const {
    // The tree stores enlarged bounds, so a visited collider is only a candidate and callers must
    // test its exact shape. Returning true keeps the search going. The visitor must not add or
    // remove proxies while the tree is being walked.
    struct Callback {
      const b2DynamicTree& tree;
      F& visit;
      bool QueryCallback(int32 proxy) {
        visit(*static_cast<Collider*>(tree.GetUserData(proxy)));
        return true;
      }
    } callback{tree, visit};
    tree.Query(&callback, ToAABB(area));
  }
};

PhysicsWorld::PhysicsWorld(World& world)
    : _world(world), _impl(std::make_unique<Impl>()), _previous(g_current) {
  g_current = this;
  // The lambda captures this, so the destructor has to remove the system before the object goes.
  _system = world.AddSystem(World::Stage::Physics, [this] { Step(_world.clock().deltaTime); });
  // Whatever was enabled before this existed joins now.
  for (Collider* c : world.FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled()) Add(*c);
  for (Rigidbody* b : world.FindObjectsOfType<Rigidbody>())
    if (b->isActiveAndEnabled()) Add(*b);
}

PhysicsWorld::~PhysicsWorld() {
  _world.RemoveSystem(_system);
  // Components can outlive this object. Clearing their back pointers stops their own teardown from
  // calling into a dead PhysicsWorld. The proxies need no separate release, since the tree goes
  // with _impl.
  for (Collider* c : _impl->colliders) {
    c->_physics = nullptr;
    c->_proxy = -1;
  }
  for (Rigidbody* b : _impl->bodies) b->_physics = nullptr;
  if (g_current == this) g_current = _previous;
}

PhysicsWorld* PhysicsWorld::Current() {
  return g_current;
}

size_t PhysicsWorld::colliderCount() const {
  return _impl->colliders.size();
}

size_t PhysicsWorld::contactCount() const {
  return _impl->contacts.size();
}

// A collider belongs to one PhysicsWorld at a time, so it leaves the old one first. It gets its
// tree proxy later, in the next Sync, which creates one for any collider whose _proxy is negative.
void PhysicsWorld::Add(Collider& collider) {
  if (collider._physics == this) return;
  if (collider._physics) collider._physics->Remove(collider);
  collider._physics = this;
  InsertById(_impl->colliders, collider);
}

// The proxy must go too, or the tree would keep handing out this pointer. Contacts are left as
// they are: the pair is missing from the next step's touching list, and that is what raises its
// exit.
void PhysicsWorld::Remove(Collider& collider) {
  if (collider._physics != this) return;
  if (collider._proxy >= 0) _impl->tree.DestroyProxy(collider._proxy);
  collider._proxy = -1;
  collider._physics = nullptr;
  std::erase(_impl->colliders, &collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body._physics == this) return;
  if (body._physics) body._physics->Remove(body);
  body._physics = this;
  InsertById(_impl->bodies, body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body._physics != this) return;
  body._physics = nullptr;
  std::erase(_impl->bodies, &body);
}

// Refits the broad phase to every collider whose transform or size changed since the last look,
// so that a query made right after a move sees it.
void PhysicsWorld::Sync() {
  for (Collider* c : _impl->colliders) {
    const ColliderShape& shape = c->worldShape();
    // Equal stamps mean that the proxy was already fitted to this version of the shape, so the
    // tree is left untouched.
    if (c->_proxy >= 0 && c->_proxyStamp == c->_shapeStamp) continue;
    b2AABB box = ToAABB(ShapeBounds(shape));
    if (c->_proxy < 0) {
      c->_proxy = _impl->tree.CreateProxy(box, c);
    } else {
      // The zero displacement tells the tree not to stretch the bounds ahead of the motion.
      _impl->tree.MoveProxy(c->_proxy, box, b2Vec2(0, 0));
    }
    c->_proxyStamp = c->_shapeStamp;
  }
}

void PhysicsWorld::Step(float deltaTime) {
  // Works on a copy, so bodies added or removed while others move cannot invalidate the loop.
  auto bodies = _impl->bodies;
  for (Rigidbody* body : bodies) body->Integrate(deltaTime);
  Sync();

  // Every pair that counts has a body on at least one side, so only bodied colliders look around.
  for (Collider* c : _impl->colliders) c->_stepBody = c->attachedRigidbody();
  std::vector<Contact> touching;
  for (Collider* a : _impl->colliders) {
    if (!a->_stepBody || a->object().IsDestroyRequested()) continue;
    const ColliderShape& shapeA = a->worldShape();
    _impl->Query(ShapeBounds(shapeA), [&](Collider& b) {
      // The body on side a is never null here, so a bare collider b passes the last test, while
      // two colliders of one body do not.
      if (&b == a || &b.object() == &a->object() || b._stepBody == a->_stepBody) return;
      if (!a->isTrigger && !b.isTrigger) return;
      if (b.object().IsDestroyRequested() || !ShapesOverlap(shapeA, b.worldShape())) return;
      // When both colliders have bodies, each finds the other. Ordering by id gives both finds the
      // same key: ids 8 and 3 yield (3, 8) twice, and the unique below drops one.
      Collider* lo = a->id() < b.id() ? a : &b;
      Collider* hi = lo == a ? &b : a;
      touching.push_back({lo, hi, lo->id(), hi->id()});
    });
  }
  // Sorting serves three needs: unique only removes neighbours, the set operations below require
  // order, and events are raised in this order.
  std::sort(touching.begin(), touching.end(),
            [](const Contact& x, const Contact& y) { return x.key() < y.key(); });
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const Contact& x, const Contact& y) { return x.key() == y.key(); }),
                 touching.end());

  // With (1,2) and (3,4) before, and (3,4) and (5,6) now, (1,2) exits, (3,4) stays and (5,6)
  // enters. The stored list is empty while callbacks run, so contactCount() reads 0 from inside
  // them.
  std::vector<Contact> previous = std::move(_impl->contacts);
  _impl->contacts.clear();
  auto before = [](const Contact& x, const Contact& y) { return x.key() < y.key(); };
  std::vector<Contact> ended;
  std::set_difference(previous.begin(), previous.end(), touching.begin(), touching.end(),
                      std::back_inserter(ended), before);
  for (const Contact& c : ended) {
    if (Gone(c.a) || Gone(c.b)) continue;
    Raise(*c.a, *c.b, kExit);
    // The first callback may have destroyed either side, so the pair is checked again before the
    // second.
    if (Gone(c.a) || Gone(c.b)) continue;
    Raise(*c.b, *c.a, kExit);
  }

  // A callback may disable, deactivate or destroy colliders further down the list, so each pair
  // is checked again just before its turn.
  std::vector<Contact> kept;
  for (const Contact& c : touching) {
    bool wasTouching = std::binary_search(previous.begin(), previous.end(), c, before);
    // Stricter than the exit test: both colliders must also still be registered here, so one
    // disabled by an earlier callback gets no enter or stay.
    auto live = [&] { return !Gone(c.a) && !Gone(c.b) && c.a->_physics == this && c.b->_physics == this; };
    if (!live()) {
      // A stay that cannot be told now still ends with an exit later, if both survive.
      if (wasTouching) kept.push_back(c);
      // A pair whose enter was never told is dropped, so it gets no exit either, and enters afresh
      // if a later step finds it touching.
      continue;
    }
    int phase = wasTouching ? kStay : kEnter;
    // Kept before the callbacks run, so a collider that disables itself in its own enter still
    // gets the exit next step.
    kept.push_back(c);
    Raise(*c.a, *c.b, phase);
    if (live()) Raise(*c.b, *c.a, phase);
  }
  _impl->contacts = std::move(kept);
  _world.ResumePhysicsWaiters();
}

// The component list is copied as Refs because a callback may add, remove or destroy components.
// Each is checked again just before its call, and the loop stops once the other collider has died.
// After the copy, self is not used again, so it may die on the way.
void PhysicsWorld::Raise(Collider& self, Collider& other, int phase) {
  Ref<Collider> otherRef(other);
  std::vector<Ref<Component>> listeners(self.object().components().begin(), self.object().components().end());
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!otherRef) return;
    _world.Guard(c, kPhaseHooks[phase], [&] {
      if (phase == kEnter) c->OnTriggerEnter(other);
      if (phase == kStay) c->OnTriggerStay(other);
      if (phase == kExit) c->OnTriggerExit(other);
    });
  }
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                                   bool includeTriggers, size_t cap) {
  PhysicsWorld* physics = Current();
  if (!physics || mask == 0) return {};
  // Picks up moves made since the last step, so the tree search does not work from old bounds.
  physics->Sync();
  ColliderShape circle = ColliderShape::Circle(center, radius);
  std::vector<std::pair<float, Collider*>> found;
  physics->_impl->Query(ShapeBounds(circle), [&](Collider& c) {
    if (!InMask(c, mask) || (c.isTrigger && !includeTriggers)) return;
    const ColliderShape& shape = c.worldShape();
    if (!ShapesOverlap(circle, shape)) return;
    // Measures to the nearest point of the shape, not its centre: from (0, 0), a circle of radius
    // 1 at (2.5, 0) is 1.5 away. Shapes that contain the centre tie at 0 and fall back to id
    // order.
    found.emplace_back(glm::length(ClosestPointOnShape(shape, center) - center), &c);
  });
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->id() < y.second->id();
  });
  // Cutting after the sort is what makes the remaining ones the nearest.
  if (cap > 0 && found.size() > cap) found.resize(cap);
  std::vector<Collider*> result;
  result.reserve(found.size());
  for (auto& [distance, c] : found) result.push_back(c);
  return result;
}

Collider* PhysicsWorld::OverlapCircleFirst(Vec2 center, float radius, LayerMask mask, bool includeTriggers) {
  auto found = OverlapCircle(center, radius, mask, includeTriggers, 1);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
  PhysicsWorld* physics = Current();
  if (!physics || mask == 0) return {};
  physics->Sync();
  std::vector<Collider*> found;
  // A rectangle of no size is enough for the coarse search, since touching bounds count.
  physics->_impl->Query(Rect{point.x, point.y, 0, 0}, [&](Collider& c) {
    if (InMask(c, mask) && ShapeContains(c.worldShape(), point)) found.push_back(&c);
  });
  std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) {
    float zx = x->object().position().z, zy = y->object().position().z;
    return zx != zy ? zx < zy : x->id() < y->id();
  });
  return found;
}

std::vector<CastHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                 LayerMask mask) {
  PhysicsWorld* physics = Current();
  if (!physics || mask == 0) return {};
  physics->Sync();
  float length = glm::length(direction);
  Vec2 dir = length > 0 ? direction / length : Vec2(0, 0);
  // A zero direction or a negative distance becomes a cast of length 0, which tests overlap at the
  // origin. Direction (3, 4) with distance 10 gives dir (0.6, 0.8) and ends 6 right and 8 up.
  distance = std::clamp(length > 0 ? distance : 0.0f, 0.0f, kMaxCastDistance);
  // The box around the start and end circles also covers corners that a diagonal cast never
  // reaches; CastCircle rejects those colliders.
  Rect swept = Union(ShapeBounds(ColliderShape::Circle(origin, radius)),
                     ShapeBounds(ColliderShape::Circle(origin + dir * distance, radius)));
  std::vector<CastHit> hits;
  physics->_impl->Query(swept, [&](Collider& c) {
    if (!InMask(c, mask)) return;
    if (auto hit = CastCircle(c.worldShape(), origin, radius, dir, distance))
      hits.push_back({&c, hit->point, hit->normal, hit->distance});
  });
  std::sort(hits.begin(), hits.end(), [](const CastHit& x, const CastHit& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
  });
  return hits;
}

std::optional<CastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                LayerMask mask) {
  // The list is sorted by distance, so its front is the first thing hit.
  auto hits = CircleCastAll(origin, radius, direction, distance, mask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<CastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  return CircleCast(origin, 0, direction, distance, mask);
}

// Reads the shapes directly, without the tree, so no Sync is needed.
bool PhysicsWorld::Overlap(const Collider& a, const Collider& b) {
  if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return false;
  return ShapesOverlap(a.worldShape(), b.worldShape());
}

Vec2 PhysicsWorld::ClosestPoint(const Collider& collider, Vec2 point) {
  // A disabled collider gives the point back, just as one containing the point does.
  if (!collider.isActiveAndEnabled()) return point;
  return ClosestPointOnShape(collider.worldShape(), point);
}

ColliderDistance PhysicsWorld::Distance(const Collider& a, const Collider& b) {
  // The default result has distance 0, the same as an overlap, so callers must look at valid
  // first.
  if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return {};
  ShapeGap gap = ShapeDistance(a.worldShape(), b.worldShape());
  return {true, gap.distance, gap.pointA, gap.pointB};
}

}  // namespace keg
