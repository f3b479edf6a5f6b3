// Canvas: the root of a tree of UI, and CanvasGroup: a subtree's alpha and input switches.
//
// An Overlay canvas covers the game's area: its world space is layout units with y up, from
// (0, 0) at the bottom left to (1080, layoutHeight) at the top right, and it resizes itself with
// the screen (layoutHeight is 1920 at 9:16 and grows to 2520 at 9:21). Anchor the children to its
// edges and the same screen fits every phone. A Camera canvas lives in the game's world, placed
// and scaled by its object (a health bar over a unit), and is seen through the game camera; its
// size is its RectTransform's sizeDelta.
//
// Both draw in the UI pass, after the world, in sortOrder, then in hierarchy order.
// Every canvas needs a RectTransform on its object; AddCanvas makes both.
#pragma once

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace keg {

class RectTransform;
class SceneObject;

class Canvas : public Component {
 public:
  enum class Mode { Overlay, Camera };

  Mode mode() const { return _mode; }
  void SetMode(Mode mode);
  int sortOrder = 0;

  // The screen that overlay canvases fit and that input arrives through. The app sets it at start
  // and on every resize; without it, a 1080 x 1920 window is assumed.
  static void SetScreen(const Camera& camera);
  static const Camera& screen();
  // Bumped by every SetScreen that changes the screen's size.
  static uint32_t screenVersion();

  // The outermost canvas this one is nested in (itself if none).
  Canvas* rootCanvas();
  // World space of this canvas to layout units and back. Both are affine.
  Mat3 worldToLayout() const { return worldToLayout(screen()); }
  // Through a given camera: a camera canvas follows the camera that draws it.
  Mat3 worldToLayout(const Camera& camera) const;
  Vec2 WorldToLayout(Vec2 world) const;
  Vec2 LayoutToWorld(Vec2 layout) const;

  RectTransform& rectTransform() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  friend class RectTransform;
  void Fit(RectTransform& rt) const;

  Mode _mode = Mode::Overlay;
};

// Multiplies the alpha of everything below it (groups nest by multiplying), and can make the
// subtree ignore input: not interactable (controls grey out and refuse), or not blocking raycasts
// (taps pass through it to what lies behind).
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // The groups above this one stop counting here.
  bool ignoreParentGroups = false;
};

// What the CanvasGroups at and above an object add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

// Makes a canvas root: a SceneObject with a RectTransform and a Canvas.
Canvas& AddCanvas(std::string name, Canvas::Mode mode = Canvas::Mode::Overlay, int sortOrder = 0,
                  SceneObject* parent = nullptr);

}  // namespace keg
