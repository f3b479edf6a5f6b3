/*
 * Fits the game's area into the window and converts points between world, layout and screen.
 * SetScreenSize settles the viewport and the layout height; the conversions work from these and
 * from the current position and orthographicSize on every call, so changes to those two need no
 * update step.
 */
#include "engine/render/camera.h"

namespace keg {
namespace {

constexpr float kWidestAspect = Camera::kLayoutWidth / Camera::kLayoutHeight;      // 9:16
constexpr float kTallestAspect = Camera::kLayoutWidth / Camera::kMaxLayoutHeight;  // 9:21

}  // namespace

void Camera::SetScreenSize(int width, int height) {
  // At least one pixel each way, so that the aspect never divides by zero.
  float w = float(std::max(width, 1));
  float h = float(std::max(height, 1));
  _screen = {w, h};
  float aspect = w / h;
  if (aspect > kWidestAspect) {
    // A 1920 by 1080 window gets a view 607.5 wide with bars of 656.25 on either side.
    float vw = h * kWidestAspect;
    _viewport = {(w - vw) * 0.5f, 0, vw, h};
    _layoutHeight = kLayoutHeight;
  } else if (aspect < kTallestAspect) {
    float vh = w / kTallestAspect;
    _viewport = {0, (h - vh) * 0.5f, w, vh};
    _layoutHeight = kMaxLayoutHeight;
  } else {
    _viewport = {0, 0, w, h};
    _layoutHeight = kLayoutWidth / aspect;
  }
}

Vec2 Camera::viewCentre() const {
  // Half the extra height, in world units. At layout height 2160 and size 5 the centre rises by
  // 120 / 192 = 0.625 while the half height grows to 5.625, so the bottom edge stays at -5.
  return {position.x, position.y + (_layoutHeight - kLayoutHeight) * 0.5f / layoutUnitsPerWorldUnit()};
}

Rect Camera::worldView() const {
  float upw = layoutUnitsPerWorldUnit();
  float halfW = kLayoutWidth * 0.5f / upw;
  float halfH = _layoutHeight * 0.5f / upw;
  Vec2 centre = viewCentre();
  return {centre.x - halfW, centre.y - halfH, 2 * halfW, 2 * halfH};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
  Rect view = worldView();
  return {view.x + viewport.x * view.width, view.y + viewport.y * view.height};
}

Vec2 Camera::WorldToLayout(Vec2 world) const {
  float upw = layoutUnitsPerWorldUnit();
  Vec2 centre = viewCentre();
  // Measured from the centre of the view; y changes sign because layout runs down.
  return {kLayoutWidth * 0.5f + (world.x - centre.x) * upw,
          _layoutHeight * 0.5f - (world.y - centre.y) * upw};
}

Vec2 Camera::LayoutToWorld(Vec2 layout) const {
  float upw = layoutUnitsPerWorldUnit();
  Vec2 centre = viewCentre();
  return {centre.x + (layout.x - kLayoutWidth * 0.5f) / upw,
          centre.y + (_layoutHeight * 0.5f - layout.y) / upw};
}

Vec2 Camera::LayoutToScreen(Vec2 layout) const {
  float ppl = pixelsPerLayoutUnit();
  return {_viewport.x + layout.x * ppl, _viewport.y + layout.y * ppl};
}

Vec2 Camera::ScreenToLayout(Vec2 screen) const {
  float ppl = pixelsPerLayoutUnit();
  return {(screen.x - _viewport.x) / ppl, (screen.y - _viewport.y) / ppl};
}

Rect Camera::LayoutToScreen(const Rect& layout) const {
  Vec2 a = LayoutToScreen(layout.min());
  float ppl = pixelsPerLayoutUnit();
  return {a.x, a.y, layout.width * ppl, layout.height * ppl};
}

Vec4 Camera::WorldToClip() const {
  float upw = layoutUnitsPerWorldUnit();
  float sx = 2 * upw / kLayoutWidth;
  float sy = 2 * upw / _layoutHeight;
  Vec2 centre = viewCentre();
  // The offset is the centre already scaled: (p - centre) * s, multiplied out.
  return {sx, sy, -centre.x * sx, -centre.y * sy};
}

Vec4 Camera::LayoutToClip() const {
  return {2 / kLayoutWidth, -2 / _layoutHeight, -1, 1};
}

}  // namespace keg
