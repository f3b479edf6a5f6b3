// SimpleAnimation: plays one clip on its object's parts, with no state machine. For effects and
// props: a banner that waves, a chest that pops open. Events are sent as the Animator sends them.
#pragma once

#include <memory>

#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/clip_pose.h"
#include "engine/scene/component.h"

namespace keg {

class SimpleAnimation : public Component {
 public:
  bool playAutomatically = true;  // starts when the object is enabled
  bool unscaledTime = false;
  float speed = 1;

  void SetClip(std::shared_ptr<const AnimationClip> clip);
  const std::shared_ptr<const AnimationClip>& clip() const { return _clip; }

  // From the start. Rewinds when already playing.
  void Play();
  // Holds the current pose.
  void Stop() { _playing = false; }
  // A non-looping clip stops by itself at its end, holding its last pose.
  bool isPlaying() const { return _playing; }
  double elapsed() const { return _elapsed; }
  void Update(float deltaSeconds);

  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::shared_ptr<const AnimationClip> _clip;
  ClipPose _pose;
  double _elapsed = 0;
  bool _playing = false;
  bool _fresh = false;
  uint32_t _epoch = 0;
  bool _bound = false;
};

}  // namespace keg
