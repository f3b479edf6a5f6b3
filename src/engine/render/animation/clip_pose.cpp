/*
 * Turns animation clips into property values on scene objects. Bind resolves the tracks' paths to
 * parts ahead of time, into flat lists of transform and colour bindings, and notes for each clip
 * which entry each of its tracks drives. Apply then works by those indexes: it starts from neutral
 * or rest values, lays the clip's samples over them and writes the result. Each Bind rebuilds the
 * lists, so only clips given to the latest one can be applied. The time and event functions stand
 * apart from this and work on an unwrapped playhead.
 */
#include "engine/render/animation/clip_pose.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/animation/animated_color_target.h"

namespace keg {
namespace {

// A hitch of more passes than this fires only the last one: after a long stall, a walk cycle
// should not play a hundred footsteps at once.
constexpr double kMaxPassesPerStep = 16;

}  // namespace

float ReadProperty(const SceneObject& part, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::X:
      return part.localPosition().x;
    case AnimatedProperty::Y:
      return part.localPosition().y;
    case AnimatedProperty::Rotation:
      return part.localRotation();
    case AnimatedProperty::ScaleX:
      return part.localScale().x;
    case AnimatedProperty::ScaleY:
      return part.localScale().y;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Tint:
      break;
  }
  // Colours have no rest value here: Bind sends Alpha and Tint tracks to BindColor instead.
  return 0;
}

void WriteProperty(SceneObject& part, AnimatedProperty property, float value) {
  Vec3 p = part.localPosition();
  Vec3 s = part.localScale();
  switch (property) {
    case AnimatedProperty::X:
      // The setter takes the whole vector, so the other components go back as they were; an equal
      // value skips the call altogether.
      if (p.x != value) part.SetLocalPosition(Vec3(value, p.y, p.z));
      break;
    case AnimatedProperty::Y:
      if (p.y != value) part.SetLocalPosition(Vec3(p.x, value, p.z));
      break;
    case AnimatedProperty::Rotation:
      if (part.localRotation() != value) part.SetLocalRotation(value);
      break;
    case AnimatedProperty::ScaleX:
      if (s.x != value) part.SetLocalScale(Vec3(value, s.y, s.z));
      break;
    case AnimatedProperty::ScaleY:
      if (s.y != value) part.SetLocalScale(Vec3(s.x, value, s.z));
      break;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Tint:
      break;
  }
}

float ClipTime(const AnimationClip& clip, double elapsed) {
  if (clip.length <= 0 || elapsed <= 0) return 0;
  if (!clip.loop) return static_cast<float>(std::min<double>(elapsed, clip.length));
  // With a length of 2, an elapsed time of 5 gives 1, and exactly 4 gives 0, not 2. The check
  // above keeps a zero length out of fmod, which would return NaN.
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(clip.length)));
}

bool ForEachPassedEvent(const AnimationClip& clip, double from, double to, bool includeFrom,
                        const std::function<bool(const AnimationEvent&)>& visit) {
  // True means that no visitor asked to stop, not that an event fired.
  if (clip.events.empty() || to < from) return true;
  // The start is open and the end closed, so an event on the boundary of two successive steps
  // fires in the first and not again in the second.
  auto passes = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  double length = clip.length;
  // A loop without length also goes this way, since the pass numbers below divide by the length.
  // An event timed after the end is pulled back to it, or the playhead of a finished clip might
  // never reach it.
  if (!clip.loop || length <= 0) {
    for (const AnimationEvent& e : clip.events)
      if (passes(std::min<double>(e.time, length)) && !visit(e)) return false;
    return true;
  }
  // With length 2, going from 3.5 to 4.5 covers passes 1 and 2. An event at 0.25 is tested at
  // 2.25, which is already behind, and at 4.25, which fires.
  double first = std::floor(from / length);
  double last = std::floor(to / length);
  if (last - first > kMaxPassesPerStep) first = last - 1;
  for (double pass = first; pass <= last; ++pass) {
    for (const AnimationEvent& e : clip.events)
      if (passes(pass * length + e.time) && !visit(e)) return false;
  }
  return true;
}

void ClipPose::Bind(SceneObject& root, std::span<const AnimationClip* const> clips) {
  _transforms.clear();
  _colors.clear();
  _clips.clear();
  for (const AnimationClip* clip : clips) {
    // A repeated clip would append a second set of indexes to its bindings, which must stay one
    // per track.
    if (!clip || _clips.contains(clip)) continue;
    // Keyed by address: Apply finds the bindings only for this very clip object, not for an equal
    // copy.
    ClipBindings& bindings = _clips[clip];
    for (const AnimationTrack& track : clip->tracks) {
      std::string_view path = track.path;
      bool optional = path.ends_with('?');
      if (optional) path.remove_suffix(1);
      SceneObject* part = path.empty() ? &root : root.Find(path);
      int transform = -1, color = -1;
      if (!part && optional) {
        // Not every character has a cape or level looks; the clip moves them where they exist.
      } else if (!part) {
        std::string report = "animation: clip '" + clip->name + "' moves '" + track.path +
                             "', which is not below '" + root.path() + "'";
        if (std::find(_reported.begin(), _reported.end(), report) == _reported.end()) {
          LogWarning(report);
          _reported.push_back(report);
        }
      } else if (track.property == AnimatedProperty::Alpha || track.property == AnimatedProperty::Tint) {
        color = BindColor(*part, *clip, track);
      } else {
        transform = BindTransform(*part, track.property);
      }
      // Both lists get an entry even for a track that found no part, because Apply looks them up
      // by the track's index.
      bindings.transformBinding.push_back(transform);
      bindings.colorBinding.push_back(color);
    }
  }
}

int ClipPose::BindTransform(SceneObject& part, AnimatedProperty property) {
  // Clips that move the same property of a part share one binding, so applying one clip also
  // replaces what another left there.
  for (size_t i = 0; i < _transforms.size(); ++i)
    if (_transforms[i].part.get() == &part && _transforms[i].property == property) return static_cast<int>(i);
  auto key = std::make_pair(part.id(), property);
  // try_emplace keeps an earlier rest value. A rebind in the middle of a clip would otherwise take
  // the animated pose for the rest.
  auto rest = _rest.try_emplace(key, ReadProperty(part, property)).first->second;
  _transforms.push_back({Ref<SceneObject>(part), property, rest});
  return static_cast<int>(_transforms.size() - 1);
}

int ClipPose::BindColor(SceneObject& part, const AnimationClip& clip, const AnimationTrack& track) {
  // One entry per part serves both Tint and Alpha, since Apply merges them into a single colour.
  for (size_t i = 0; i < _colors.size(); ++i)
    if (_colors[i].part.get() == &part) return static_cast<int>(i);
  auto* target = part.GetComponent<AnimatedColorTarget>();
  if (!target) {
    std::string report = "animation: clip '" + clip.name + "' colours '" + part.path() + "' (" +
                         std::string(PropertyName(track.property)) + "), which has no colour target";
    if (std::find(_reported.begin(), _reported.end(), report) == _reported.end()) {
      LogWarning(report);
      _reported.push_back(report);
    }
    return -1;
  }
  // The Ref is taken on the component behind the target, and Apply checks it before it uses the
  // raw pointer.
  _colors.push_back({Ref<SceneObject>(part), Ref<Component>(dynamic_cast<Component*>(target)), target});
  return static_cast<int>(_colors.size() - 1);
}

void ClipPose::Apply(const AnimationClip* clip, float clipTime) {
  const ClipBindings* bindings = nullptr;
  if (clip) {
    auto found = _clips.find(clip);
    if (found != _clips.end()) bindings = &found->second;
  }
  // Results are gathered before anything is written, so a part goes straight to its final value
  // without passing through rest.
  std::vector<float> values(_transforms.size());
  for (size_t i = 0; i < _transforms.size(); ++i) values[i] = _transforms[i].rest;
  std::vector<Color> colors(_colors.size(), Color::White());
  std::vector<float> alphas(_colors.size(), 1.0f);
  if (bindings) {
    for (size_t t = 0; t < clip->tracks.size(); ++t) {
      const AnimationTrack& track = clip->tracks[t];
      if (int b = bindings->transformBinding[t]; b >= 0) {
        float rest = _transforms[static_cast<size_t>(b)].rest;
        bool scale = track.property == AnimatedProperty::ScaleX || track.property == AnimatedProperty::ScaleY;
        // Scale tracks multiply and the others add: a rest scale of 2 with a sample of 1.5 gives
        // 3, a rest x of 10 with a sample of -3 gives 7. If two tracks share a binding, the later
        // one wins.
        values[static_cast<size_t>(b)] =
            scale ? rest * track.Sample(clipTime) : rest + track.Sample(clipTime);
      }
      if (int b = bindings->colorBinding[t]; b >= 0) {
        if (track.property == AnimatedProperty::Tint)
          colors[static_cast<size_t>(b)] = track.SampleColor(clipTime);
        else
          alphas[static_cast<size_t>(b)] = track.Sample(clipTime);
      }
    }
  }
  for (size_t i = 0; i < _transforms.size(); ++i)
    if (SceneObject* part = _transforms[i].part.get())
      WriteProperty(*part, _transforms[i].property, values[i]);
  for (size_t i = 0; i < _colors.size(); ++i) {
    if (!_colors[i].targetComponent) continue;
    Color c = colors[i];
    // The alpha track multiplies the tint's own alpha: 0.5 and 0.5 give 0.25.
    _colors[i].target->SetAnimatedColor(c.WithAlpha(c.a * alphas[i]));
  }
}

}  // namespace keg
