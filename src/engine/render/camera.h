// The orthographic camera, and the three spaces a point can be in:
//   world   units of the game, y up; at 9:16 the view spans y -5..5, one unit is 192 layout units
//   layout  the UI's space: 1080 wide, from the top left of the game's area, y down
//   screen  drawable pixels of the window, from its top left, y down (what input events carry)
// The game's area is 9:16 to 9:21. A wider window gets side bars, a taller one than 9:21 gets bars
// above and below; in between, a taller window shows more world above the 9:16 view, whose bottom
// edge stays where it is, so that whatever is laid out from the bottom keeps its place in the world.
#pragma once

#include "engine/core/math.h"

namespace keg {

class Camera {
 public:
  static constexpr float kLayoutWidth = 1080;
  static constexpr float kLayoutHeight = 1920;  // at 9:16
  static constexpr float kMaxLayoutHeight = 1080.0f * 21 / 9;

  Camera() = default;
  Camera(int screenWidth, int screenHeight) { SetScreenSize(screenWidth, screenHeight); }

  // Where the centre of the 9:16 view is, and half its height (5: y from -5 to 5). A taller view
  // reaches further up from the same bottom edge.
  Vec2 position{0, 0};
  float orthographicSize = 5;

  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return _screen; }
  // The game's area in screen pixels; outside it are the bars.
  Rect viewport() const { return _viewport; }
  // 1920 at 9:16, more on taller windows.
  float layoutHeight() const { return _layoutHeight; }
  float pixelsPerLayoutUnit() const { return _viewport.width / kLayoutWidth; }
  float layoutUnitsPerWorldUnit() const { return kLayoutHeight / (2 * orthographicSize); }
  // The world rectangle in view.
  Rect worldView() const;
  // Where the centre of the whole view is: `position` at 9:16, higher on a taller view.
  Vec2 viewCentre() const;
  // A point given as fractions of the view, from its bottom left: (0.5, 0.5) is its centre.
  Vec2 ViewportToWorld(Vec2 viewport) const;

  // The camera that game rules ask about the view (keeping units on screen). Whoever owns it sets
  // it and clears it before the camera goes; nullptr while none is set.
  static Camera* Main() { return s_main; }
  static void SetMain(Camera* camera) { s_main = camera; }

  Vec2 WorldToLayout(Vec2 world) const;
  Vec2 LayoutToWorld(Vec2 layout) const;
  Vec2 LayoutToScreen(Vec2 layout) const;
  Vec2 ScreenToLayout(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const { return LayoutToScreen(WorldToLayout(world)); }
  Vec2 ScreenToWorld(Vec2 screen) const { return LayoutToWorld(ScreenToLayout(screen)); }
  Rect LayoutToScreen(const Rect& layout) const;

  // Scale and offset to normalised device coordinates of the viewport: ndc = p * xy + zw.
  Vec4 WorldToClip() const;
  Vec4 LayoutToClip() const;

 private:
  Vec2 _screen{Camera::kLayoutWidth, Camera::kLayoutHeight};
  Rect _viewport{0, 0, kLayoutWidth, kLayoutHeight};
  float _layoutHeight = kLayoutHeight;

  static inline Camera* s_main = nullptr;
};

}  // namespace keg
