// Nine-slice drawing: a picture cut by four lines into corners that keep their size, edges that
// stretch along one axis, and a middle that stretches along both. Rounded panels and buttons are
// drawn this way so that one small picture serves every size.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/quad.h"

namespace keg {

struct Sprite;

// Distances of the cut lines from the picture's edges, in the picture's pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const SliceBorder&) const = default;
};

// Appends up to nine quads covering `rect` (y up), the borders drawn `scale` units a picture
// pixel. A rectangle smaller than its two borders shrinks them alike, so corners never overlap.
void AppendNineSlice(std::vector<Quad>& out, const Sprite& sprite, const Rect& rect, SliceBorder border,
                     float scale, Color color);

}  // namespace keg
