/*
 * Covers routines: coroutines that a component starts and the world resumes frame by frame.
 * StartRoutine runs a routine up to its first wait before it returns a handle, and later steps
 * come from Step. The tests cover the kinds of wait, nesting, awaiting a task, and the ways to end
 * a routine early: stopping it, deactivating or destroying its object, or an exception. Several
 * also check liveFiberCount, to show that an ended routine leaves nothing behind in the world.
 */
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Routines = SceneTest;

// A component whose routines write steps into the trace.
class Walker : public Component {
 public:
  explicit Walker(Trace& trace) : trace(trace) {}
  Trace& trace;
  bool ready = false;

  // Writes before it waits, so the first line appears inside StartRoutine. With count 2 that gives
  // frame0 at once, frame1 after one Step and done after two.
  Routine CoFrames(int count) {
    for (int i = 0; i < count; ++i) {
      trace.Add("frame" + std::to_string(i));
      co_await NextFrame();
    }
    trace.Add("done");
  }
  Routine CoGameSeconds(float seconds) {
    co_await Seconds(seconds);
    // The frame number in the line lets a test check exactly when the wait ended, not just that it
    // did.
    trace.Add("game@" + std::to_string(Time().frameCount));
  }
  Routine CoRealSeconds(float seconds) {
    co_await RealSeconds(seconds);
    trace.Add("real@" + std::to_string(Time().frameCount));
  }
  Routine CoUntil() {
    co_await Until([this] { return ready; });
    trace.Add("ready@" + std::to_string(Time().frameCount));
  }
  Routine CoInner() {
    trace.Add("inner-start");
    co_await NextFrame();
    trace.Add("inner-end");
  }
  Routine CoOuter() {
    trace.Add("outer-start");
    // Runs the inner routine up to its first wait at once, and carries on in the same frame in
    // which the inner one ends.
    co_await CoInner();
    trace.Add("outer-after-inner");
    co_await CoInner();
    trace.Add("outer-end");
  }
  Routine CoAwaitTask(Task<int> task) {
    int value = co_await task;
    trace.Add("task=" + std::to_string(value));
  }
  // Takes a pointer because StartRoutine returns the handle only after the first step has run; a
  // copy passed in would be the empty handle.
  Routine CoStopSelf(RoutineHandle* self) {
    co_await NextFrame();  // the handle is assigned once the first step returns
    trace.Add("before-stop");
    StopRoutine(*self);
    trace.Add("after-stop");  // the current step finishes
    co_await NextFrame();
    trace.Add("never");
  }
  Routine CoDeactivateOwnObject() {
    trace.Add("step");
    object().SetActive(false);
    trace.Add("step-ends");
    co_await NextFrame();
    trace.Add("never");
  }
  Routine CoDestroyOwnObject() {
    for (int i = 0;; ++i) {
      trace.Add("tick" + std::to_string(i));
      // Destruction waits for the end of the frame, so the step goes on to its next wait. The loop
      // has no exit of its own; losing the object is what ends it.
      if (i == 1) Destroy(object());
      co_await NextFrame();
    }
  }
  Routine CoThrow() {
    // Waiting first makes the exception surface in the world's frame and not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

class Routines2 : public Routines {
 protected:
  // The base fixture has already made the world, and object is declared before walker, so it is
  // set by the time walker's initializer uses it.
  Routines2() : object(SceneObject::Create("Walker")), walker(object->AddComponent<Walker>(trace)) {}
  SceneObject* object;
  Walker& walker;
};

TEST_F(Routines2, FirstStepRunsInsideStartThenOneStepAFrame) {
  RoutineHandle handle = walker.StartRoutine(walker.CoFrames(2));
  EXPECT_EQ(trace.str(), "frame0");
  EXPECT_TRUE(handle.running());
  Step();
  EXPECT_EQ(trace.str(), "frame0 frame1");
  Step();
  EXPECT_EQ(trace.str(), "frame0 frame1 done");
  EXPECT_FALSE(handle.running());
  Step();
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(Routines2, GameSecondsStandStillAtScaleZeroWhileRealSecondsGoOn) {
  world.SetTimeScale(0);
  walker.StartRoutine(walker.CoGameSeconds(0.1f));
  walker.StartRoutine(walker.CoRealSeconds(0.1f));
  Step(10, 0.025f);
  // Four frames of 0.025 make up the 0.1 real seconds. Game time has not moved in all ten frames.
  EXPECT_EQ(trace.str(), "real@4");
  world.SetTimeScale(2);
  // At scale 2 a frame adds 0.05 game seconds, so two frames complete the 0.1 and the routine
  // resumes on frame 12.
  Step(2, 0.025f);
  EXPECT_EQ(trace.str(), "real@4 game@12");
}

TEST_F(Routines2, UntilAndEveryWaitLastAtLeastAFrame) {
  walker.ready = true;  // already true: still resumes only on the next frame
  walker.StartRoutine(walker.CoUntil());
  walker.StartRoutine(walker.CoGameSeconds(0));
  EXPECT_EQ(trace.str(), "");
  Step();
  EXPECT_EQ(trace.str(), "ready@1 game@1");

  trace.Clear();
  walker.ready = false;
  walker.StartRoutine(walker.CoUntil());
  // Frame 1 has passed, so these are frames 2 to 4 with the condition false. It turns true between
  // frames and is seen on frame 5.
  Step(3);
  walker.ready = true;
  Step();
  EXPECT_EQ(trace.str(), "ready@5");
}

TEST_F(Routines2, NestedRoutineRunsInsideAndResumesTheOuter) {
  walker.StartRoutine(walker.CoOuter());
  EXPECT_EQ(trace.str(), "outer-start inner-start");
  Step();
  // One Step holds the end of the first inner routine, the outer's next line and the start of the
  // second inner routine; nesting costs no extra frame.
  EXPECT_EQ(trace.str(), "outer-start inner-start inner-end outer-after-inner inner-start");
  Step();
  EXPECT_EQ(trace.only("end"), "inner-end inner-end outer-end");
}

TEST_F(Routines2, AwaitsATaskCompletedOnALaterFrame) {
  TaskSource<int> source;
  walker.StartRoutine(walker.CoAwaitTask(source.task()));
  Step(2);
  EXPECT_EQ(trace.str(), "");
  // Completing the source between frames does not resume the routine here; the next Step does.
  source.SetResult(7);
  Step();
  EXPECT_EQ(trace.str(), "task=7");
}

TEST_F(Routines2, StopByHandleAndStopAll) {
  RoutineHandle a = walker.StartRoutine(walker.CoFrames(5));
  RoutineHandle b = walker.StartRoutine(walker.CoFrames(5));
  walker.StopRoutine(a);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  Step();
  // Both routines wrote frame0 when they started. Stopping the first by its handle leaves the
  // second alone, so there is only one frame1.
  EXPECT_EQ(trace.str(), "frame0 frame0 frame1");
  walker.StopAllRoutines();
  Step(3);
  EXPECT_EQ(trace.str(), "frame0 frame0 frame1");
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(Routines2, StoppingItselfFinishesTheCurrentStep) {
  RoutineHandle self;
  self = walker.StartRoutine(walker.CoStopSelf(&self));
  Step(3);
  EXPECT_EQ(trace.str(), "before-stop after-stop");
  EXPECT_FALSE(self.running());
}

TEST_F(Routines2, DeactivatingItsObjectFinishesTheStepAndEndsAllItsRoutines) {
  RoutineHandle other = walker.StartRoutine(walker.CoFrames(5));
  // Drops the frame0 that the other routine wrote on starting.
  trace.Clear();
  // Deactivates the object during the first step, still inside StartRoutine. The step runs to its
  // wait, and the other routine of the same component has ended by the time this returns.
  walker.StartRoutine(walker.CoDeactivateOwnObject());
  EXPECT_EQ(trace.str(), "step step-ends");
  EXPECT_FALSE(other.running());
  object->SetActive(true);  // routines do not come back
  Step(2);
  EXPECT_EQ(trace.str(), "step step-ends");
}

TEST_F(Routines2, DestroyingItsObjectEndsItAtFrameEnd) {
  Ref<SceneObject> ref = object;
  walker.StartRoutine(walker.CoDestroyOwnObject());
  Step(3);
  // tick0 comes from the start and tick1 from the first Step, which also destroys the object. The
  // routine is gone before tick2.
  EXPECT_EQ(trace.str(), "tick0 tick1");
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(Routines2, StartingOnAnInactiveObjectIsHarmless) {
  object->SetActive(false);
  RoutineHandle handle = walker.StartRoutine(walker.CoFrames(3));
  EXPECT_FALSE(handle.running());
  Step(2);
  // CoFrames writes before its first wait, so an empty trace means that not even the first step
  // ran.
  EXPECT_EQ(trace.str(), "");
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(Routines2, ExceptionIsLoggedWithTheOwnerAndEndsOnlyThatRoutine) {
  walker.StartRoutine(walker.CoThrow());
  walker.StartRoutine(walker.CoFrames(2));
  Step(3);
  // The routine that shares the component with the failing one still runs to its end.
  EXPECT_EQ(trace.str(), "frame0 frame1 done");
  ASSERT_EQ(errors.size(), 1u);
  // The message names both the component type and the object. Here both happen to be Walker, and
  // the quotes tell them apart.
  EXPECT_NE(errors[0].find("Walker on 'Walker'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
  EXPECT_EQ(world.diagnostics().hookExceptions, 1);
}

}  // namespace
}  // namespace keg::test
