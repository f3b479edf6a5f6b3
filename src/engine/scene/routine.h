// Routines and their waits.
//
// A Routine is a coroutine that belongs to a component: Component::StartRoutine runs it at once
// to its first wait, and it ends when it returns, when it is stopped, or when its object is
// deactivated or destroyed. It may stop itself, or deactivate or destroy its own object: it then
// finishes its current step and ends at its next wait. Awaiting another Routine runs that one
// inside this one and resumes here when it ends.
//
//   Routine Toast::CoRise() {
//     co_await Seconds(0.5f);      // game time: stands still while the time scale is 0
//     co_await RealSeconds(1);     // real time
//     co_await NextFrame();
//     co_await Until([this] { return _ready; });
//     co_await CoFade();           // a nested routine
//   }
//
// Every wait lasts at least until the next frame. Coroutines take their parameters by value, and
// no capturing lambda is a coroutine: its captures would die with the lambda.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace keg {

class Component;

// What a suspended coroutine waits for before the scheduler resumes it.
struct Wait {
  enum class Kind { Frame, GameSeconds, RealSeconds, Until, PhysicsStep };
  Kind kind = Kind::Frame;
  int64_t afterFrame = 0;  // never resumed in this frame or earlier
  double until = 0;
  std::function<bool()> predicate;
};

// One chain of coroutines: a routine or task and whatever it awaits inside itself.
struct Fiber {
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost suspended frame
  Wait wait;
  Component* owner = nullptr;  // routines only
  std::string label;           // for logs: whose routine it is, named when first needed
  bool running = false;
  bool stopped = false;
  bool finished = false;
  std::exception_ptr error;

  void Destroy();
  ~Fiber() { Destroy(); }
};

// Every promise that runs on a fiber derives from this, so that waits can find their fiber.
struct FiberPromise {
  Fiber* fiber = nullptr;
};

namespace detail {
void SetWait(Fiber* fiber, std::coroutine_handle<> leaf, Wait wait);
int64_t CurrentFrame();
double GameTime();
double RealTime();
}  // namespace detail

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<FiberPromise, P>, "waits are for routines and tasks");
    detail::SetWait(h.promise().fiber, h, std::move(wait));
  }
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Seconds(float gameSeconds);
WaitAwaiter RealSeconds(float realSeconds);
WaitAwaiter Until(std::function<bool()> predicate);
WaitAwaiter While(std::function<bool()> predicate);
// Resumes right after the next physics step, when its trigger callbacks have run.
WaitAwaiter NextPhysicsStep();

class [[nodiscard]] Routine {
 public:
  struct promise_type : FiberPromise {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        p.fiber->finished = true;
        p.fiber->error = p.error;
        return std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(o._handle, nullptr);
    }
    return *this;
  }
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  bool valid() const { return static_cast<bool>(_handle); }
  Handle Release() { return std::exchange(_handle, nullptr); }

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
      child.promise().fiber = parent.promise().fiber;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  // The awaited Routine must stay alive while it runs; as a temporary in the awaiting
  // expression it does, since it lives in the awaiting frame.
  NestedAwaiter operator co_await() & { return {_handle}; }
  NestedAwaiter operator co_await() && { return {_handle}; }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

// A started routine, for stopping it later. Empty once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<Fiber> fiber) : _fiber(std::move(fiber)) {}
  bool running() const {
    auto f = _fiber.lock();
    return f && !f->stopped && !f->finished;
  }
  explicit operator bool() const { return running(); }
  std::shared_ptr<Fiber> fiber() const { return _fiber.lock(); }
  void Reset() { _fiber.reset(); }

 private:
  std::weak_ptr<Fiber> _fiber;
};

}  // namespace keg
