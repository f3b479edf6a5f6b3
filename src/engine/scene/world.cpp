/*
 * Runs one scene world: advances its clock, calls component hooks, resumes suspended routines and
 * tasks, and builds and tears down object trees. Step drives a frame in fixed order, and the lists
 * it walks may change under it, because a hook can enable, disable or create things. So additions
 * land past a count taken beforehand, removals leave null slots or flags, and a sweep afterwards
 * closes the gaps. Wake and Activate bring a component to life and queue its Start; Deactivate
 * takes it out again. Exceptions from hooks go through Guard, which logs and counts them.
 */
#include "engine/scene/world.h"

#include <cxxabi.h>

#include "engine/core/log.h"

namespace keg {
namespace {

// The demangler allocates its result with malloc, hence the free, which also accepts the null left
// by a failure; the raw name then stands in. "keg::Door" becomes "Door".
std::string TypeName(const Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  if (name.rfind("keg::", 0) == 0) name.erase(0, 5);
  return name;
}

// How far ahead the update loop fetches the components it will call, and their objects, which is
// what most updates touch. Components and objects are separate allocations all over the heap, and
// without this the loop waits on memory twice per component once a scene outgrows the cache.
constexpr size_t kPrefetchComponentAhead = 16;
constexpr size_t kPrefetchObjectAhead = 8;

}  // namespace

// With 20 entries, turn 3 fetches component 19 and the object of component 11; from turn 4 on the
// first check fails. Null entries are slots that Unlist emptied.
void World::Prefetch(const std::vector<Component*>& list, size_t i, size_t count) {
  if (i + kPrefetchComponentAhead < count)
    if (Component* ahead = list[i + kPrefetchComponentAhead]) __builtin_prefetch(ahead);
  // Fetched a few turns ago, so reading its object pointer does not wait.
  if (i + kPrefetchObjectAhead < count)
    if (Component* near = list[i + kPrefetchObjectAhead]) __builtin_prefetch(near->_object);
}

const char* LoadModeName(LoadMode mode) {
  return mode == LoadMode::Additive ? "Additive" : "Single";
}

const char* OrientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case ScreenOrientation::Unknown:
      break;
  }
  // Placed after the switch, so a value outside the enumerators gets a name too.
  return "Unknown";
}

// The new world becomes current and remembers the one before it, so nested worlds must end in
// reverse order of creation. The persistent scene has to stay at index 0: ForEachObject relies on
// it.
World::World() : _previous(s_current) {
  s_current = this;
  auto persistent = std::make_unique<Scene>();
  persistent->_name = "DontDestroyOnLoad";
  persistent->_loaded = true;
  _persistent = persistent.get();
  _scenes.push_back(std::move(persistent));
  auto initial = std::make_unique<Scene>();
  initial->_loaded = true;
  _active = initial.get();
  _scenes.push_back(std::move(initial));
}

World::~World() {
  // Scene objects first, with their hooks, as on quitting; then whatever tasks still wait. A
  // persistent object's hook may make objects in the active scene, hence the second round.
  for (int round = 0; round < 2; ++round)
    for (size_t i = _scenes.size(); i-- > 0;) DestroyRoots(*_scenes[i]);
  // Fibers go after the objects, and s_current is put back last, so hooks and frame locals that
  // run during teardown still find this world.
  for (auto& fiber : _routines) fiber->Destroy();
  for (auto& fiber : _tasks) fiber->Destroy();
  _routines.clear();
  _tasks.clear();
  s_current = _previous;
}

void World::ThrowNoWorld() {
  throw std::logic_error("no World exists");
}

// A dead reference counts in both deadRefs and hookExceptions. The component is null for systems,
// and the message then carries just the hook's name. To report an exception already caught,
// callers pass a function that does a bare throw, which rethrows it in here.
void World::Guard(const Component* component, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const DeadRefError& e) {
    ++_diagnostics.deadRefs;
    ++_diagnostics.hookExceptions;
    _diagnostics.lastError = e.what();
    LogError(std::string("[Engine] ") + (component ? TypeName(*component) + "." : "") + hook +
             (component ? " on '" + component->object().path() + "'" : "") + ": " + e.what());
  } catch (const std::exception& e) {
    ++_diagnostics.hookExceptions;
    _diagnostics.lastError = e.what();
    LogError(std::string("[Engine] ") + (component ? TypeName(*component) + "." : "") + hook +
             (component ? " on '" + component->object().path() + "'" : "") + " threw: " + e.what());
  }
}

// The clock moves first, since waits compare against it. With 0.1 s and a timeScale of 0.5, time
// gains 0.05 and unscaledTime 0.1; at timeScale 0, GameSeconds waits stand still while RealSeconds
// waits go on. Starts precede updates because RunUpdates skips whatever has not started.
void World::Step(float unscaledSeconds) {
  _clock.frameCount++;
  _clock.unscaledDeltaTime = unscaledSeconds;
  _clock.deltaTime = unscaledSeconds * _clock.timeScale;
  _clock.time += _clock.deltaTime;
  _clock.unscaledTime += unscaledSeconds;

  RunSystems();
  RunStarts();
  RunUpdates(_updaters, false);
  RunFibers(_routines, false);
  RunFibers(_tasks, false);
  RunUpdates(_lateUpdaters, true);
  ProcessLoads();
  ProcessDestroys();
}

// The id is the handle for RemoveSystem. The upper bound lands behind entries of the same stage:
// adding id 3 to stage A in [A1, B2] gives [A1, A3, B2].
int World::AddSystem(Stage stage, std::function<void()> run) {
  int id = _nextSystemId++;
  // Kept sorted by stage, then by id: the order in which a frame runs them.
  auto at = std::upper_bound(_systems.begin(), _systems.end(), stage,
                             [](Stage s, const System& system) { return s < system.stage; });
  _systems.insert(at, {id, stage, std::make_shared<std::function<void()>>(std::move(run))});
  return id;
}

void World::RemoveSystem(int id) {
  std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void World::RunSystems() {
  // The list is sorted by (stage, id). A system may add or remove systems while it runs, so walk
  // by key rather than by position, and hold its function so that removing itself is safe.
  std::pair<Stage, int> last{Stage::Physics, 0};
  for (;;) {
    // Searching afresh for the next greater key lets the list change between turns. After (S, 4),
    // a system added to stage S as 7 still runs in this pass; one added to an earlier stage waits
    // for the next.
    auto next = std::find_if(_systems.begin(), _systems.end(),
                             [&](const System& s) { return std::pair(s.stage, s.id) > last; });
    if (next == _systems.end()) return;
    last = {next->stage, next->id};
    std::shared_ptr<std::function<void()>> run = next->run;
    Guard(nullptr, "system", *run);
  }
}

// The one place that releases PhysicsStep waits: the passes in Step hand WaitOver false, and it
// refuses them.
void World::ResumePhysicsWaiters() {
  RunFibers(_routines, true);
  RunFibers(_tasks, true);
}

// Loops until the queue stays empty, so a component enabled by another's Start gets its own Start
// in the same frame, ahead of the updates.
void World::RunStarts() {
  while (!_pendingStarts.empty()) {
    auto batch = std::move(_pendingStarts);
    _pendingStarts.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->_started) continue;
      // Cleared before the live check; otherwise Activate would take a disabled component for
      // queued and not queue it again.
      c->_startQueued = false;
      if (!c->_live) continue;  // queued again when next enabled
      // Set before the call, so a Start that throws is not tried again.
      c->_started = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

void World::RunUpdates(std::vector<Component*>& list, bool late) {
  // Components enabled during the pass have not started, so they wait for the next frame.
  const size_t count = list.size();
  // The fixed count also holds back a started component that is disabled and enabled again during
  // the pass: its old slot is null and its new one lies past the end, so it is not called twice.
  for (size_t i = 0; i < count; ++i) {
    Prefetch(list, i, count);
    Component* c = list[i];
    if (!c || !c->_started) continue;
    // A plain try around the direct call builds no std::function unless something throws; Guard is
    // reached just for the report.
    try {
      if (late) {
        c->LateUpdate();
        if (!(c->_hooks & Component::kLateUpdates)) Unlist(*c);
      } else {
        c->Update();
        // Update may have cleared its own flag; the component then leaves this list while staying
        // live.
        if (!(c->_hooks & Component::kUpdates)) Unlist(*c);
      }
    } catch (...) {
      Guard(c, late ? "LateUpdate" : "Update", [] { throw; });
    }
  }
  if (_updatersDirty) {
    Compact(_updaters, false);
    Compact(_lateUpdaters, true);
    _updatersDirty = false;
  }
}

// Closes the gaps in place and renumbers the slots: [A, null, C] becomes [A, C], with C's slot
// going from 2 to 1. It must not run while the list is being walked.
void World::Compact(std::vector<Component*>& list, bool late) {
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    (late ? c->_lateSlot : c->_updateSlot) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

// Judges each list separately: a component keeps its slot while it is live and still has that
// hook's flag. The slot is nulled rather than erased, so the other components' slot numbers and a
// running pass stay valid.
void World::Unlist(Component& c) {
  if (c._updateSlot >= 0 && !(c._live && (c._hooks & Component::kUpdates))) {
    _updaters[c._updateSlot] = nullptr;
    c._updateSlot = -1;
    _updatersDirty = true;
  }
  if (c._lateSlot >= 0 && !(c._live && (c._hooks & Component::kLateUpdates))) {
    _lateUpdaters[c._lateSlot] = nullptr;
    c._lateSlot = -1;
    _updatersDirty = true;
  }
}

void World::Activate(Component& c) {
  if (c._live) return;
  // Set before the hook, so a nested Activate returns at once and a Deactivate from inside
  // OnEnable takes effect.
  c._live = true;
  Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
  if (!c._live) return;  // it disabled itself
  if ((c._hooks & Component::kUpdates) && c._updateSlot < 0) {
    c._updateSlot = static_cast<int>(_updaters.size());
    _updaters.push_back(&c);
  }
  if ((c._hooks & Component::kLateUpdates) && c._lateSlot < 0) {
    c._lateSlot = static_cast<int>(_lateUpdaters.size());
    _lateUpdaters.push_back(&c);
  }
  // A component disabled and enabled again before its Start is still queued, so it is not added
  // twice.
  if (!c._started && !c._startQueued) {
    c._startQueued = true;
    _pendingStarts.emplace_back(c);
  }
}

void World::Deactivate(Component& c) {
  if (!c._live) return;
  // Must precede Unlist, which keeps the slots of a live component.
  c._live = false;
  Unlist(c);
  Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::OnCreated(SceneObject& object) {
  if (object._prototype || _dormantDepth == 0) return;
  object._dormant = true;
  // Under a dormant parent the object is woken along with that parent, so just the top of each
  // dormant tree is recorded. A tree built under a live parent counts as a top.
  if (!object._parent || !object._parent->_dormant) _dormantRoots.emplace_back(object);
}

// Builds may nest, as when a template instantiates another. Each call owns the entries from its
// starting size on: if the outer build has recorded 2 roots, the inner one takes those from index
// 2. Waking is left to the outermost call.
void World::BuildDormant(const std::function<void()>& fn) {
  ++_dormantDepth;
  size_t first = _dormantRoots.size();
  try {
    fn();
  } catch (...) {
    --_dormantDepth;
    throw;
  }
  --_dormantDepth;
  std::vector<Ref<SceneObject>> roots(_dormantRoots.begin() + static_cast<std::ptrdiff_t>(first),
                                      _dormantRoots.end());
  _dormantRoots.resize(first);
  if (_dormantDepth > 0) {
    // An outer build wakes them with its own.
    _dormantRoots.insert(_dormantRoots.end(), roots.begin(), roots.end());
    return;
  }
  for (auto& root : roots) {
    // The root may have been destroyed since it was recorded, for example by the hooks of one
    // woken before it.
    if (!root) continue;
    root->ForEachInHierarchy([](SceneObject& o) { o._dormant = false; }, true);
    Wake(*root);
  }
}

void World::Wake(SceneObject& object) {
  // The whole tree reads as active before the first hook runs, so that an OnEnable that builds
  // under a child (a list filling its row) wakes what it builds at once.
  object.ForEachInHierarchy([](SceneObject& o) { o.RefreshActiveInHierarchy(); }, true);
  auto wake = [this](auto& self, SceneObject& at) -> void {
    at.RefreshActiveInHierarchy();
    // A tree under construction wakes as a whole when its build returns, root first.
    if (at._dormant || !at._activeInHierarchy) return;
    // Hooks may add or remove components, so the loop walks a copy and checks that each still
    // belongs here. Children are treated alike below.
    auto components = at._components;
    for (Component* c : components) {
      if (c->_object != &at) continue;
      // Awake runs once per component, even for a disabled one, as long as its object is active;
      // OnEnable needs the component enabled too.
      if (!c->_woken) {
        c->_woken = true;
        Guard(c, "Awake", [c] { c->Awake(); });
      }
      if (!at._activeInHierarchy) return;  // a hook deactivated the object
      if (c->_enabled && !c->_live && !c->IsDestroyRequested()) Activate(*c);
      if (!at._activeInHierarchy) return;
    }
    auto children = at._children;
    for (SceneObject* child : children)
      if (child->_parent == &at && at._activeInHierarchy) self(self, *child);
  };
  wake(wake, object);
}

void World::DisableTree(SceneObject& root) {
  root.ForEachInHierarchy(
      [this](SceneObject& o) {
        auto components = o._components;
        for (Component* c : components) {
          // Routines stop even on components that are not live, and before OnDisable runs.
          c->StopAllRoutines();
          if (c->_live) Deactivate(*c);
        }
      },
      false);
}

// Runs the routine to its first wait before returning. It is listed first, so StopRoutinesOf can
// find it while it runs.
void World::AdoptRoutine(const std::shared_ptr<Fiber>& fiber) {
  _routines.push_back(fiber);
  Resume(*fiber);
}

void World::AdoptTask(std::shared_ptr<Fiber> fiber) {
  _tasks.push_back(std::move(fiber));
}

// A coroutine frame may be destroyed only while suspended. One that stops itself is just flagged
// here, and Resume destroys it once control comes back.
void World::StopFiber(Fiber& fiber) {
  if (fiber.stopped || fiber.finished) return;
  fiber.stopped = true;
  if (!fiber.running) fiber.Destroy();
}

void World::StopRoutinesOf(const Component& owner) {
  // By index: stopping may end frames whose locals start new routines.
  for (size_t i = 0; i < _routines.size(); ++i) {
    Fiber& fiber = *_routines[i];
    if (fiber.owner == &owner) StopFiber(fiber);
  }
}

// No wait ends before the frame after afterFrame: with afterFrame 10, frame 10 says no and frame
// 11 goes on to the kind. An Until predicate may throw; RunFibers handles that.
bool World::WaitOver(const Wait& wait, bool physicsStage) const {
  if (_clock.frameCount <= wait.afterFrame) return false;
  if (physicsStage) return wait.kind == Wait::Kind::PhysicsStep;
  switch (wait.kind) {
    case Wait::Kind::Frame:
      return true;
    case Wait::Kind::GameSeconds:
      return _clock.time >= wait.until;
    case Wait::Kind::RealSeconds:
      return _clock.unscaledTime >= wait.until;
    case Wait::Kind::Until:
      return wait.predicate();
    case Wait::Kind::PhysicsStep:
      return false;
  }
  return false;
}

void World::Resume(Fiber& fiber) {
  fiber.running = true;
  fiber.leaf.resume();
  fiber.running = false;
  // A task's own exception is kept in its TaskState for whoever awaits it, so it is not reported
  // here.
  if (fiber.finished && fiber.error) {
    // Named only now: building the name on every start would cost each start allocations.
    if (fiber.label.empty() && fiber.owner)
      fiber.label = TypeName(*fiber.owner) + " on '" + fiber.owner->object().path() + "'";
    ++_diagnostics.hookExceptions;
    try {
      std::rethrow_exception(fiber.error);
    } catch (const DeadRefError& e) {
      ++_diagnostics.deadRefs;
      _diagnostics.lastError = e.what();
      LogError("[Engine] routine of " + fiber.label + ": " + e.what());
    } catch (const std::exception& e) {
      _diagnostics.lastError = e.what();
      LogError("[Engine] routine of " + fiber.label + " threw: " + e.what());
    }
    fiber.error = nullptr;
  }
  if (fiber.stopped || fiber.finished) fiber.Destroy();
}

// Fibers started during the pass lie past the count and wait for a later one. The copied pointer
// keeps the fiber alive even if the vector reallocates.
void World::RunFibers(std::vector<std::shared_ptr<Fiber>>& fibers, bool physicsOnly) {
  const size_t count = fibers.size();
  bool anyEnded = false;
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Fiber> fiber = fibers[i];
    if (fiber->stopped || fiber->finished || !fiber->root) {
      anyEnded = true;
      continue;
    }
    // This fiber is further up the call stack, and resuming a coroutine that is not suspended is
    // undefined.
    if (fiber->running) continue;
    bool over = false;
    try {
      over = WaitOver(fiber->wait, physicsOnly);
    } catch (...) {
      Guard(fiber->owner, "wait condition", [] { throw; });
      // A condition that throws would throw again on each pass, so its fiber ends here.
      StopFiber(*fiber);
    }
    if (over) Resume(*fiber);
    anyEnded |= fiber->stopped || fiber->finished;
  }
  if (anyEnded) {
    std::erase_if(fibers, [](const std::shared_ptr<Fiber>& f) {
      // A fiber still executing stays listed even if stopped; a later pass removes it.
      if (f->running) return false;
      bool ended = f->stopped || f->finished || !f->root;
      if (ended) f->Destroy();
      return ended;
    });
  }
}

// Visits the persistent scene last, so the first-match searches below prefer objects of the other
// scenes. Roots are copied because a visit may change them.
void World::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) {
  auto visitScene = [&](Scene& scene) {
    auto roots = scene._roots;
    for (SceneObject* root : roots) root->ForEachInHierarchy(visit, includeInactive);
  };
  for (size_t i = 1; i < _scenes.size(); ++i) visitScene(*_scenes[i]);
  visitScene(*_scenes[0]);
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.tag() == tag) found.push_back(&o);
      },
      false);
  return found;
}

SceneObject* World::FindObjectWithTag(std::string_view tag) {
  auto found = FindObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

SceneObject* World::FindObjectByName(std::string_view name, bool includeInactive) {
  SceneObject* first = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        // The walk cannot stop early, so the check on first keeps later matches from replacing it.
        if (!first && o.name() == name) first = &o;
      },
      includeInactive);
  return first;
}

void World::SetFocus(bool focused) {
  if (_focused == focused) return;
  _focused = focused;
  // The list is gathered before the first hook, and each component's live flag is checked again,
  // since an earlier hook may have disabled it.
  auto live = FindObjectsOfType<Component>();
  for (Component* c : live)
    if (c->_live) Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void World::Quit() {
  if (_quitRequested) return;
  // Set first, so a listener or hook that calls Quit again returns at once. Nothing is destroyed
  // here; that is left to the destructor.
  _quitRequested = true;
  quitting.Emit();
  auto live = FindObjectsOfType<Component>();
  for (Component* c : live)
    if (c->_live) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

}  // namespace keg
