/*
 * Turns clip JSON into checked AnimationClip values and samples their tracks at a given time.
 * FromJson passes each JSON value through a Reader, which throws with the source and the place on
 * the first problem, so no half-read clip is returned. It also enforces the key order that the
 * binary search in SampleKeys depends on. AnimationLibrary shares finished clips as const objects,
 * found by name.
 */
#include "engine/render/animation/animation_clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace keg {
namespace {

using Json = nlohmann::ordered_json;

// Serves both directions, parsing and PropertyName. A new property needs a row here and a mention
// in ParseProperty's error text.
constexpr std::pair<AnimatedProperty, std::string_view> kPropertyNames[] = {
    {AnimatedProperty::X, "x"},
    {AnimatedProperty::Y, "y"},
    {AnimatedProperty::Rotation, "rotation"},
    {AnimatedProperty::ScaleX, "scaleX"},
    {AnimatedProperty::ScaleY, "scaleY"},
    {AnimatedProperty::Alpha, "alpha"},
    {AnimatedProperty::Tint, "tint"},
};

// Maps progress between two keys, 0 to 1, to a blend weight. Step stays at 0, so the earlier key
// holds until the next is reached. Ease turns 0.25 into 0.0625 * 2.5 = 0.15625 and leaves 0.5 at
// 0.5.
float Shape(KeyEase ease, float u) {
  switch (ease) {
    case KeyEase::Step:
      return 0;
    case KeyEase::Ease:
      return u * u * (3 - 2 * u);
    case KeyEase::Linear:
      break;
  }
  return u;
}

// The segment that holds `time`: the last key at or before it, and how far towards the next.
template <class F>
auto SampleKeys(const std::vector<Keyframe>& keys, float time, F&& value) {
  if (keys.empty()) return value(Keyframe{});
  if (time <= keys.front().time) return value(keys.front());
  if (time >= keys.back().time) return value(keys.back());
  // The early returns above guarantee a key on both sides, so next - 1 is valid. With keys at 0,
  // 1, 1 and 2, time 1 finds the key at 2 as next, which makes the second key at 1 the start.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float u = (time - a.time) / (b.time - a.time);  // b.time > time >= a.time, so no zero span
  return value(a, b, Shape(a.ease, u));
}

// Keeps a reference to the source name, which must outlive the reader. The where strings are paths
// into the JSON, as in "/tracks/0/keys/2/0" for the time of a track's third key.
struct Reader {
  const std::string& source;

  [[noreturn]] void Fail(const std::string& where, const std::string& expected) const {
    throw AnimationDataError(source + ": " + (where.empty() ? "/" : where) + ": " + expected);
  }
  float Number(const Json& j, const std::string& where) const {
    if (!j.is_number()) Fail(where, "expected a number");
    float v = j.get<float>();
    // Tested after the conversion, so a number too large for a float is caught as well.
    if (!std::isfinite(v)) Fail(where, "expected a finite number");
    return v;
  }
  std::string String(const Json& j, const std::string& where) const {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
  }
  Color HexColor(const Json& j, const std::string& where) const {
    std::string s = String(j, where);
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    // The checks above leave six or eight hex digits, which fit 32 bits and which stoul can parse.
    uint32_t v = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    // With eight digits the lowest byte is alpha: "#ff800080" gives colour ff8000 and alpha 128 /
    // 255, about 0.5.
    return s.size() == 7 ? Color::Hex(v) : Color::Hex(v >> 8, static_cast<float>(v & 0xff) / 255.0f);
  }
  // Also proves that the value is an object, so callers can look up members afterwards. A misspelt
  // optional key fails here instead of silently leaving its default.
  void OnlyKeys(const Json& j, const std::string& where,
                std::initializer_list<std::string_view> allowed) const {
    if (!j.is_object()) Fail(where, "expected an object");
    for (const auto& [key, value] : j.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
      std::string list;
      for (auto a : allowed) list.append(list.empty() ? "" : ", ").append(a);
      Fail(std::string(where).append("/").append(key), "unknown key; expected one of " + list);
    }
  }
};

AnimatedProperty ParseProperty(const Reader& r, const Json& j, const std::string& where) {
  std::string name = r.String(j, where);
  for (const auto& [property, text] : kPropertyNames)
    if (text == name) return property;
  r.Fail(where, "expected x, y, rotation, scaleX, scaleY, alpha or tint, got \"" + name + "\"");
}

KeyEase ParseEase(const Reader& r, const Json& j, const std::string& where) {
  std::string name = r.String(j, where);
  if (name == "linear") return KeyEase::Linear;
  if (name == "ease") return KeyEase::Ease;
  if (name == "step") return KeyEase::Step;
  r.Fail(where, "expected linear, ease or step, got \"" + name + "\"");
}

}  // namespace

std::string_view PropertyName(AnimatedProperty property) {
  for (const auto& [p, text] : kPropertyNames)
    if (p == property) return text;
  return "?";
}

// A single key arrives with u at 0, so the defaulted second key has no weight. Between [0.25, -70,
// "ease"] and [0.35, 20], time 0.3 is halfway and gives -70 + 0.5 * 90 = -25.
float AnimationTrack::Sample(float time) const {
  return SampleKeys(keys, time, [](const Keyframe& a, const Keyframe& b = {}, float u = 0) {
    return LerpF(a.value, b.value, u);
  });
}

Color AnimationTrack::SampleColor(float time) const {
  // White leaves a colour unchanged when multiplied, so a track without keys has no effect.
  if (keys.empty()) return Color::White();
  return SampleKeys(keys, time, [](const Keyframe& a, const Keyframe& b = {}, float u = 0) {
    return u == 0 ? a.color : Lerp(a.color, b.color, u);
  });
}

AnimationClip AnimationClip::FromJson(std::string_view text, std::string name, const std::string& source) {
  Reader r{source};
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Turns the JSON library's own exception into AnimationDataError, so callers handle one type
    // for bad content.
    r.Fail("", std::string("not valid JSON: ") + e.what());
  }
  r.OnlyKeys(root, "", {"length", "loop", "tracks", "events"});
  AnimationClip clip;
  clip.name = std::move(name);
  // Gathers the latest key or event time, which becomes the default length and the lower limit for
  // a stated one.
  float lastTime = 0;

  if (root.contains("loop")) {
    if (!root["loop"].is_boolean()) r.Fail("/loop", "expected true or false");
    clip.loop = root["loop"].get<bool>();
  }
  if (root.contains("tracks")) {
    const Json& tracks = root["tracks"];
    if (!tracks.is_array()) r.Fail("/tracks", "expected an array of tracks");
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
      std::string where = "/tracks/" + std::to_string(ti);
      const Json& t = tracks[ti];
      r.OnlyKeys(t, where, {"path", "property", "keys"});
      // Both members must be known to exist before they are read, because indexing a const JSON
      // object with a missing key is undefined.
      if (!t.contains("property")) r.Fail(where, "missing \"property\"");
      if (!t.contains("keys")) r.Fail(where, "missing \"keys\"");
      AnimationTrack track;
      track.path = t.contains("path") ? r.String(t["path"], where + "/path") : "";
      track.property = ParseProperty(r, t["property"], where + "/property");
      const Json& keys = t["keys"];
      if (!keys.is_array() || keys.empty()) r.Fail(where + "/keys", "expected a non-empty array of keys");
      for (size_t ki = 0; ki < keys.size(); ++ki) {
        std::string kw = where + "/keys/" + std::to_string(ki);
        const Json& k = keys[ki];
        if (!k.is_array() || k.size() < 2 || k.size() > 3)
          r.Fail(kw, "expected [time, value] or [time, value, ease]");
        Keyframe key;
        key.time = r.Number(k[0], kw + "/0");
        if (key.time < 0) r.Fail(kw + "/0", "expected a time of 0 or more");
        // Equal times pass, as they express a jump: 0, 0.2, 0.2 is accepted, while 0.2, 0.1 is
        // not.
        if (!track.keys.empty() && key.time < track.keys.back().time)
          r.Fail(kw + "/0", "key times must not go back");
        // The property decides how the value is read, so it has to be parsed before the keys.
        if (track.property == AnimatedProperty::Tint)
          key.color = r.HexColor(k[1], kw + "/1");
        else
          key.value = r.Number(k[1], kw + "/1");
        if (k.size() == 3) key.ease = ParseEase(r, k[2], kw + "/2");
        lastTime = std::max(lastTime, key.time);
        track.keys.push_back(key);
      }
      clip.tracks.push_back(std::move(track));
    }
  }
  if (root.contains("events")) {
    const Json& events = root["events"];
    if (!events.is_array()) r.Fail("/events", "expected an array of events");
    for (size_t ei = 0; ei < events.size(); ++ei) {
      std::string where = "/events/" + std::to_string(ei);
      r.OnlyKeys(events[ei], where, {"time", "name"});
      if (!events[ei].contains("time") || !events[ei].contains("name"))
        r.Fail(where, "expected time and name");
      AnimationEvent event{r.Number(events[ei]["time"], where + "/time"),
                           r.String(events[ei]["name"], where + "/name")};
      if (event.time < 0) r.Fail(where + "/time", "expected a time of 0 or more");
      if (event.name.empty()) r.Fail(where + "/name", "expected a receiver's name");
      lastTime = std::max(lastTime, event.time);
      clip.events.push_back(std::move(event));
    }
    // Unlike keys, events may be written in any order. The stable sort keeps file order for those
    // at the same time.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // With the last key at 0.6, no stated length gives 0.6, a length of 1 leaves a pause at the end,
  // and 0.5 is refused. A clip without keys, events or length gets 0.
  clip.length = lastTime;
  if (root.contains("length")) {
    clip.length = r.Number(root["length"], "/length");
    if (clip.length < 0) r.Fail("/length", "expected 0 or more seconds");
    if (lastTime > clip.length) r.Fail("/length", "a key or event lies after the end of the clip");
  }
  return clip;
}

AnimationClip AnimationClip::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AnimationDataError(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  // The stem names the clip, so "walk.json" becomes "walk"; the full path appears only in error
  // messages.
  return FromJson(text.str(), std::filesystem::path(path).stem().string(), path);
}

void AnimationLibrary::LoadFolder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the first failure repeatable. Clips added
  // before a failure stay in the library.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) Add(AnimationClip::Load(file.string()));
}

void AnimationLibrary::Add(AnimationClip clip) {
  // The name is copied first because the next line moves the clip away. A clip with the same name
  // replaces the old one, which lives on for those still holding its pointer.
  std::string name = clip.name;
  _clips[name] = std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Find(std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto found = _clips.find(name);
  return found == _clips.end() ? nullptr : found->second;
}

}  // namespace keg
