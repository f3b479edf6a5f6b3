/*
 * Moves a content rectangle inside a viewport by drag, wheel, glide or direct request. Each of
 * these ends in SetContentPosition, which holds the axes that don't scroll, clamps the move to the
 * viewport's edges and reports a real change. Dragging places the content from where the drag
 * began, while LateUpdate measures its speed; after release LateUpdate spends that speed as a
 * glide. Requests by code, the wheel and a new press clear the speed first, so an old glide can't
 * carry on from the new position.
 */
#include "engine/widgets/scroll_rect.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// Speeds below this (layout units a second) end a glide.
constexpr float kRestingSpeed = 1;

}  // namespace

// With no viewport set, the object itself must have a RectTransform.
RectTransform& ScrollRect::view() {
  if (RectTransform* v = viewport.get()) return *v;
  return *GetComponent<RectTransform>();
}

// Measured in the viewport's local space, so scale or rotation of the content is included in its
// box.
Rect ScrollRect::ContentBounds() {
  RectTransform& v = view();
  auto corners = content->worldCorners();
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 w : corners) {
    Vec2 p = v.WorldToLocal(w);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The result is a correction to add to delta, not a replacement. With a view from -200 to 200 and
// content from -800 to 200, a delta of -50 on y gets +50 back and nothing moves; a delta of 700
// gets -100, which stops the content's bottom at -200.
Vec2 ScrollRect::ClampOffset(Vec2 delta) {
  Rect viewRect = view().rect();
  Rect b = ContentBounds();
  b.x += delta.x;
  b.y += delta.y;
  Vec2 offset{0, 0};
  if (horizontal) {
    // Short content keeps to the left, as does long content pulled past its left end.
    if (b.width <= viewRect.width || b.x > viewRect.x)
      offset.x = viewRect.x - b.x;
    else if (b.x + b.width < viewRect.x + viewRect.width)
      offset.x = viewRect.x + viewRect.width - (b.x + b.width);
  }
  if (vertical) {
    float viewTop = viewRect.y + viewRect.height, top = b.y + b.height;
    // Short content keeps to the top, as does long content pulled past its top.
    if (b.height <= viewRect.height || top < viewTop)
      offset.y = viewTop - top;
    else if (b.y > viewRect.y)
      offset.y = viewRect.y - b.y;
  }
  return offset;
}

// Callers check content first. Listeners hear nothing when clamping or a locked axis cancels the
// whole move.
void ScrollRect::SetContentPosition(Vec2 position) {
  Vec2 current = content->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  Vec2 delta = position - current;
  position += ClampOffset(delta);
  if (position == current) return;
  content->SetAnchoredPosition(position);
  onValueChanged.Invoke(position);
}

// With a view from -200 to 200 and content from -800 to 200 there is 600 of room, and y is (-200 +
// 800) / 600 = 1, the top. An axis whose content fits gives 0, which also avoids dividing by zero.
Vec2 ScrollRect::normalizedPosition() {
  if (!content) return {0, 0};
  Rect viewRect = view().rect();
  Rect b = ContentBounds();
  auto axis = [](float viewMin, float viewSize, float min, float size) {
    float room = size - viewSize;
    return room > 0 ? Clamp01((viewMin - min) / room) : 0.0f;
  };
  return {axis(viewRect.x, viewRect.width, b.x, b.width), axis(viewRect.y, viewRect.height, b.y, b.height)};
}

// Solves the same formula for the content's lower edge: in that example y 0.5 wants it at -500, a
// move of 300. An axis whose content fits is left to the clamp.
void ScrollRect::SetNormalizedPosition(Vec2 position) {
  if (!content) return;
  Rect viewRect = view().rect();
  Rect b = ContentBounds();
  Vec2 delta{0, 0};
  if (b.width > viewRect.width)
    delta.x = (viewRect.x - Clamp01(position.x) * (b.width - viewRect.width)) - b.x;
  if (b.height > viewRect.height)
    delta.y = (viewRect.y - Clamp01(position.y) * (b.height - viewRect.height)) - b.y;
  StopMovement();
  SetContentPosition(content->anchoredPosition() + delta);
}

// When an item sticks out at both ends, its top and its left edge are the ones brought into line.
void ScrollRect::ScrollTo(RectTransform& item) {
  if (!content) return;
  RectTransform& v = view();
  Rect viewRect = v.rect();
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 w : item.worldCorners()) {
    Vec2 p = v.WorldToLocal(w);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 delta{0, 0};
  if (hi.y > viewRect.y + viewRect.height)
    delta.y = viewRect.y + viewRect.height - hi.y;
  else if (lo.y < viewRect.y)
    delta.y = viewRect.y - lo.y;
  if (lo.x < viewRect.x)
    delta.x = viewRect.x - lo.x;
  else if (hi.x > viewRect.x + viewRect.width)
    delta.x = viewRect.x + viewRect.width - hi.x;
  StopMovement();
  SetContentPosition(content->anchoredPosition() + delta);
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent&) {
  // A finger on a gliding list stops it, as on a phone.
  StopMovement();
}

// Only button 0 drags. Resetting _lastPosition keeps earlier moves out of the first speed
// measured.
void ScrollRect::OnBeginDrag(PointerEvent& event) {
  if (!content || event.button != 0) return;
  _dragging = true;
  _pointerStart = view().LayoutToLocal(event.position);
  _contentStart = content->anchoredPosition();
  _lastPosition = _contentStart;
}

// Counting from the start of the drag avoids accumulated error, and after pushing past an edge the
// content waits until the pointer has come back by the excess.
void ScrollRect::OnDrag(PointerEvent& event) {
  if (!_dragging || !content) return;
  Vec2 local = view().LayoutToLocal(event.position);
  SetContentPosition(_contentStart + (local - _pointerStart));
}

// The velocity is kept on purpose: the next LateUpdate starts the glide from it.
void ScrollRect::OnEndDrag(PointerEvent&) {
  _dragging = false;
}

void ScrollRect::OnScroll(PointerEvent& event) {
  if (!content) return;
  Vec2 lines = event.scrollDelta;
  // A list that only scrolls sideways takes the wheel sideways.
  if (!vertical && horizontal && lines.x == 0) lines.x = -lines.y;
  StopMovement();
  // Wheel up shows what is above: the content moves down.
  SetContentPosition(content->anchoredPosition() + Vec2(-lines.x, -lines.y) * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time().unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 position = content->anchoredPosition();
  if (_dragging) {
    // Speed follows the finger, smoothed over a few frames, for the glide after release.
    Vec2 speed = (position - _lastPosition) / dt;
    // At 60 frames a second each frame blends in about a sixth of the new speed; a frame of 0.1
    // seconds or longer takes it whole. Holding still before release therefore lets the speed
    // fade.
    _velocity = glm::mix(_velocity, speed, std::min(1.0f, dt * 10));
  } else if (inertia && glm::length(_velocity) > kRestingSpeed) {
    // Raising the rate to dt makes the slowdown independent of frame rate: the factors of all
    // frames in one second multiply to decelerationRate.
    _velocity *= std::pow(decelerationRate, dt);
    Vec2 before = position;
    SetContentPosition(position + _velocity * dt);
    Vec2 after = content->anchoredPosition();
    // Stopped by an edge: the glide ends on that axis.
    if (std::abs(after.x - before.x) < std::abs(_velocity.x * dt) * 0.5f) _velocity.x = 0;
    // Moving less than half the intended distance counts as blocked, which leaves room for
    // rounding. Each axis is tested alone, so hitting one edge doesn't stop the other direction.
    if (std::abs(after.y - before.y) < std::abs(_velocity.y * dt) * 0.5f) _velocity.y = 0;
  } else {
    _velocity = {0, 0};
  }
  // Read back after the glide, since clamping may have stopped the content short of the position
  // asked for.
  _lastPosition = content->anchoredPosition();
}

}  // namespace keg
