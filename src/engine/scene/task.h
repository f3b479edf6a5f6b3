// Task<T>: an asynchronous method. It runs at once to its first wait, then on later frames; it is
// not tied to an object's activity, and a member task keeps its object's memory alive (pinned)
// until it ends. Other code may poll it, await it (from a routine or another task), or share it.
// An exception thrown inside is kept and rethrown to whoever awaits or reads the result.
//
// TaskSource<T> makes a Task that outside code completes: a service answering on a later frame.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class Component;

namespace detail {
// Registers a task's fiber with the current world, which resumes and finally frees it.
void AdoptTaskFiber(std::shared_ptr<Fiber> fiber);
void PinOwner(Object& owner);
void UnpinOwner(Object& owner);

template <class T>
struct TaskState {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};
template <>
struct TaskState<void> {
  bool done = false;
  std::exception_ptr error;
};
}  // namespace detail

template <class T = void>
class Task;

template <class T>
struct TaskPromiseBase : FiberPromise {
  std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
  Object* pinned = nullptr;

  TaskPromiseBase() = default;
  // For member tasks the first argument is the object itself: keep it in memory while we run.
  template <class Self, class... A>
  explicit TaskPromiseBase(Self& self, A&...) {
    if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
      pinned = const_cast<std::remove_cvref_t<Self>*>(&self);
      detail::PinOwner(*pinned);
    }
  }
  ~TaskPromiseBase() {
    if (pinned) detail::UnpinOwner(*pinned);
  }

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      h.promise().state->done = true;
      // A task that ends inside the call that made it was never resumed by the world, which
      // would otherwise keep it (and its pinned owner) as running for good.
      h.promise().fiber->finished = true;
      h.promise().fiber->running = false;
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  using TaskPromiseBase<T>::TaskPromiseBase;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    this->state->value.emplace(std::forward<U>(value));
  }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  using TaskPromiseBase<void>::TaskPromiseBase;
  Task<void> get_return_object();
  void return_void() noexcept {}
};

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = TaskPromise<T>;

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

  bool valid() const { return static_cast<bool>(_state); }
  bool done() const { return _state && _state->done; }
  bool faulted() const { return done() && _state->error; }
  std::exception_ptr error() const { return _state ? _state->error : nullptr; }
  // The result of a finished task; rethrows its exception.
  decltype(auto) result() const {
    if (!done()) throw std::logic_error("result of an unfinished Task");
    if (_state->error) std::rethrow_exception(_state->error);
    // Done without an error means the value was set.
    if constexpr (!std::is_void_v<T>) return *_state->value;  // NOLINT(bugprone-unchecked-optional-access)
  }

  bool await_ready() const noexcept { return done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    if (!_state) throw std::logic_error("awaiting an empty Task");
    auto state = _state;
    Wait wait;
    wait.kind = Wait::Kind::Until;
    wait.predicate = [state] { return state->done; };
    detail::SetWait(h.promise().fiber, h, std::move(wait));
  }
  decltype(auto) await_resume() const { return result(); }

 private:
  std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  auto fiber = std::make_shared<Fiber>();
  fiber->root = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
  fiber->running = true;
  this->fiber = fiber.get();
  detail::AdoptTaskFiber(std::move(fiber));
  return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
  auto fiber = std::make_shared<Fiber>();
  fiber->root = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
  fiber->running = true;
  this->fiber = fiber.get();
  detail::AdoptTaskFiber(std::move(fiber));
  return Task<void>(this->state);
}

template <class T = void>
class TaskSource {
 public:
  TaskSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> task() const { return Task<T>(_state); }
  bool done() const { return _state->done; }

  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    if (_state->done) return;
    _state->value.emplace(std::move(value));
    _state->done = true;
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    _state->done = true;
  }
  void SetException(const std::exception_ptr& error) {
    if (_state->done) return;
    _state->error = error;
    _state->done = true;
  }

 private:
  std::shared_ptr<detail::TaskState<T>> _state;
};

// A task that is already finished, for synchronous answers.
template <class T>
Task<T> CompletedTask(T value) {
  TaskSource<T> source;
  source.SetResult(std::move(value));
  return source.task();
}
inline Task<void> CompletedTask() {
  TaskSource<void> source;
  source.SetResult();
  return source.task();
}

}  // namespace keg
