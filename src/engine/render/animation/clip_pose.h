// ClipPose: what Animator and SimpleAnimation share. It binds clips' tracks to the parts below an
// object, writes a clip's pose at a time (every other bound property back to its rest value, so a
// state never inherits a pose it does not animate), and sends the events a playhead passes.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/animation/animation_clip.h"
#include "engine/scene/scene_object.h"

namespace keg {

class AnimatedColorTarget;

class ClipPose {
 public:
  // Binds every track of the clips below root. A path that leads nowhere (unless marked optional
  // with a trailing "?"), or colour on a part with no AnimatedColorTarget, is reported once with
  // the clip's name. Rest values are taken the first
  // time a part's property is bound and kept across later binds.
  void Bind(SceneObject& root, std::span<const AnimationClip* const> clips);
  void Apply(const AnimationClip* clip, float clipTime);
  void ApplyRest() { Apply(nullptr, 0); }

 private:
  struct Binding {
    Ref<SceneObject> part;
    AnimatedProperty property;
    float rest = 0;
  };
  struct ColorBinding {
    Ref<SceneObject> part;
    Ref<Component> targetComponent;
    AnimatedColorTarget* target = nullptr;
  };
  struct ClipBindings {
    std::vector<int> transformBinding;  // per track; -1 when unbound or a colour track
    std::vector<int> colorBinding;      // per track; -1 when unbound or a transform track
  };

  int BindTransform(SceneObject& part, AnimatedProperty property);
  int BindColor(SceneObject& part, const AnimationClip& clip, const AnimationTrack& track);

  std::vector<Binding> _transforms;
  std::vector<ColorBinding> _colors;
  std::map<const AnimationClip*, ClipBindings> _clips;
  std::map<std::pair<InstanceId, AnimatedProperty>, float> _rest;
  std::vector<std::string> _reported;
};

// Reads a transform property; the rest value of a binding.
float ReadProperty(const SceneObject& part, AnimatedProperty property);
void WriteProperty(SceneObject& part, AnimatedProperty property, float value);

// Visits, in order, each event the playhead passes going from `from` to `to` seconds since the clip
// started (not wrapped: a loop's second pass runs from length to twice the length). An event at
// `from` counts only when includeFrom. Loops fire each event once a pass; a clip of length 0 fires
// its events once. Stops early when visit returns false.
bool ForEachPassedEvent(const AnimationClip& clip, double from, double to, bool includeFrom,
                        const std::function<bool(const AnimationEvent&)>& visit);

// The clip time of a playhead `elapsed` seconds after the start: wrapped for loops, held at the end.
float ClipTime(const AnimationClip& clip, double elapsed);

}  // namespace keg
