// TextLayout: turns (rich) text into distance-field quads in local layout units, y up.
//
//   TextLayout layout;
//   layout.size = 40;
//   layout.box = {600, 120};            // wrap in 600 units, shrink to fit 120 high
//   layout.autoShrink = true;
//   layout.hAlign = HAlign::Center;
//   TextMesh mesh = layout.Build(*MainGlyphAtlas(), "<color=#E7F7B8>+3</color> 공격력", style);
//
// Lines break at '\n', after spaces, and between Hangul syllables or CJK characters (never before
// closing punctuation such as "." or "!"). A word too long for the width is broken where it
// overflows. With autoShrink the size comes down, to minSize at least, until the text fits the box;
// text that does not fit even then overflows the box rather than being cut (and `fits` is false).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/quad.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_style.h"

namespace keg {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Consecutive quads drawn with one SdfStyle (bold text dilates, so it needs a run of its own).
struct TextRun {
  SdfStyle style;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

struct TextMesh {
  std::vector<Quad> quads;
  std::vector<TextRun> runs;
  // The box of the laid-out lines (advance widths by line heights), not of the ink.
  Rect bounds;
  float size = 0;  // the base size after shrinking
  int lineCount = 0;
  bool fits = true;
};

struct TextLayout {
  float size = 36;        // layout units: the em of text outside <size> tags
  float lineSpacing = 1;  // times the font's own line height
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  // The box in layout units. A side of 0 is open: no wrapping in width 0, no shrinking for height 0.
  Vec2 box{0, 0};
  // Where the local origin sits in the box: (0, 0) its bottom left, (1, 1) its top right.
  Vec2 pivot{0.5f, 0.5f};
  bool wrap = true;
  bool autoShrink = false;
  float minSize = 28;
  bool richText = true;

  TextMesh Build(GlyphSource& glyphs, std::string_view text, const TextStyle& style = {}) const;
  // The preferred size at `size`: unwrapped when there is no width, else the height for that width.
  Vec2 Measure(GlyphSource& glyphs, std::string_view text) const;

  bool operator==(const TextLayout&) const = default;
};

// A laid-out mesh, built again only when its glyphs, text, layout or style change.
class TextMeshCache {
 public:
  // No glyphs give an empty mesh.
  const TextMesh& Get(GlyphSource* glyphs, std::string_view text, const TextLayout& layout,
                      const TextStyle& style);

 private:
  TextMesh _mesh;
  bool _built = false;
  const GlyphSource* _glyphs = nullptr;
  std::string _text;
  TextLayout _layout;
  TextStyle _style;
};

}  // namespace keg
