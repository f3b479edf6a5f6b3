// Animator: plays an AnimatorController's states on its object's parts.
//
//   auto& animator = unit.AddComponent<Animator>();
//   animator.SetController(controllers.Find("viking"));
//   animator.SetBool("IsMoving", true);
//   animator.SetTrigger("Attack");        // the attack clip's "OnAttackHit" event reaches the
//                                         // unit's components through SendMessage
//
// Each frame it first takes a transition whose conditions hold (any-state ones first), then moves
// the playhead by the frame's time (game time, or real time in UnscaledTime mode) times `speed` and
// the state's speed. The time is added before the pose is written, so a loop wraps within the step.
// Exit-time transitions are taken at the exact moment, and the rest of the step goes on in the next
// state; states passed in between (zero-length ones too) send their events on the way. Events go
// only to this object's components, once each time the playhead passes them however large the step.
//
// Update(0) writes the current pose at once; Rebind() binds the parts again, puts back their rest
// pose, resets the parameters and enters the default state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation/animator_controller.h"
#include "engine/render/animation/clip_pose.h"
#include "engine/scene/component.h"

namespace keg {

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;

  // Swapping the controller rebinds, resets the parameters to the new one's and enters its default.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

  // Parameters, by name or by StringToHash(name). A name the controller lacks is reported once.
  static int StringToHash(std::string_view name);
  const std::vector<AnimatorParameter>& parameters() const;
  bool HasParameter(std::string_view name, ParameterType type) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int hash, std::string_view name = {});
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int hash, std::string_view name = {});
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int hash, bool value, std::string_view name = {});
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Enters a state at once, at a point of its clip (in loops). An unknown name is reported.
  void Play(std::string_view stateName, float normalizedTime = 0);
  void Rebind();
  // Advances by `deltaSeconds` (before speed) and writes the pose; 0 only writes it.
  void Update(float deltaSeconds);

  // The current state.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  float currentClipLength() const;
  // Loops of the clip since the state began: 2.25 is a quarter into the third pass.
  float normalizedTime() const;

  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  const AnimatorState* State() const;
  int ParameterIndex(int hash, std::string_view name, const char* what) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool TakeConditionTransition();
  void Enter(int state, double elapsed);
  void Advance(double seconds);
  void EnsureBound();

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<int> _hashes;
  std::vector<float> _values;
  int _state = -1;
  double _elapsed = 0;  // seconds of clip time since the state began
  bool _fresh = false;  // events at the state's very start have not been sent yet
  uint32_t _epoch = 0;  // bumped by every state change, so an event receiver's Play is noticed
  bool _bound = false;
  ClipPose _pose;
  mutable std::vector<std::string> _reported;
};

}  // namespace keg
