/*
 * Turns a controller's state table into playback: parameter values pick transitions, the playhead
 * moves through clip time, and the pose is written last. An update checks condition transitions
 * once, then Advance splits the step at exit-time transitions and sends the events passed.
 * Entering a state bumps an epoch counter that Advance compares after each event, since a receiver
 * may call back into this object. Values lie in an array parallel to the controller's parameters,
 * which Rebind must fill before a lookup can succeed.
 */
#include "engine/render/animation/animator.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// More hops than this in one step is a loop of zero-length states; stop rather than spin.
constexpr int kMaxHopsPerStep = 8;
const std::string kNoState;

}  // namespace

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _bound = false;
  if (woken()) Rebind();
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
  static const std::vector<AnimatorParameter> kNone;
  return _controller ? _controller->parameters : kNone;
}

bool Animator::HasParameter(std::string_view name, ParameterType type) const {
  if (!_controller) return false;
  int i = _controller->FindParameter(name);
  return i >= 0 && _controller->parameters[static_cast<size_t>(i)].type == type;
}

// Finds the slot by hash alone; the name and `what` only word the report, so the parameter's type
// is not checked here. A miss gives -1, which setters ignore and getters turn into false or 0.
int Animator::ParameterIndex(int hash, std::string_view name, const char* what) const {
  for (size_t i = 0; i < _hashes.size(); ++i)
    if (_hashes[i] == hash) return static_cast<int>(i);
  std::string label = name.empty() ? "#" + std::to_string(hash) : std::string(name);
  std::string report = std::string("animator on '") + (woken() ? object().path() : std::string("?")) +
                       "': no " + what + " parameter '" + label + "'";
  if (std::find(_reported.begin(), _reported.end(), report) == _reported.end()) {
    LogWarning(report);
    _reported.push_back(report);
  }
  return -1;
}

void Animator::SetTrigger(int hash, std::string_view name) {
  if (int i = ParameterIndex(hash, name, "trigger"); i >= 0) _values[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(int hash, std::string_view name) {
  if (int i = ParameterIndex(hash, name, "trigger"); i >= 0) _values[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(int hash, bool value, std::string_view name) {
  if (int i = ParameterIndex(hash, name, "bool"); i >= 0)
    _values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(StringToHash(name), name, "bool");
  return i >= 0 && _values[static_cast<size_t>(i)] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(StringToHash(name), name, "int"); i >= 0)
    _values[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParameterIndex(StringToHash(name), name, "int");
  return i >= 0 ? static_cast<int>(_values[static_cast<size_t>(i)]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterIndex(StringToHash(name), name, "float"); i >= 0)
    _values[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(StringToHash(name), name, "float");
  return i >= 0 ? _values[static_cast<size_t>(i)] : 0;
}

void Animator::Awake() {
  if (_controller) Rebind();
}

// Parts are bound before the rest pose is applied, and the default state is entered last; its
// clip's pose is not written until the next Update. Triggers start unset whatever their default
// says.
void Animator::Rebind() {
  _hashes.clear();
  _values.clear();
  _state = -1;
  _bound = false;
  // Counted even when no controller remains, so that an Advance interrupted by an event receiver
  // stops using the old controller's state and clip.
  ++_epoch;
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters) {
    _hashes.push_back(StringToHash(p.name));
    _values.push_back(p.type == ParameterType::Trigger ? 0 : p.defaultValue);
  }
  EnsureBound();
  _pose.ApplyRest();
  if (!_controller->states.empty()) Enter(_controller->defaultState, 0);
}

void Animator::EnsureBound() {
  if (_bound || !_controller) return;
  std::vector<const AnimationClip*> clips;
  for (const AnimatorState& s : _controller->states) clips.push_back(s.clip.get());
  _pose.Bind(object(), clips);
  _bound = true;
}

const AnimatorState* Animator::State() const {
  if (!_controller || _state < 0 || _state >= static_cast<int>(_controller->states.size())) return nullptr;
  return &_controller->states[static_cast<size_t>(_state)];
}

const std::string& Animator::currentStateName() const {
  const AnimatorState* s = State();
  return s ? s->name : kNoState;
}

float Animator::currentClipLength() const {
  const AnimatorState* s = State();
  return s && s->clip ? s->clip->length : 0;
}

// A state with no clip or a zero-length one counts as finished (1), and no state as 0, which also
// avoids dividing by zero. With 1.8 seconds elapsed in a 0.8 second clip the result is 2.25.
float Animator::normalizedTime() const {
  float length = currentClipLength();
  if (length <= 0) return State() ? 1.0f : 0.0f;
  return static_cast<float>(_elapsed / length);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!_controller) {
    LogWarning("animator on '" + object().path() + "': Play(\"" + std::string(stateName) +
               "\") with no controller");
    return;
  }
  int state = _controller->FindState(stateName);
  if (state < 0) {
    LogWarning("animator on '" + object().path() + "': controller '" + _controller->name +
               "' has no state '" + std::string(stateName) + "'");
    return;
  }
  EnsureBound();
  const AnimationClip* clip = _controller->states[static_cast<size_t>(state)].clip.get();
  Enter(state, clip ? static_cast<double>(normalizedTime) * clip->length : 0);
}

void Animator::Enter(int state, double elapsed) {
  _state = state;
  _elapsed = std::max(0.0, elapsed);
  // Makes the next Advance include events lying exactly at the starting point, which a continuing
  // step leaves out because the step before it ended there.
  _fresh = true;
  ++_epoch;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  for (const AnimatorCondition& c : t.conditions) {
    float v = _values[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case Mode::If:
        holds = v != 0;
        break;
      case Mode::IfNot:
        holds = v == 0;
        break;
      case Mode::Greater:
        holds = v > c.threshold;
        break;
      case Mode::Less:
        holds = v < c.threshold;
        break;
      case Mode::Equals:
        holds = v == c.threshold;
        break;
      case Mode::NotEqual:
        holds = v != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::TakeConditionTransition() {
  // Any-state transitions first, then the current state's own, each in the order written.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : _controller->transitions) {
      bool anyState = t.from < 0;
      // Pass 0 keeps only any-state transitions and pass 1 only those leaving the current state.
      // Exit-time ones depend on the playhead, so they are skipped here; Advance looks at those of
      // the current state.
      if (anyState != (pass == 0) || (!anyState && t.from != _state) || t.hasExitTime) continue;
      // Without this, a bool that stays true would restart its target state on every update.
      if (t.to == _state && !t.toSelf && anyState) continue;
      if (!ConditionsHold(t)) continue;
      // Only the taken transition's triggers are cleared; a trigger that led nowhere stays set for
      // later updates.
      for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
          _values[static_cast<size_t>(c.parameter)] = 0;
      Enter(t.to, 0);
      return true;
    }
  }
  return false;
}

// Each turn of the loop plays one state up to its exit or the end of the step and hands the unused
// time on. At 0.8 in a 1 second clip with state speed 2 and exitTime 1, a step of 0.25 reaches for
// 1.3, leaves at 1.0 and gives the next state (1.3 - 1.0) / 2 = 0.15 seconds.
void Animator::Advance(double seconds) {
  for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
    const AnimatorState* state = State();
    if (!state) return;
    const AnimationClip* clip = state->clip.get();
    double length = clip ? clip->length : 0;
    double from = _elapsed;
    double to = from + seconds * state->speed;
    // The first exit-time transition out of this state that comes due within the step.
    const AnimatorTransition* exit = nullptr;
    double exitAt = 0;
    for (const AnimatorTransition& t : _controller->transitions) {
      if (!t.hasExitTime || t.from != _state || !ConditionsHold(t)) continue;
      // An exit point already behind the playhead comes due at once, as when its conditions turn
      // true only in the third loop. On a tie the transition written first wins.
      double at = std::max(from, t.exitTime * length);
      if (at > to || (exit && at >= exitAt)) continue;
      exit = &t;
      exitAt = at;
    }
    double until = exit ? exitAt : to;
    if (clip) {
      uint32_t epoch = _epoch;
      bool includeFrom = _fresh;
      // Cleared before the events go out, so that the flag survives when a receiver enters a state
      // and sets it again.
      _fresh = false;
      bool sameState = ForEachPassedEvent(*clip, from, until, includeFrom, [&](const AnimationEvent& e) {
        if (!object().SendMessage(e.name)) {
          std::string report = "animation: event '" + e.name + "' of clip '" + clip->name +
                               "' has no receiver on '" + object().path() + "'";
          if (std::find(_reported.begin(), _reported.end(), report) == _reported.end()) {
            LogWarning(report);
            _reported.push_back(report);
          }
        }
        // A receiver may have played another state or destroyed us: the rest of this pass is void.
        return _epoch == epoch && !IsDestroyRequested() && !object().IsDestroyRequested();
      });
      // The receiver may have set a new state and time, which writing _elapsed below would
      // overwrite.
      if (!sameState) return;
    }
    _fresh = false;
    _elapsed = until;
    if (!exit) return;
    for (const AnimatorCondition& c : exit->conditions)
      if (_controller->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
        _values[static_cast<size_t>(c.parameter)] = 0;
    // Converts the leftover clip time back to time before the state's speed; at speed 0 nothing is
    // passed on.
    double rest = state->speed > 0 ? (to - until) / state->speed : 0;
    Enter(exit->to, 0);
    seconds = rest;
  }
}

void Animator::Update(float deltaSeconds) {
  if (!_controller || _controller->states.empty()) return;
  if (!_bound) EnsureBound();
  if (_state < 0) Enter(_controller->defaultState, 0);
  // Runs whatever the step's length, so even Update(0) can change the state.
  TakeConditionTransition();
  Advance(std::max(0.0f, deltaSeconds * speed));
  // Looked up again, since an event or a transition may have changed the state or the controller.
  if (const AnimatorState* state = State()) {
    const AnimationClip* clip = state->clip.get();
    _pose.Apply(clip, clip ? ClipTime(*clip, _elapsed) : 0);
  }
}

void Animator::Update() {
  const FrameClock& clock = Time();
  Update(updateMode == UpdateMode::UnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

// Copies the settings and shares the controller, but not the playhead, parameter values or
// binding; those are built when this animator rebinds. The source must be an Animator, as the cast
// does not check.
void Animator::CopyStateFrom(const Component& source) {
  const auto& other = static_cast<const Animator&>(source);
  updateMode = other.updateMode;
  speed = other.speed;
  _controller = other._controller;
}

}  // namespace keg
