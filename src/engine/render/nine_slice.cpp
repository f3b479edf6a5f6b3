#include "engine/render/nine_slice.h"

#include "engine/render/sprite_sheet.h"

namespace keg {

void AppendNineSlice(std::vector<Quad>& out, const Sprite& sprite, const Rect& rect, SliceBorder border,
                     float scale, Color color) {
  float left = border.left * scale, right = border.right * scale;
  float bottom = border.bottom * scale, top = border.top * scale;
  // Too small for its corners: both borders of an axis give up the same share.
  if (left + right > rect.width && left + right > 0) {
    float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0) {
    float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // The same cuts on the picture; v grows down it, so the bottom row has the largest v.
  const Rect& uv = sprite.uv;
  Vec2 perPixel = uv.size() / glm::max(sprite.pixelSize, Vec2(1));
  const float us[4] = {uv.x, uv.x + border.left * perPixel.x, uv.x + uv.width - border.right * perPixel.x,
                       uv.x + uv.width};
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height - border.bottom * perPixel.y,
                       uv.y + border.top * perPixel.y, uv.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float x0 = xs[col], x1 = xs[col + 1], y0 = ys[row], y1 = ys[row + 1];
      if (x1 - x0 <= 0 || y1 - y0 <= 0) continue;
      float u0 = us[col], u1 = us[col + 1], vBottom = vs[row], vTop = vs[row + 1];
      out.push_back({{{{x0, y0}, {u0, vBottom}, color},
                      {{x1, y0}, {u1, vBottom}, color},
                      {{x1, y1}, {u1, vTop}, color},
                      {{x0, y1}, {u0, vTop}, color}}});
    }
}

}  // namespace keg
