/*
 * Checks Task, a coroutine result that can be polled, awaited by several routines or left to run
 * by itself. A task runs to its first wait inside the call that makes it, and afterwards continues
 * only in the world's frames. TaskSource stands for work that finishes elsewhere: the test sets a
 * value or an exception, then steps the world and looks at the task or at what the reporting
 * routines wrote. A task is not bound to its object's activity or life, unlike a routine.
 */
#include "scene_fixture.h"

namespace keg::test {
namespace {

using Tasks = SceneTest;

class Worker : public Component {
 public:
  explicit Worker(Trace& trace) : trace(trace) {}
  Trace& trace;
  int bonus = 5;

  // Reads a member after its wait: the object may be destroyed by then.
  Task<int> AddBonus(Task<int> input) {
    int value = co_await input;
    co_return value + bonus;
  }
  // Has no wait, so the task is already done when the call returns.
  Task<int> Immediate(int value) { co_return value * 2; }
  Task<> Fail(Task<int> input) {
    co_await input;
    throw std::runtime_error("no luck");
  }
  // With input 3, doubled is 6; after the 0.05 second wait the result is 7.
  Task<int> Chain(Task<int> input) {
    int doubled = co_await Immediate(co_await input);
    co_await Seconds(0.05f);
    co_return doubled + 1;
  }
  // Awaiting a failed task throws here, so both outcomes end up as one line in the trace.
  Routine CoReport(std::string name, Task<int> task) {
    try {
      int value = co_await task;
      trace.Add(name + "=" + std::to_string(value));
    } catch (const std::exception& e) {
      trace.Add(name + " caught " + e.what());
    }
  }
  Routine CoReportVoid(Task<> task) {
    try {
      co_await task;
      trace.Add("ok");
    } catch (const std::exception& e) {
      trace.Add(std::string("caught ") + e.what());
    }
  }
};

class TaskTest : public Tasks {
 protected:
  // The object is declared before the worker, so it exists when the worker is added to it.
  TaskTest() : object(SceneObject::Create("Worker")), worker(object->AddComponent<Worker>(trace)) {}
  SceneObject* object;
  Worker& worker;
};

TEST_F(TaskTest, RunsAtOnceToItsFirstWaitAndIsPollable) {
  TaskSource<int> source;
  Task<int> task = worker.AddBonus(source.task());
  EXPECT_TRUE(task.valid());
  EXPECT_FALSE(task.done());
  // Asking for a result too early throws instead of waiting for it.
  EXPECT_THROW(task.result(), std::logic_error);
  Step();
  source.SetResult(10);
  EXPECT_FALSE(task.done());  // resumes in the world's frame, not inside SetResult
  Step();
  ASSERT_TRUE(task.done());
  EXPECT_EQ(task.result(), 15);
}

TEST_F(TaskTest, SynchronousCompletionIsDoneAtOnceAndLeavesNothingRunning) {
  Task<int> task = worker.Immediate(4);
  EXPECT_TRUE(task.done());
  EXPECT_EQ(task.result(), 8);
  EXPECT_EQ(CompletedTask(3).result(), 3);
  EXPECT_TRUE(CompletedTask().done());
  Step();
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(TaskTest, OutlivesDeactivationAndKeepsItsOwnerInMemoryAfterDestroy) {
  TaskSource<int> source;
  Ref<Worker> ref = &worker;
  Task<int> task = worker.AddBonus(source.task());
  // Neither deactivation nor destruction ends the task, though either would end a routine of this
  // component.
  object->SetActive(false);
  Destroy(object);
  Step();
  // The reference already reads as empty, while the one live fiber is the task still waiting for
  // its input.
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.liveFiberCount(), 1u);
  // The task reads `bonus` of a destroyed component: the sanitizer build proves it is still there.
  source.SetResult(1);
  Step();
  ASSERT_TRUE(task.done());
  // The input 1 plus the bonus of 5, read after the component was destroyed.
  EXPECT_EQ(task.result(), 6);
  Step();
  EXPECT_EQ(world.liveFiberCount(), 0u);
}

TEST_F(TaskTest, IsSharedByTwoAwaitersAndNests) {
  TaskSource<int> source;
  Task<int> chained = worker.Chain(source.task());
  worker.StartRoutine(worker.CoReport("a", chained));
  worker.StartRoutine(worker.CoReport("b", chained));
  source.SetResult(3);
  // Six frames of 1/60 make 0.1 seconds, enough for the 0.05 second wait and for the frames in
  // which the task and its awaiters resume.
  Step(6);
  EXPECT_EQ(trace.str(), "a=7 b=7");
}

TEST_F(TaskTest, FaultIsKeptAndRethrownToEveryAwaiter) {
  TaskSource<int> source;
  Task<> failing = worker.Fail(source.task());
  worker.StartRoutine(worker.CoReportVoid(failing));
  worker.StartRoutine(worker.CoReportVoid(failing));
  source.SetResult(0);
  Step(3);
  EXPECT_TRUE(failing.faulted());
  // The fault stays with the task: both awaiters have already received it and result() still
  // throws it again.
  EXPECT_THROW(failing.result(), std::runtime_error);
  EXPECT_EQ(trace.str(), "caught no luck caught no luck");

  TaskSource<int> refused;
  // The source fails before anyone awaits it, and the exception is held until the routine asks.
  refused.SetException(std::make_exception_ptr(std::runtime_error("offline")));
  worker.StartRoutine(worker.CoReport("c", refused.task()));
  Step();
  // The space in the filter keeps out the "caught no luck" lines, which a plain "c" would match as
  // well.
  EXPECT_EQ(trace.only("c "), "c caught offline");
  EXPECT_TRUE(errors.empty());  // handled by the awaiters, so nothing to report
}

}  // namespace
}  // namespace keg::test
