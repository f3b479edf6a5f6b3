/*
 * Builds the quads for a picture or a plain colour, as a stretched, nine-sliced or partly filled
 * rectangle. Populate picks one path from the image's type and appends quads in local units, where
 * y points up, while the picture's v grows downwards; the helpers above it convert between the
 * two. Leaving the mesh empty is how it draws nothing, since SubmitUi stops there.
 */
#include "engine/widgets/image.h"

#include <cmath>

#include "engine/render/sprite_sheet.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

const Rect kWholeImage{0, 0, 1, 1};

// Where a point of the rectangle falls on the picture: uv follows position linearly.
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
  float fx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
  float fy = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
  // The flip puts the picture's top at the rectangle's top: a point a quarter of the way up has fy
  // 0.25 and gets v = uv.y + 0.75 * uv.height.
  return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
}

// Where the part of the picture its page holds sits in `rect` (y up), which the whole picture fills.
Rect ContentOf(const Sprite& sprite, const Rect& rect) {
  Rect fromTop = sprite.ContentIn({rect.x, 0, rect.width, rect.height});
  // ContentIn works from the top down, so its result is flipped back. With rect.y 10 and height
  // 100, content 20 below the top and 50 high lands at y = 10 + 100 - 20 - 50 = 40.
  return {fromTop.x, rect.y + rect.height - fromTop.y - fromTop.height, fromTop.width, fromTop.height};
}

// The rectangle's edge in the direction `degrees` from straight up, clockwise, seen from its centre.
Vec2 EdgePoint(const Rect& rect, float degrees) {
  float a = degrees * kDegToRad;
  Vec2 d{std::sin(a), std::cos(a)};
  Vec2 half = rect.size() * 0.5f;
  float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  // The nearer side stops the ray. In a 100 by 50 rectangle at 90 degrees, tx is 50 and ty is the
  // huge stand-by value, so the point is 50 right of the centre.
  return rect.center() + d * std::min(tx, ty);
}

// A triangle as a quad whose last two corners meet.
Quad Triangle(Vec2 a, Vec2 b, Vec2 c, const Rect& rect, const Rect& uv, Color color) {
  return {{{a, UvAt(rect, uv, a), color},
           {b, UvAt(rect, uv, b), color},
           {c, UvAt(rect, uv, c), color},
           {c, UvAt(rect, uv, c), color}}};
}

void AppendRadial(std::vector<Quad>& out, const Rect& rect, const Rect& uv, Color color, float amount,
                  bool clockwise) {
  if (amount <= 0) return;
  float sweep = std::min(amount, 1.0f) * 360;
  // Corner directions, so that every corner the sweep passes is a vertex of the fan.
  float cornerAngle = std::atan2(rect.width, rect.height) * kRadToDeg;
  // A square has corners at 45, 135, 225 and 315 degrees, so an amount of 0.25 sweeps 90 and makes
  // two triangles, 0 to 45 and 45 to 90. The angles mirror onto themselves, so the same stops
  // serve an anticlockwise sweep.
  float stops[] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  auto point = [&](float a) {
    Vec2 p = EdgePoint(rect, clockwise ? a : -a);
    return p;
  };
  Vec2 centre = rect.center();
  float from = 0;
  for (float stop : stops) {
    if (stop <= from) continue;
    float to = std::min(stop, sweep);
    out.push_back(Triangle(centre, point(from), point(to), rect, uv, color));
    from = to;
    if (from >= sweep) return;
  }
  // Past the last corner one more triangle closes the sweep, up to the top edge's middle when
  // full.
  if (from < sweep) out.push_back(Triangle(centre, point(from), point(sweep), rect, uv, color));
}

}  // namespace

void Image::SetSprite(std::string_view name) {
  _sprite = FindSprite(name);
}

void Image::SetNativeSize() {
  if (_sprite) rectTransform().SetSize(_sprite->pixelSize);
}

Vec2 Image::preferredSize() {
  return _sprite ? _sprite->pixelSize : Vec2(-1, -1);
}

void Image::Populate(Mesh& mesh, Color tint) {
  Rect rect = rectTransform().rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  mesh.image = _sprite ? _sprite->page : nullptr;
  const Rect& uv = _sprite ? _sprite->uv : kWholeImage;

  // Without a sprite or a border, a Sliced image falls through and is drawn as a Simple one.
  if (type == Type::Sliced && _sprite && !border.empty()) {
    AppendNineSlice(mesh.quads, *_sprite, rect, border, borderScale, tint);
    return;
  }
  if (type == Type::Filled) {
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      AppendRadial(mesh.quads, rect, uv, tint, amount, fillClockwise);
      return;
    }
    Rect part = rect;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = rect.width * amount;
      if (fillOrigin == 1) part.x = rect.x + rect.width - part.width;
    } else {
      part.height = rect.height * amount;
      if (fillOrigin == 1) part.y = rect.y + rect.height - part.height;
    }
    // The uv is cropped with the part, so filling uncovers the picture instead of squeezing it. At
    // amount 0.25 from the right, a 200 wide bar draws its last 50 units with the last quarter of
    // the uv.
    Vec2 uv0 = UvAt(rect, uv, {part.x, part.y + part.height});
    Vec2 uv1 = UvAt(rect, uv, {part.x + part.width, part.y});
    mesh.quads.push_back(LocalQuad(part, {uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y}, tint));
    return;
  }
  if (preserveAspect && _sprite && _sprite->pixelSize.x > 0 && _sprite->pixelSize.y > 0) {
    // The smaller ratio keeps the whole picture inside: 50 by 50 in a 200 by 100 rectangle gives k
    // = min(4, 2) = 2, so 100 by 100, centred.
    float k = std::min(rect.width / _sprite->pixelSize.x, rect.height / _sprite->pixelSize.y);
    Vec2 size = _sprite->pixelSize * k;
    Vec2 at = rect.center() - size * 0.5f;
    rect = {at.x, at.y, size.x, size.y};
  }
  // Comes after the aspect fit, because the content's place is measured within the rectangle the
  // whole picture fills.
  if (_sprite) rect = ContentOf(*_sprite, rect);
  mesh.quads.push_back(LocalQuad(rect, uv, tint));
  mesh.opaque = _sprite && _sprite->opaque;
}

void Image::CopyStateFrom(const Component& source) {
  Graphic::CopyStateFrom(source);
  auto& s = static_cast<const Image&>(source);
  type = s.type;
  border = s.border;
  borderScale = s.borderScale;
  fillMethod = s.fillMethod;
  fillAmount = s.fillAmount;
  fillOrigin = s.fillOrigin;
  fillClockwise = s.fillClockwise;
  preserveAspect = s.preserveAspect;
  _sprite = s._sprite;
}

}  // namespace keg
