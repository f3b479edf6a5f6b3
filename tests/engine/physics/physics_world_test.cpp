/*
 * Runs a physics world on a scene world and checks trigger events, body movement and spatial
 * queries. Objects carry a collider and a logging component that writes to one shared list, so the
 * list shows the order of calls across objects. Events and velocity need a step of the world,
 * while the static queries answer at once from the current transforms. The fixture covers the
 * usual life of both worlds, and the last test covers physics that joins late and leaves early.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

// Writes every trigger event it hears as "self>other:Enter" into a shared log.
class TriggerLog : public Component {
 public:
  // The log belongs to the caller and is only pointed to, so it must outlive each event.
  explicit TriggerLog(std::vector<std::string>* log) : _log(log) {}
  std::function<void(Collider&)> onEnter;

 protected:
  void OnTriggerEnter(Collider& other) override {
    // Logged before the callback runs, because the callback may destroy either object and the
    // names are read here.
    Write(other, "Enter");
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Write(other, "Stay"); }
  void OnTriggerExit(Collider& other) override { Write(other, "Exit"); }

 private:
  void Write(Collider& other, const char* what) { _log->push_back(name() + ">" + other.name() + ":" + what); }
  std::vector<std::string>* _log;
};

class PhysicsWorldTest : public testing::Test {
 protected:
  World world;
  // Built from the world, so it must be declared after it; members are destroyed in reverse order,
  // and physics thus leaves first.
  PhysicsWorld physics{world};
  std::vector<std::string> log;

  // Makes an object with a collider but no Rigidbody. The order of calls matters to the tests, as
  // events and equally distant results come in order of creation.
  SceneObject& Make(const char* name, Vec2 at, float radius = 0.5f, bool trigger = false) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(at);
    o->AddComponent<CircleCollider>(radius).isTrigger = trigger;
    o->AddComponent<TriggerLog>(&log);
    return *o;
  }
  // The same object with a Rigidbody, which at least one side of a pair needs before any event is
  // raised.
  SceneObject& MakeBody(const char* name, Vec2 at, float radius = 0.5f, bool trigger = false) {
    SceneObject& o = Make(name, at, radius, trigger);
    o.AddComponent<Rigidbody>().isKinematic = true;
    return o;
  }
  // Clears the log before stepping, so the result holds the events of this one step and nothing
  // left from an earlier one.
  std::vector<std::string> Frame() {
    log.clear();
    world.Step(kFrame);
    return log;
  }
  using Names = std::vector<std::string>;
  static Names NamesOf(const std::vector<Collider*>& found) {
    Names names;
    for (Collider* c : found) names.push_back(c->name());
    return names;
  }
};

TEST_F(PhysicsWorldTest, TriggerMovedByTransformEntersStaysAndExits) {
  SceneObject& zone = Make("zone", {0, 0}, 1, true);
  SceneObject& unit = MakeBody("unit", {5, 0});
  EXPECT_EQ(Frame(), Names{});
  // The radii add up to 1.5, so the pair is apart at 5 and touching at 1.2. Each contact is told
  // to both sides, the one made first hearing it first.
  unit.SetPosition(Vec2(1.2f, 0));
  EXPECT_EQ(Frame(), (Names{"zone>unit:Enter", "unit>zone:Enter"}));
  EXPECT_EQ(Frame(), (Names{"zone>unit:Stay", "unit>zone:Stay"}));
  // The zone moves away by transform, with no body of its own.
  zone.SetPosition(Vec2(-3, 0));
  EXPECT_EQ(Frame(), (Names{"zone>unit:Exit", "unit>zone:Exit"}));
  EXPECT_EQ(Frame(), Names{});
}

TEST_F(PhysicsWorldTest, PairsNeedATriggerAndABody) {
  Make("bareTrigger", {0, 0}, 1, true);
  Make("bare", {0.5f, 0});  // two bare colliders never meet
  MakeBody("solidBody", {10, 0});
  Make("solid", {10.5f, 0});  // neither is a trigger
  SceneObject& parent = MakeBody("parent", {20, 0}, 0.5f, true);
  SceneObject* child = SceneObject::Create("child", &parent);
  child->AddComponent<CircleCollider>().isTrigger = true;  // the same body as its parent
  // The child has no log yet, but the parent's would show any contact between the two.
  EXPECT_EQ(Frame(), Names{});

  // A child collider takes its parent's body: it meets the bare trigger (and not the bare one).
  child->SetPosition(Vec2(-0.8f, 0));
  // The child now lies 0.8 from the bare trigger and 1.3 from the bare collider, while its parent
  // stays at x = 20. The log is added only here, so that the child's own half of the event shows.
  child->AddComponent<TriggerLog>(&log);
  EXPECT_EQ(Frame(), (Names{"bareTrigger>child:Enter", "child>bareTrigger:Enter"}));
}

TEST_F(PhysicsWorldTest, BodiesMoveByVelocityWithinTheirConstraints) {
  Make("gate", {1, 1}, 0.4f, true);
  SceneObject& runner = MakeBody("runner", {-2, 1});
  auto& body = *runner.GetComponent<Rigidbody>();
  body.velocity = {60, 60};  // a world unit a frame on each axis
  // In degrees a second, so 10 a frame.
  body.angularVelocity = 600;
  // With y frozen, the runner goes from x = -2 to -1, 0 and 1. The radii add up to 0.9, so at x =
  // 0 it is still 1 away from the gate and enters only on the third frame.
  body.constraints = Rigidbody::kFreezePositionY;
  EXPECT_EQ(Frame(), Names{});
  EXPECT_EQ(body.position(), Vec2(-1, 1));
  EXPECT_FLOAT_EQ(runner.rotation(), 10);
  EXPECT_EQ(Frame(), Names{});
  // The step moves first, so this frame's events already see the runner at the gate.
  EXPECT_EQ(Frame(), (Names{"gate>runner:Enter", "runner>gate:Enter"}));
  EXPECT_EQ(body.position(), Vec2(1, 1));

  body.constraints = Rigidbody::kFreezeAll;
  Frame();
  EXPECT_EQ(body.position(), Vec2(1, 1));
  // Three frames turned it by 30 degrees, and the frozen fourth adds nothing.
  EXPECT_FLOAT_EQ(runner.rotation(), 30);
  // kFreezeAll is still set: it holds back velocity but not an explicit move.
  body.MovePosition({7, 7});
  EXPECT_EQ(Frame(), (Names{"gate>runner:Exit", "runner>gate:Exit"}));
  EXPECT_EQ(body.position(), Vec2(7, 7));
}

TEST_F(PhysicsWorldTest, DisabledCollidersAreLeftOut) {
  SceneObject& zone = Make("zone", {0, 0}, 1, true);
  SceneObject& unit = MakeBody("unit", {0, 0});
  auto& unitCollider = *unit.GetComponent<CircleCollider>();
  // Sets up the contact whose end is checked below.
  Frame();
  unitCollider.SetEnabled(false);
  EXPECT_EQ(NamesOf(PhysicsWorld::OverlapCircle({0, 0}, 3)), Names{"zone"});
  // The shapes still coincide, but a disabled collider takes no part in pair queries either, and
  // its distance is marked invalid.
  EXPECT_FALSE(PhysicsWorld::Overlap(unitCollider, *zone.GetComponent<CircleCollider>()));
  EXPECT_FALSE(PhysicsWorld::Distance(unitCollider, *zone.GetComponent<CircleCollider>()).valid);
  // Disabling while touching ends the contact on the next step; its object still hears it.
  EXPECT_EQ(Frame(), (Names{"zone>unit:Exit", "unit>zone:Exit"}));
  EXPECT_EQ(Frame(), Names{});
  unitCollider.SetEnabled(true);
  EXPECT_EQ(Frame(), (Names{"zone>unit:Enter", "unit>zone:Enter"}));
  // A deactivated object hears nothing, and its partner hears the exit.
  unit.SetActive(false);
  EXPECT_EQ(Frame(), (Names{"zone>unit:Exit"}));
  // The contact itself is gone, not merely silent, so it cannot raise a stay or an exit later.
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(PhysicsWorldTest, QueriesFilterByLayerAndTrigger) {
  SceneObject& a = Make("a", {1, 0});
  a.SetLayer(3);
  SceneObject& b = Make("b", {2, 0}, 0.5f, true);
  b.SetLayer(8);
  Make("c", {3, 0});  // layer 0
  struct Case {
    LayerMask mask;
    bool triggers;
    Names expected;
  };
  // A mask of 0 matches nothing. Layer 8 holds only the trigger b, so leaving out triggers there
  // empties the result.
  const Case cases[] = {
      {kAllLayers, true, {"a", "b", "c"}},
      {0, true, {}},
      {LayerBit(3) | LayerBit(8), true, {"a", "b"}},
      {LayerBit(8), false, {}},
      {kAllLayers, false, {"a", "c"}},
      {LayerBit(0), true, {"c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesOf(PhysicsWorld::OverlapCircle({0, 0}, 5, c.mask, c.triggers)), c.expected) << c.mask;
    // The cast runs along the row from the left and so meets the three in the same order as the
    // overlap query, which lets both share one expected list.
    auto hits = PhysicsWorld::CircleCastAll({-5, 0}, 0.1f, {1, 0}, 20, c.mask);
    if (!c.triggers) continue;  // casts always see triggers
    Names hitNames;
    for (const CastHit& h : hits) hitNames.push_back(h.collider->name());
    EXPECT_EQ(hitNames, c.expected) << c.mask;
  }
  // The nearest one wins, not the first made: the point lies inside c, while a is the oldest.
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({2.9f, 0}, 5)->name(), "c");
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({2.9f, 0}, 5, LayerBit(5)), nullptr);
}

TEST_F(PhysicsWorldTest, ResultsComeNearestFirstThenById) {
  // Four at the same distance from the centre, made in an order unlike their places.
  Make("east", {2, 0});
  Make("north", {0, 2});
  Make("near", {0.9f, 0});
  Make("west", {-2, 0});
  Make("far", {0, -3});
  EXPECT_EQ(NamesOf(PhysicsWorld::OverlapCircle({0, 0}, 3)), (Names{"near", "east", "north", "west", "far"}));
  // The limit of 2 applies after sorting. Cutting first would keep east and north, which were made
  // before near.
  EXPECT_EQ(NamesOf(PhysicsWorld::OverlapCircle({0, 0}, 3, kAllLayers, true, 2)), (Names{"near", "east"}));

  // Pointer picking: all that contain the point, by depth then id.
  SceneObject& back = Make("back", {10, 0}, 1);
  back.SetPosition(Vec3(10, 0, 5));
  SceneObject& front = Make("front", {10, 0}, 1);
  front.SetPosition(Vec3(10, 0, -1));
  Make("same", {10.5f, 0}, 1);
  // A lower z comes first, so front at -1 beats back at 5 although back was made earlier. The
  // distance from the point to each centre plays no part.
  EXPECT_EQ(NamesOf(PhysicsWorld::OverlapPoint({10.2f, 0})), (Names{"front", "same", "back"}));
  EXPECT_EQ(NamesOf(PhysicsWorld::OverlapPoint({10.2f, 0}, LayerBit(1))), Names{});
}

TEST_F(PhysicsWorldTest, EventsComeInPairOrderWithExitsFirst) {
  Make("zone", {0, 0}, 1, true);
  SceneObject& b = MakeBody("b", {9, 0});
  SceneObject& c = MakeBody("c", {0.5f, 0});
  MakeBody("d", {-0.5f, 0});
  // The bodies are not triggers, so contacts among themselves would raise nothing; only pairs with
  // the zone show.
  EXPECT_EQ(Frame(), (Names{"zone>c:Enter", "c>zone:Enter", "zone>d:Enter", "d>zone:Enter"}));
  c.SetPosition(Vec2(9, 5));
  b.SetPosition(Vec2(0, 0.5f));
  // After the exits, enters and stays are mixed in pair order: b was made before d, so its enter
  // comes ahead of d's stay.
  EXPECT_EQ(Frame(), (Names{"zone>c:Exit", "c>zone:Exit", "zone>b:Enter", "b>zone:Enter", "zone>d:Stay",
                            "d>zone:Stay"}));
}

TEST_F(PhysicsWorldTest, DestroyAndDisableInsideCallbacks) {
  SceneObject& mine = Make("mine", {0, 0}, 1, true);
  MakeBody("first", {0.5f, 0});
  MakeBody("second", {-0.5f, 0});
  SceneObject& third = MakeBody("third", {0, 0.5f});
  // The mine goes off on its first contact: it destroys itself and the first comer, and turns the
  // third's collider off before that pair's turn.
  mine.GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
    Destroy(other.object());
    Destroy(mine);
    third.GetComponent<CircleCollider>()->SetEnabled(false);
  };
  // Watches the mine without keeping it alive; the plain reference must not be used once the step
  // has removed the object.
  Ref<SceneObject> mineRef(mine);
  // Once both are on their way out, the first comer no longer hears its half of the enter.
  EXPECT_EQ(Frame(), (Names{"mine>first:Enter"}));
  EXPECT_FALSE(mineRef);
  EXPECT_EQ(Frame(), Names{}) << "destroyed contacts end silently";
  EXPECT_EQ(physics.contactCount(), 0u);
  EXPECT_EQ(physics.colliderCount(), 1u);  // second: third's collider is off
}

TEST_F(PhysicsWorldTest, QueriesSeeTransformAndSizeChangesAtOnce) {
  SceneObject& parent = *SceneObject::Create("parent");
  SceneObject& crate = *SceneObject::Create("crate", &parent);
  auto& box = crate.AddComponent<BoxCollider>(Vec2(1, 1));
  // No step runs anywhere in this test, so each query has to pick up the change made just before
  // it.
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({0, 0}, 0.1f), &box);
  parent.SetPosition(Vec2(5, 0));
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({0, 0}, 0.1f), nullptr);
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({5, 0}, 0.1f), &box);
  // A width of 12 centred on x = 5 spans -1 to 11 and covers the origin again.
  box.SetSize({12, 1});
  EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({0, 0}, 0.1f), &box);

  // Mirrored, then turned a quarter, through the parent: the offset (1, 0) ends up below the centre.
  box.SetSize({2, 1});
  box.SetOffset({1, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale(Vec3(-1, 1, 1));
  // With its offset the box spans x from 0 to 2. Mirroring makes that -2 to 0, and the quarter
  // turn puts it on the y axis. Its height of 1 becomes the width, so x runs from 4.5 to 5.5
  // around the parent.
  Rect r = box.bounds();
  EXPECT_NEAR(r.x, 4.5f, 1e-4f);
  EXPECT_NEAR(r.y, -2, 1e-4f);
  EXPECT_NEAR(r.height, 2, 1e-4f);
  EXPECT_TRUE(box.OverlapPoint({5, -1.9f}));
  EXPECT_FALSE(box.OverlapPoint({5, 0.1f}));
}

TEST_F(PhysicsWorldTest, CastsReportDistancePointAndNormal) {
  SceneObject& wall = *SceneObject::Create("wall");
  wall.SetPosition(Vec2(4, 0));
  auto& box = wall.AddComponent<BoxCollider>(Vec2(2, 10));
  Make("ball", {10, 0}, 1);

  // The direction has length 2, yet the distance comes out in world units: the wall begins at x =
  // 3, less the radius of 0.5. The length of the direction must not scale the result.
  auto hit = PhysicsWorld::CircleCast({0, 0}, 0.5f, {2, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 3, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
  // The cast goes on through the wall and touches the ball, whose rim is at x = 9, after 8.5.
  EXPECT_EQ(PhysicsWorld::CircleCastAll({0, 0}, 0.5f, {1, 0}, 10).size(), 2u);
  EXPECT_FALSE(PhysicsWorld::CircleCast({0, 0}, 0.5f, {1, 0}, 2));
  EXPECT_FALSE(PhysicsWorld::CircleCast({0, 0}, 0.5f, {0, 0}, 10)) << "no direction: an overlap test";

  hit = PhysicsWorld::Raycast({12, 0}, {-1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "ball");
  EXPECT_NEAR(hit->distance, 1, 1e-3f);
  // The wall covers x from 3 to 5 and y from -5 to 5, so this ray starts within it.
  hit = PhysicsWorld::Raycast({4, 3}, {1, 0}, 100);
  ASSERT_TRUE(hit) << "from inside";
  EXPECT_EQ(hit->distance, 0);

  ColliderDistance gap = PhysicsWorld::Distance(box, *PhysicsWorld::OverlapCircleFirst({10, 0}, 0.1f));
  EXPECT_TRUE(gap.valid);
  // Measured between surfaces, from the wall's side at x = 5 to the ball's rim at x = 9.
  EXPECT_NEAR(gap.distance, 4, 1e-4f);
  EXPECT_NEAR(PhysicsWorld::ClosestPoint(box, {0, 7}).y, 5, 1e-4f);
}

TEST_F(PhysicsWorldTest, PhysicsWaitersResumeAfterTheEvents) {
  class Waiter : public Component {
   public:
    std::vector<std::string>* log = nullptr;
    Routine Run() {
      co_await NextPhysicsStep();
      log->push_back("resumed");
    }
  };
  Make("zone", {0, 0}, 1, true);
  auto& waiter = MakeBody("unit", {0, 0}).AddComponent<Waiter>();
  // Run writes through this pointer when it resumes, so it must be set before the step.
  waiter.log = &log;
  waiter.StartRoutine(waiter.Run());
  // The waiter shares the log with the trigger events, so its place at the end proves the order.
  EXPECT_EQ(Frame(), (Names{"zone>unit:Enter", "unit>zone:Enter", "resumed"}));
}

// Does without the fixture because physics has to start after the world and end before it.
TEST(PhysicsWorldLife, JoinsLateAndLeavesCleanly) {
  World world;
  SceneObject* early = SceneObject::Create("early");
  early->AddComponent<CircleCollider>();
  EXPECT_TRUE(PhysicsWorld::OverlapCircle({0, 0}, 1).empty()) << "no physics yet";
  {
    PhysicsWorld physics(world);
    // The constructor takes in colliders that existed before it, with no step needed.
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(PhysicsWorld::OverlapCircleFirst({0, 0}, 1)->name(), "early");
    world.Step(kFrame);
  }
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  // The world must go on stepping and be able to destroy a collider that was once registered with
  // the departed physics.
  world.Step(kFrame);
  Destroy(early);
  world.Step(kFrame);
}

}  // namespace
}  // namespace keg
