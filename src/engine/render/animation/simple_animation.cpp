/*
 * Runs one clip through a ClipPose with a playhead that counts on without wrapping. Awake binds
 * the clip, or Play does if it was set later; each Update sends the passed events first and then
 * writes the pose. Play raises _epoch, by which Update notices that an event's receiver restarted
 * the animation.
 */
#include "engine/render/animation/simple_animation.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {

void SimpleAnimation::SetClip(std::shared_ptr<const AnimationClip> clip) {
  _clip = std::move(clip);
  _bound = false;
  _playing = false;
}

void SimpleAnimation::Awake() {
  if (!_clip) return;
  const AnimationClip* clips[] = {_clip.get()};
  _pose.Bind(object(), clips);
  _bound = true;
}

void SimpleAnimation::OnEnable() {
  if (playAutomatically && _clip) Play();
}

void SimpleAnimation::Play() {
  if (!_clip) return;
  if (!_bound) {
    const AnimationClip* clips[] = {_clip.get()};
    _pose.Bind(object(), clips);
    _bound = true;
  }
  _elapsed = 0;
  _playing = true;
  _fresh = true;
  ++_epoch;
}

void SimpleAnimation::Update(float deltaSeconds) {
  if (!_clip || !_playing) return;
  double from = _elapsed;
  // A negative speed holds the playhead still; it does not play backwards.
  double to = from + std::max(0.0f, deltaSeconds * speed);
  uint32_t epoch = _epoch;
  // Only the first step after Play includes its start, so an event at time 0 fires once.
  bool includeFrom = _fresh;
  _fresh = false;
  bool same = ForEachPassedEvent(*_clip, from, to, includeFrom, [&](const AnimationEvent& e) {
    object().SendMessage(e.name);
    return _epoch == epoch && !IsDestroyRequested() && !object().IsDestroyRequested();
  });
  // After a restart from within an event, storing `to` would undo the rewind to 0.
  if (!same) return;
  _elapsed = to;
  _pose.Apply(_clip.get(), ClipTime(*_clip, _elapsed));
  if (!_clip->loop && _elapsed >= _clip->length) _playing = false;
}

void SimpleAnimation::Update() {
  const FrameClock& clock = Time();
  Update(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

void SimpleAnimation::CopyStateFrom(const Component& source) {
  const auto& other = static_cast<const SimpleAnimation&>(source);
  playAutomatically = other.playAutomatically;
  unscaledTime = other.unscaledTime;
  speed = other.speed;
  _clip = other._clip;
}

}  // namespace keg
