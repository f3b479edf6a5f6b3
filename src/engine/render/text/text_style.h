// How text looks: face colour or a four-corner gradient, outline, dilate, underlay (a shadow) and alpha.
// Face colours and alpha go into the quads' vertex colours; the rest becomes the SdfStyle that the
// renderer's distance-field shader reads. Widths, softness and offsets are in field units (see quad.h).
#pragma once

#include "engine/core/math.h"
#include "engine/render/quad.h"

namespace keg {

struct TextStyle {
  Color color = Color::White();
  // With `gradient`, each glyph's corners take these colours instead of `color`, in Quad corner order:
  // bottom left, bottom right, top right, top left.
  bool gradient = false;
  Color gradientCorners[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
  float alpha = 1;

  float softness = 0.06f;
  float dilate = 0;
  float outlineWidth = 0;
  Color outlineColor = Color::Hex(0x2b1a12);
  float outlineSoftness = 0;
  Color underlayColor = Color::Clear();
  Vec2 underlayOffset{0, 0};
  float underlaySoftness = 0.2f;
  // Added to dilate inside <b>.
  float boldDilate = 0.12f;

  SdfStyle ToSdfStyle(bool bold) const {
    SdfStyle s;
    s.softness = softness;
    s.dilate = dilate + (bold ? boldDilate : 0);
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor.WithAlpha(outlineColor.a * alpha);
    s.outlineSoftness = outlineSoftness;
    s.underlayColor = underlayColor.WithAlpha(underlayColor.a * alpha);
    s.underlayOffset = underlayOffset;
    s.underlaySoftness = underlaySoftness;
    return s;
  }

  bool operator==(const TextStyle&) const = default;
};

}  // namespace keg
