// AnimationClip: keyframed tracks that move a character's parts, plus named events at times.
//
// A clip is JSON in assets/data/animations/NAME.json; its name is the file's stem:
//
//   {
//     "length": 0.6,                      // seconds; default: the last key or event
//     "loop": false,                      // default false
//     "tracks": [
//       {"path": "weapon", "property": "rotation",
//        "keys": [[0, 0], [0.25, -70, "ease"], [0.35, 20], [0.6, 0]]},
//       {"path": "", "property": "alpha", "keys": [[0, 1], [0.6, 0]]},
//       {"path": "body", "property": "tint", "keys": [[0, "#ffffff"], [0.1, "#ff8080"]]}
//     ],
//     "events": [{"time": 0.3, "name": "OnAttackHit"}]
//   }
//
// path: the part below the animated object ("" is the object itself, "body/head" a grandchild). A
//   trailing "?" ("back?") marks a part that not every character has; others must exist.
// property: x, y (local position), rotation (degrees), scaleX, scaleY, alpha, tint ("#RRGGBB" or
//   "#RRGGBBAA"). Position and rotation are offsets from the part's rest pose and scales multiply
//   it, so one set of clips moves every character whatever its parts' layout. Alpha and tint reach
//   the part's AnimatedColorTarget as one colour multiplier.
// keys: [time, value] or [time, value, ease], times rising. The ease of a key shapes the way to the
//   next one: "linear" (default), "ease" (slow in and out) or "step" (hold until the next key).
// events: sent by name to the animated object (SceneObject::SendMessage) as the playhead passes.
//
// An unknown key, a wrong type or a bad value stops the load with the file, the place in it and
// what was expected (AnimationDataError).
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace keg {

class AnimationDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AnimatedProperty { X, Y, Rotation, ScaleX, ScaleY, Alpha, Tint };
enum class KeyEase { Linear, Ease, Step };

struct Keyframe {
  float time = 0;
  float value = 0;  // every property but tint
  Color color;      // tint
  KeyEase ease = KeyEase::Linear;
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::X;
  std::vector<Keyframe> keys;

  // Holds the first value before the first key and the last after the last. Two keys at one time
  // are a jump: the later one wins from that time on.
  float Sample(float time) const;
  Color SampleColor(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order

  // `source` names the file in error messages.
  static AnimationClip FromJson(std::string_view json, std::string name, const std::string& source);
  static AnimationClip Load(const std::string& path);
};

// Clips by name, loaded from a folder.
class AnimationLibrary {
 public:
  // Every *.json in the folder, in name order. Throws AnimationDataError on the first bad file.
  void LoadFolder(const std::string& folder);
  void Add(AnimationClip clip);
  // nullptr for an unknown name.
  std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
  size_t size() const { return _clips.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _clips;
};

// "x", "rotation", ...: as written in clip files.
std::string_view PropertyName(AnimatedProperty property);

}  // namespace keg
