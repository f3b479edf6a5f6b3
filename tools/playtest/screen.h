// What a player can see and touch right now, read from the running world: every visible text and
// every control that takes a tap, each with its object's path and its rectangle in layout units
// (1080 wide, from the top left of the game's area, y down). Targets of a script are looked up here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "playtest/script.h"

namespace keg {
class Camera;
class SceneObject;
class World;
}  // namespace keg

namespace keg::playtest {

struct SeenItem {
  enum class Kind { Text, Control };
  Kind kind = Kind::Text;
  std::string text;  // what a Text says; empty for a Control
  std::string path;  // "Canvas/Shop/SpinButton"
  Rect rect;
  SceneObject* object = nullptr;
};

struct Screen {
  std::vector<SeenItem> items;  // in hierarchy order
  float layoutHeight = 1920;

  bool OnScreen(const Rect& rect) const;
};

Screen ReadScreen(World& world, const Camera& camera);

// Whether a tap at this layout point reaches `target`: nothing unrelated may be on top of it. An
// empty answer means the world cannot tell (no UI raycast there).
std::optional<bool> Reaches(World& world, const Camera& camera, Vec2 layoutPoint, SceneObject& target);

// A TARGET of a script, resolved against what is seen.
struct Target {
  enum class Kind { Text, Path, Point };
  Kind kind = Kind::Text;
  std::string text;  // a part of a visible text, or the end of an object's path
  Vec2 point{0, 0};

  static Target FromWord(const Word& word);
  std::string Describe() const;
};

struct Found {
  SeenItem item;
  Vec2 point{0, 0};  // where to touch it
};

// The first item the target names that is on screen, else the first one anywhere; nothing when no
// visible item matches. A Point is always found, on whatever is there (possibly nothing).
std::optional<Found> FindTarget(const Screen& screen, World& world, const Camera& camera, const Target& target);

// One line per item, for `look` and for failure reports: `text "시작" Canvas/Start/Label 380,1500 320x96`.
std::vector<std::string> Describe(const Screen& screen);

}  // namespace keg::playtest
