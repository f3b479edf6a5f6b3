// What is on the screen, as a player would find it: the texts that can be read, the things that
// can be tapped, and what a tap at a point would reach. For scripted play and tools; rectangles
// are in layout units (1080 wide, y down from the top left of the game's area).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;
class World;

struct ShownText {
  std::string text;  // as shown: rich-text tags removed
  std::string path;
  Rect rect;  // the laid-out lines, cut to the masks above and the screen
  Ref<SceneObject> object;
};

struct TapTarget {
  std::string path;
  Rect rect;
  Ref<SceneObject> object;
  // "Button", "Toggle", "Slider", "InputField", "ScrollRect", "Pointer" (any other UI handler) or
  // "World" (a collider whose object hears world pointer events).
  std::string kind;
  // False for a control that is switched off or under a group that is not interactable.
  bool interactable = true;
};

// Labels that are active, not faded out, and at least partly on screen and inside their masks.
std::vector<ShownText> VisibleTexts(World& world);
// UI objects with a pointer handler that a tap could reach (on screen, not faded out, not under a
// group that lets taps through), then world objects with a world pointer handler, in hierarchy order.
std::vector<TapTarget> TapTargets(World& world);
// The object whose graphic is in front at the point, or nullptr.
SceneObject* TopObjectAt(World& world, Vec2 layout);
// Whether a tap there reaches the target: the front graphic is the target or lies below it.
bool TapReaches(World& world, const SceneObject& target, Vec2 layout);

}  // namespace keg
