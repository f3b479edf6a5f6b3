/*
 * Checks when components get their hooks by comparing the exact order of the lines they write to
 * the shared trace. Objects are made directly or from a Template, Step drives whole frames, and
 * trace.Clear() cuts off what earlier phases wrote. Awake, OnEnable and OnDisable show up inside
 * the call that causes them, while Start, Update and LateUpdate need a frame. The last test adds
 * systems, routines, a task and a scene load to fix their places within one frame.
 */
#include "engine/scene/template.h"
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Lifecycle = SceneTest;

TEST_F(Lifecycle, TemplateWakesEachComponentBeforeTheNextThenStartsBeforeFirstUpdate) {
  Template pair{"Pair", [this](SceneObject& root) {
                  // The last argument makes the probe write its Update and LateUpdate too; without
                  // it those hooks run but leave no line.
                  root.AddComponent<Probe>(trace, "a", true);
                  root.AddComponent<Probe>(trace, "b", true);
                }};
  SceneObject* made = pair.Instantiate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable b.Awake b.OnEnable");
  trace.Clear();
  // Hooks go phase by phase here, not component by component: both Starts, then both Updates, then
  // both LateUpdates.
  Step();
  EXPECT_EQ(trace.str(), "a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate");
  trace.Clear();
  Step();
  EXPECT_EQ(trace.str(), "a.Update b.Update a.LateUpdate b.LateUpdate");
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
  SceneObject* object = SceneObject::Create("Live");
  // An empty frame first, so that the component joins an object that has already lived through
  // one.
  Step();
  auto& late = object->AddComponent<Probe>(trace, "late", true);
  EXPECT_EQ(trace.str(), "late.Awake late.OnEnable");
  EXPECT_TRUE(late.isActiveAndEnabled());
  trace.Clear();
  Step();
  EXPECT_EQ(trace.str(), "late.Start late.Update late.LateUpdate");
}

TEST_F(Lifecycle, ComponentEnabledDuringUpdateStartsAndUpdatesNextFrame) {
  SceneObject* object = SceneObject::Create("O");
  auto& driver = object->AddComponent<Probe>(trace, "driver");
  auto& sleeper = object->AddComponent<Probe>(trace, "sleeper", true);
  // Disabled before any frame has run, so its Start is still owed when the driver enables it
  // later.
  sleeper.SetEnabled(false);
  Step();
  trace.Clear();
  // Enabling calls OnEnable on the spot, but the frame in progress does not pick the sleeper up:
  // Start, Update and LateUpdate all come in the next Step. The driver itself writes no frame
  // lines, so the traces show the sleeper alone.
  driver.onUpdate = [&](Probe&) { sleeper.SetEnabled(true); };
  Step();
  EXPECT_EQ(trace.str(), "sleeper.OnEnable");
  trace.Clear();
  driver.onUpdate = nullptr;
  Step();
  EXPECT_EQ(trace.str(), "sleeper.Start sleeper.Update sleeper.LateUpdate");
}

TEST_F(Lifecycle, StartWaitsForTheFirstFrameInWhichTheComponentIsEnabled) {
  SceneObject* object = SceneObject::Create("O");
  auto& probe = object->AddComponent<Probe>(trace, "p");
  probe.SetEnabled(false);  // before its first frame: no Start yet
  Step(3);
  EXPECT_EQ(trace.only("Start"), "");
  // On, off and on again before the next frame must still lead to a single Start, not one for each
  // enabling.
  probe.SetEnabled(true);
  probe.SetEnabled(false);
  probe.SetEnabled(true);
  Step(2);
  EXPECT_EQ(trace.only("Start"), "p.Start");
}

TEST_F(Lifecycle, ReactivationRerunsOnEnableAndInactiveObjectsGetNoFrames) {
  SceneObject* parent = SceneObject::Create("Parent");
  SceneObject* child = SceneObject::Create("Child", parent);
  auto& p = parent->AddComponent<Probe>(trace, "p");
  auto& c = child->AddComponent<Probe>(trace, "c");
  Step();
  trace.Clear();

  parent->SetActive(false);
  // The parent's component is told before the child's, both here and on reactivation below.
  EXPECT_EQ(trace.str(), "p.OnDisable c.OnDisable");
  EXPECT_FALSE(child->activeInHierarchy());
  // Deactivating the parent leaves the child's own flag set. That is why the child comes back with
  // the parent without a SetActive call of its own.
  EXPECT_TRUE(child->activeSelf());
  // The first Step gave one update to each probe, so this is 2. It stays 2 over the three inactive
  // frames and becomes 4 one frame after reactivation.
  int before = p.updates + c.updates;
  Step(3);
  EXPECT_EQ(p.updates + c.updates, before);

  trace.Clear();
  parent->SetActive(true);
  EXPECT_EQ(trace.str(), "p.OnEnable c.OnEnable");
  Step();
  EXPECT_EQ(p.updates + c.updates, before + 2);
  EXPECT_EQ(trace.only("Start"), "");  // Start runs once in a life
}

TEST_F(Lifecycle, WhatAnOnEnableBuildsUnderAChildWakesAtOnceOnReactivation) {
  Template item{"Item", [this](SceneObject& root) { root.AddComponent<Probe>(trace, "item"); }};
  SceneObject* list = SceneObject::Create("List");
  SceneObject* row = SceneObject::Create("Row", list);
  auto& owner = list->AddComponent<Probe>(trace, "list");
  // Set after AddComponent has already run the first OnEnable, so only the reactivation below
  // builds an item.
  owner.onEnable = [&](Probe&) {
    // The row must already count as active while its parent's hook runs; otherwise the new item
    // would stay asleep under it. The item's lines follow list.OnEnable because the probe writes
    // its own line before it calls the extra hook.
    EXPECT_TRUE(row->activeInHierarchy());
    item.Instantiate(row);
  };
  list->SetActive(false);
  trace.Clear();

  list->SetActive(true);
  EXPECT_EQ(trace.str(), "list.OnEnable item.Awake item.OnEnable");
}

TEST_F(Lifecycle, ObjectAuthoredInactiveWakesInsideSetActive) {
  Template panel{"Panel", [this](SceneObject& root) {
                   SceneObject* hidden = SceneObject::Create("Hidden", &root);
                   hidden->AddComponent<Probe>(trace, "hidden");
                   hidden->SetActive(false);
                 }};
  SceneObject* root = panel.Instantiate();
  Step();
  // The inactive child got no hook at all, neither from Instantiate nor from the frame after it.
  EXPECT_EQ(trace.str(), "");
  auto* probe = root->FindChild("Hidden")->GetComponent<Probe>();
  // Never woken, yet its plain members and calls work.
  EXPECT_FALSE(probe->woken());
  // Toggling a component that has not woken runs no OnEnable or OnDisable. The trace is not
  // cleared before the last check, so a stray line from here would show there.
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  EXPECT_EQ(probe->label, "hidden");

  root->FindChild("Hidden")->SetActive(true);
  EXPECT_EQ(trace.str(), "hidden.Awake hidden.OnEnable");
}

TEST_F(Lifecycle, ActivatingADormantChildDuringBuildDoesNotWakeItEarly) {
  Template t{"T", [this](SceneObject& root) {
               root.AddComponent<Probe>(trace, "root");
               SceneObject* child = SceneObject::Create("Child", &root);
               child->AddComponent<Probe>(trace, "child");
               child->SetActive(false);
               // During the build the whole tree is dormant, so this only sets the flag. Waking
               // waits for the builder to return and then goes from root to child; an early wake
               // would put child.Awake first in the trace.
               child->SetActive(true);
             }};
  t.Instantiate();
  EXPECT_EQ(trace.str(), "root.Awake root.OnEnable child.Awake child.OnEnable");
}

TEST_F(Lifecycle, DisablingInsideItsOwnOnEnableRunsOnDisableAtOnce) {
  SceneObject* object = SceneObject::Create("O");
  auto& probe = object->AddComponent<Probe>(trace, "p", true);
  probe.SetEnabled(false);
  trace.Clear();
  // The nested SetEnabled(false) runs while OnEnable is still on the stack, and OnDisable follows
  // inside it instead of waiting for a frame.
  probe.onEnable = [](Probe& self) { self.SetEnabled(false); };
  probe.SetEnabled(true);
  EXPECT_EQ(trace.str(), "p.OnEnable p.OnDisable");
  EXPECT_FALSE(probe.isActiveAndEnabled());
  Step();
  // The leading dot matters: it matches "p.Update" but not "p.LateUpdate".
  EXPECT_EQ(trace.only(".Update"), "");
}

TEST_F(Lifecycle, AwakeThatDeactivatesItsObjectStopsTheRestOfTheWake) {
  Template t{"T", [this](SceneObject& root) {
               // The hook can be attached after AddComponent because the tree is dormant during
               // the build, so Awake has not run yet.
               root.AddComponent<Probe>(trace, "a").onAwake = [](Probe& p) { p.object().SetActive(false); };
               root.AddComponent<Probe>(trace, "b");
             }};
  SceneObject* root = t.Instantiate();
  // Deactivation inside a.Awake withholds a's own OnEnable and leaves b unwoken.
  EXPECT_EQ(trace.str(), "a.Awake");
  trace.Clear();
  root->SetActive(true);
  // The wake picks up where it stopped: a is not woken a second time and gets just the OnEnable it
  // missed, then b goes through both hooks.
  EXPECT_EQ(trace.str(), "a.OnEnable b.Awake b.OnEnable");
}

// Updates run in the order components were enabled, whatever their addresses.
TEST_F(Lifecycle, SameScriptGivesTheSameTraceInTwoWorlds) {
  auto script = [](Trace& out) {
    // A world made while the fixture's own world exists. Create names no world, yet w.Step updates
    // these objects, so the newer world is the current one.
    World w;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 6; ++i) {
      objects.push_back(SceneObject::Create("o" + std::to_string(i)));
      objects.back()->AddComponent<Probe>(out, "p" + std::to_string(i), true);
    }
    Destroy(objects[1]);  // still updates in this frame, gone at its end
    w.Step(0.1f);
    objects[4]->SetActive(false);
    objects[4]->SetActive(true);  // moves to the back of the order
    SceneObject::Create("o6")->AddComponent<Probe>(out, "p6", true);
    w.Step(0.1f);
  };
  Trace first, second;
  script(first);
  script(second);
  EXPECT_EQ(first.str(), second.str());
  // Equal traces alone could both be wrong, so the order is fixed as well. Frame one runs p0 to
  // p5, with p1 still included. In frame two p1 is gone, p4 comes after p5 because it was enabled
  // again, and p6 is last as the newest.
  EXPECT_EQ(first.only(".Update"),
            "p0.Update p1.Update p2.Update p3.Update p4.Update p5.Update "
            "p0.Update p2.Update p3.Update p5.Update p4.Update p6.Update");
}

}  // namespace
}  // namespace keg::test

namespace keg::test {
namespace {

// Adds waiters of three kinds to a probe, so that a single trace shows where a frame resumes each
// of them.
class Stepper : public Probe {
 public:
  using Probe::Probe;
  Routine CoEachFrame() {
    for (;;) {
      co_await NextFrame();
      trace.Add("routine");
    }
  }
  Routine CoAfterPhysics() {
    co_await NextPhysicsStep();
    trace.Add("after-physics");
  }
  // A task, unlike the two routines, is not ended by the destruction of its component: its second
  // line is expected in the frame after the object is gone.
  Task<> TaskEachFrame() {
    for (int i = 0; i < 2; ++i) {
      co_await NextFrame();
      trace.Add("task");
    }
  }
};

TEST_F(Lifecycle, FrameRunsSystemsStartsUpdatesRoutinesTasksLateUpdatesThenDestruction) {
  // An empty builder, so that loading the scene adds no lines to the trace.
  world.RegisterScene("Next", [] {});
  int inputId = world.AddSystem(World::Stage::Input, [this] { trace.Add("input"); });
  int lateAdded = 0;
  world.AddSystem(World::Stage::Physics, [this, &lateAdded, inputId] {
    trace.Add("physics");
    // Routines that wait for a physics step resume inside this call, which puts "after-physics"
    // directly behind "physics".
    World::Current().ResumePhysicsWaiters();
    // Holds the id of the added system and doubles as a flag, so the swap happens in the first
    // frame only.
    if (lateAdded) return;
    // Changes made by a system while systems run: the removed one is skipped, the added one runs.
    World::Current().RemoveSystem(inputId);
    // The Physics stage runs before the Input stage, although the input system was registered
    // first. So the old one is removed before its turn and "input" does not appear, while "input2"
    // still runs in this same frame.
    lateAdded = World::Current().AddSystem(World::Stage::Input, [this] { trace.Add("input2"); });
  });
  SceneObject* object = SceneObject::Create("O");
  auto& s = object->AddComponent<Stepper>(trace, "s", true);
  s.StartRoutine(s.CoEachFrame());
  s.StartRoutine(s.CoAfterPhysics());
  Task<> task = s.TaskEachFrame();
  // The load and the destruction are both requested in LateUpdate and both wait for the end of the
  // frame. The object is due to go for either reason, yet OnDisable and OnDestroy appear once.
  s.onLateUpdate = [](Probe& self) {
    World::Current().LoadScene("Next");
    Destroy(self.object());
    self.onLateUpdate = nullptr;
  };
  trace.Clear();
  Step();
  EXPECT_EQ(
      trace.str(),
      "physics after-physics input2 s.Start s.Update routine task s.LateUpdate s.OnDisable s.OnDestroy");
  EXPECT_EQ(world.activeScene().name(), "Next");
  trace.Clear();
  Step();
  // The endless routine ended with its object, so only the task still has a step to run.
  EXPECT_EQ(trace.str(), "physics input2 task");
}

}  // namespace
}  // namespace keg::test
