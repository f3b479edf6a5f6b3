/*
 * Pins down when objects and components die and what a Ref says afterwards. Destroy records a
 * request that is carried out at the end of a frame, so tests call Destroy, then Step, then look
 * at the trace of hooks. A Ref does not keep its object alive: it turns false once the object is
 * gone, and using it then throws DeadRefError. The world catches that error when it comes out of a
 * hook.
 */
#include <map>

#include "scene_fixture.h"

namespace keg::test {
namespace {

using Destruction = SceneTest;

// Stands for a component reached through a static Ref that it sets in Awake. The Ref outlasts the
// object, so it must report the death by itself.
class Manager : public Component {
 public:
  static inline Ref<Manager> I;
  int calls = 0;
  void Poke() { ++calls; }

 protected:
  void Awake() override { I = this; }
};

TEST_F(Destruction, IsDeferredToFrameEndThenDisablesAndDestroysChildrenToo) {
  SceneObject* parent = SceneObject::Create("Parent");
  SceneObject* child = SceneObject::Create("Child", parent);
  // The last argument adds Update and LateUpdate to the trace, which is why the child's probe
  // shows neither.
  auto& p = parent->AddComponent<Probe>(trace, "p", true);
  child->AddComponent<Probe>(trace, "c");
  Ref<Probe> ref = &p;
  Ref<SceneObject> childRef = child;
  Step();
  trace.Clear();

  p.onUpdate = [&](Probe&) {
    Destroy(parent);
    Destroy(parent);  // asking twice is harmless
    EXPECT_TRUE(parent->IsDestroyRequested());
    EXPECT_TRUE(ref);  // alive until the frame ends
  };
  Step();
  // LateUpdate still runs in the frame of the request. OnDisable then goes through the whole
  // subtree, parent first, before the first OnDestroy.
  EXPECT_EQ(trace.str(), "p.Update p.LateUpdate p.OnDisable c.OnDisable p.OnDestroy c.OnDestroy");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(world.activeScene().roots().empty());
}

TEST_F(Destruction, ComponentAloneRunsOnDisableThenOnDestroyAndLeavesItsObject) {
  SceneObject* object = SceneObject::Create("O");
  auto& doomed = object->AddComponent<Probe>(trace, "doomed");
  object->AddComponent<Probe>(trace, "kept");
  trace.Clear();
  Destroy(doomed);
  Step();
  // The request came before the component's first frame, so it still gets its Start in that frame.
  EXPECT_EQ(trace.only("doomed"), "doomed.Start doomed.OnDisable doomed.OnDestroy");
  ASSERT_EQ(object->components().size(), 1u);
  EXPECT_EQ(object->GetComponent<Probe>()->label, "kept");
}

TEST_F(Destruction, DelayRunsInGameTimeAndStandsStillAtTimeScaleZero) {
  SceneObject* object = SceneObject::Create("O");
  Ref<SceneObject> ref = object;
  Destroy(object, 0.5f);
  EXPECT_FALSE(object->IsDestroyRequested());
  world.SetTimeScale(0);
  // Sixty frames at time scale 0 add no game time, so none of the half second is used up.
  Step(60);
  EXPECT_TRUE(ref);
  world.SetTimeScale(1);
  // 29 frames of 1/60 make about 0.483 s and the two below bring it to about 0.517 s. Keeping
  // clear of frame 30 makes the test independent of rounding at exactly 0.5.
  Step(29, 1.0f / 60);
  EXPECT_TRUE(ref);
  Step(2, 1.0f / 60);
  EXPECT_FALSE(ref);
}

// Each hook asks again for the destruction that is already under way. The trace must show
// OnDisable and OnDestroy once, with no recursion and no logged error.
TEST_F(Destruction, IsSafeInsideTheVictimsOwnHooks) {
  SceneObject* object = SceneObject::Create("O");
  auto& probe = object->AddComponent<Probe>(trace, "p");
  probe.onDisable = [](Probe& self) { Destroy(self.object()); };
  probe.onDestroy = [](Probe& self) {
    Destroy(self);
    Destroy(self.object());
  };
  probe.onUpdate = [](Probe& self) { Destroy(self.object()); };
  Step();
  EXPECT_EQ(trace.str(), "p.Awake p.OnEnable p.Start p.OnDisable p.OnDestroy");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Destruction, HookThatDestroysAnotherObjectFinishesInTheSamePass) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  // The request for b arrives while the pass that destroys a is running. It must be picked up by
  // that same pass, since the test steps a single frame.
  a->AddComponent<Probe>(trace, "a").onDestroy = [b](Probe&) { Destroy(b); };
  b->AddComponent<Probe>(trace, "b");
  Ref<SceneObject> bRef = b;
  trace.Clear();
  Destroy(a);
  Step();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(trace.only("OnDestroy"), "a.OnDestroy b.OnDestroy");
}

TEST_F(Destruction, StaticInstanceRefAndDeadRefUse) {
  SceneObject* object = SceneObject::Create("Managers");
  object->AddComponent<Manager>();
  ASSERT_TRUE(Manager::I);
  Manager::I->Poke();
  Destroy(object);
  Step();
  EXPECT_FALSE(Manager::I);
  EXPECT_THROW(Manager::I->Poke(), DeadRefError);
  EXPECT_THROW((*Manager::I).Poke(), DeadRefError);
  // A Ref that never pointed at anything throws just like a dead one.
  EXPECT_THROW(Ref<Manager>()->Poke(), DeadRefError);
}

// The map's order depends on how Refs compare, so a key must compare the same after its object
// dies. Otherwise the entry could no longer be found or erased.
TEST_F(Destruction, DeadRefsStayFindableByIdAsMapKeys) {
  std::map<Ref<SceneObject>, int> scores;
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  scores[a] = 1;
  scores[b] = 2;
  Ref<SceneObject> aRef = a;
  Destroy(a);
  Step();
  // A fresh object may reuse the table slot; it must not alias the dead key.
  SceneObject* c = SceneObject::Create("C");
  EXPECT_FALSE(aRef);
  EXPECT_EQ(scores.count(Ref<SceneObject>(c)), 0u);
  // This has to stop the test on failure, because operator[] below would insert a new entry for a
  // key it can't find.
  ASSERT_EQ(scores.count(aRef), 1u);
  EXPECT_EQ(scores[aRef], 1);
  scores.erase(aRef);
  EXPECT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores.begin()->first.get(), b);
}

TEST_F(Destruction, DeadRefInsideHooksIsLoggedAndCountedWhileTheFrameGoesOn) {
  SceneObject* victim = SceneObject::Create("Victim");
  Ref<SceneObject> dead = victim;
  Destroy(victim);
  Step();

  SceneObject* object = SceneObject::Create("User");
  auto& bad = object->AddComponent<Probe>(trace, "bad", true);
  object->AddComponent<Probe>(trace, "good", true);
  // Going through the dead Ref throws inside the hook. The world logs the error, counts it and
  // moves on to the next component, so "good" still gets its Update.
  bad.onUpdate = [dead](Probe&) { dead->SetName("x"); };
  bad.onLateUpdate = [dead](Probe&) { dead->SetName("y"); };
  trace.Clear();
  Step();
  EXPECT_EQ(trace.str(), "bad.Start good.Start bad.Update good.Update bad.LateUpdate good.LateUpdate");
  // Two hooks throw once each, and both counters take in both errors.
  EXPECT_EQ(world.diagnostics().deadRefs, 2);
  EXPECT_EQ(world.diagnostics().hookExceptions, 2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Update on 'User'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("dead Ref"), std::string::npos) << errors[0];
}

TEST_F(Destruction, DestroyImmediateRunsHooksNow) {
  SceneObject* object = SceneObject::Create("O");
  object->AddComponent<Probe>(trace, "p");
  Ref<SceneObject> ref = object;
  trace.Clear();
  world.DestroyImmediate(*object);
  // The hooks have run before the call returns. There is no Start, as no frame has passed since
  // the object was created.
  EXPECT_EQ(trace.str(), "p.OnDisable p.OnDestroy");
  EXPECT_FALSE(ref);
  // A frame after the immediate destruction must not trip over anything left from the object.
  Step();
}

}  // namespace
}  // namespace keg::test
