/*
 * Ties fibers and their waits to the current World's clock and scheduler. A wait function builds a
 * Wait, and SetWait parks it on the fiber when the coroutine suspends, stamped with the current
 * frame so that it cannot resume in that same one.
 */
#include "engine/scene/routine.h"

#include "engine/scene/world.h"

namespace keg {

void Fiber::Destroy() {
  // The root is cleared before its frame is destroyed, so a later call, such as the one from
  // ~Fiber, stops here and the owner's count drops only once.
  if (!root) return;
  auto r = std::exchange(root, nullptr);
  leaf = nullptr;
  if (owner) --owner->_routineCount;
  r.destroy();
}

namespace detail {

void SetWait(Fiber* fiber, std::coroutine_handle<> leaf, Wait wait) {
  wait.afterFrame = CurrentFrame();
  fiber->wait = std::move(wait);
  fiber->leaf = leaf;
  fiber->running = false;
}

int64_t CurrentFrame() {
  return World::Current().clock().frameCount;
}
double GameTime() {
  return World::Current().clock().time;
}
double RealTime() {
  return World::Current().clock().unscaledTime;
}

void AdoptTaskFiber(std::shared_ptr<Fiber> fiber) {
  World::Current().AdoptTask(std::move(fiber));
}

void PinOwner(Object& owner) {
  owner.Pin();
  if (auto* component = dynamic_cast<Component*>(&owner)) component->object().Pin();
}

void UnpinOwner(Object& owner) {
  // The component goes first: its object may be the last thing holding it.
  Object* object = nullptr;
  // Fetched before Unpin, which may delete the component and with it the way to its object.
  if (auto* component = dynamic_cast<Component*>(&owner)) object = &component->object();
  owner.Unpin();
  if (object) object->Unpin();
}

}  // namespace detail

WaitAwaiter NextFrame() {
  return {Wait{Wait::Kind::Frame}};
}

WaitAwaiter Seconds(float gameSeconds) {
  Wait w{Wait::Kind::GameSeconds};
  // The deadline is absolute: 0.5 asked for at time 10 gives 10.5.
  w.until = detail::GameTime() + gameSeconds;
  return {std::move(w)};
}

WaitAwaiter RealSeconds(float realSeconds) {
  Wait w{Wait::Kind::RealSeconds};
  w.until = detail::RealTime() + realSeconds;
  return {std::move(w)};
}

WaitAwaiter Until(std::function<bool()> predicate) {
  Wait w{Wait::Kind::Until};
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

WaitAwaiter While(std::function<bool()> predicate) {
  return Until([p = std::move(predicate)] { return !p(); });
}

WaitAwaiter NextPhysicsStep() {
  return {Wait{Wait::Kind::PhysicsStep}};
}

}  // namespace keg
