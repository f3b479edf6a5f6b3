// What a player can see and touch right now, read from the running world: every visible text and
// every control that takes a tap, each with its object's path and the part of its rectangle that
// can be seen, in layout units (1080 wide, from the top left of the game's area, y down). A
// script's targets are looked up here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"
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
  std::string text;     // what a Text says, without its tags
  std::string control;  // what a Control is: "Button", "Toggle", "Slider", ..., "World"
  bool interactable = true;
  std::string path;  // "Canvas/Shop/SpinButton"
  Rect rect;
  Ref<SceneObject> object;
};

struct Screen {
  std::vector<SeenItem> items;  // the texts, then the controls, each in hierarchy order
  float layoutHeight = 1920;

  bool OnScreen(Vec2 layout) const;
};

// The camera is the one the world is drawn through, for the texts that stand in the world.
Screen ReadScreen(World& world, const Camera& camera);

// The TARGET that names the run board's first empty cell, whichever it is.
inline constexpr const char* kEmptyCell = "EmptyCell";
// "Offer:Horn" names the first offer on show of that unit not yet bought, "Offer:Horn:1" of that
// level too.
inline constexpr std::string_view kOfferOf = "Offer:";

// A TARGET of a script.
struct Target {
  enum class Kind { Text, Path, Point };
  Kind kind = Kind::Text;
  std::string text;  // a part of a visible text, or the end of an object's path
  Vec2 point{0, 0};

  static Target FromWord(const Word& word);
  std::string Describe() const;
};

struct Found {
  SeenItem item;     // for a Point, whatever is in front there (possibly nothing: an empty path)
  Vec2 point{0, 0};  // where to touch it
};

// What the target names on screen: a text that is the whole target before one that only holds
// it, then a control by path, then a text by path, then any other active object by path (at its
// position). Nothing when nothing visible matches. A Point is always found.
std::optional<Found> FindTarget(const Screen& screen, World& world, const Camera& camera,
                                const Target& target);

// For a target that FindTarget did not find: why not, as "hidden (Canvas/Shop is inactive)",
// "off screen, faded out or masked (Canvas/Shop/Title)", or "not in the scene".
std::string WhyUnseen(World& world, const Target& target);

// Empty when a finger at found.point reaches what was found; otherwise what it would touch
// instead. Points and objects of the world (their colliders hear the finger first) are always reached.
std::string Covering(World& world, const Screen& screen, const Found& found);

// One line per item, for `look` and for failure reports:
//   text "시작" Canvas/Start/Label 380,1500 320x96
//   button Canvas/Start 380,1500 320x96
//   toggle Canvas/Sound 80,300 120x60 disabled     (a control that takes no taps now)
std::vector<std::string> Describe(const Screen& screen);

}  // namespace keg::playtest
