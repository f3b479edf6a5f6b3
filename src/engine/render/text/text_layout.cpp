/*
 * Lays styled characters out into lines and makes one textured quad per visible glyph. Build
 * parses the text, computes an advance per character, breaks lines over those advances and, when
 * the result does not fit and shrinking is on, searches for a smaller scale k; only then does it
 * place glyphs. Characters and advances share one index, and lines are ranges of it. Measure runs
 * the same steps at scale 1 and stops at the size. TextMeshCache keeps the last mesh with the
 * inputs it was built from and skips Build when they match.
 */
#include "engine/render/text/text_layout.h"

#include <algorithm>

#include "engine/render/text/rich_text.h"

namespace keg {
namespace {

// Slack for comparisons of summed float widths against the box.
constexpr float kFitEpsilon = 0.01f;
constexpr int kShrinkSteps = 12;
constexpr int kTabSpaces = 4;

bool IsWide(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
         (c >= 0x3130 && c <= 0x318F) ||  // compatibility jamo
         (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x4E00 && c <= 0x9FFF);    // CJK ideographs
}

bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing = U".,!?:;)]}%~…」』’”、。・·";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"([{「『‘“₩$#";
  return kOpening.find(c) != std::u32string_view::npos;
}

enum class BreakKind { None, Space, Wide };

// Korean reads best broken between words, so a space is the first choice; between two wide
// characters (syllables, kana, ideographs) a line may still break when no space is on it.
BreakKind BreakBefore(char32_t previous, char32_t current) {
  // A blank stays on the line before it, so the break falls after a run of spaces and the next
  // line starts with a word.
  if (IsBlank(current)) return BreakKind::None;
  if (IsBlank(previous)) return BreakKind::Space;
  if (NoBreakBefore(current) || NoBreakAfter(previous)) return BreakKind::None;
  // One wide side is enough: a line may break between '3' and '개', while "가." was already kept
  // together above.
  return IsWide(previous) || IsWide(current) ? BreakKind::Wide : BreakKind::None;
}

struct Line {
  size_t begin = 0;
  size_t end = 0;  // exclusive; the '\n' that ended it is not part of it
  float width = 0;
  float maxSize = 0;
};

struct Breaking {
  std::vector<Line> lines;
  float width = 0;
  float height = 0;
  // Set when a line was cut with neither a space nor a wide break on it. Fits counts that as a
  // failure, so shrinking is tried before a cut word is accepted.
  bool brokeWord = false;
};

// The pen advance of each character at size scale k, bold widened to match its dilate.
std::vector<float> Advances(GlyphSource& glyphs, const std::vector<StyledChar>& chars, float k,
                            float boldDilate) {
  std::vector<float> advances(chars.size(), 0);
  // A dilate of d field units grows each side by d * 2 * spread.
  float boldExtra = 4 * boldDilate * glyphs.spreadEm();
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].codepoint;
    float size = chars[i].size * k;
    if (c == '\n' || (c < 0x20 && c != '\t') || IsZeroWidth(c)) continue;
    if (c == '\t') {
      advances[i] = glyphs.Glyph(' ').advance * size * kTabSpaces;
      continue;
    }
    const GlyphInfo& g = glyphs.Glyph(c);
    advances[i] = g.advance * size;
    // With boldDilate 0.12 and a spread of 0.1 em the extra is 0.048 em, or 1.92 units at size 40.
    // Glyphs with no advance stay at zero, so they do not push the pen.
    if (chars[i].bold && g.advance > 0) advances[i] += boldExtra * size;
  }
  return advances;
}

// Trailing blanks are not counted, so a space left at a wrap neither widens the line nor shifts
// centred or right-aligned text.
float LineWidth(const std::vector<StyledChar>& chars, const std::vector<float>& advances, size_t begin,
                size_t end) {
  while (end > begin && IsBlank(chars[end - 1].codepoint)) --end;
  float width = 0;
  for (size_t i = begin; i < end; ++i) width += advances[i];
  return width;
}

// Greedy: a line takes characters until one would pass maxWidth, then i goes back to the best
// break and the rest is measured again on the next line. With maxWidth 50 and every advance 10,
// "abc defgh" overflows at 'e', goes back to 'd' and leaves a first line of width 30. A maxWidth
// of 0 turns wrapping off. Empty text gives no lines and no height.
Breaking BreakLines(const std::vector<StyledChar>& chars, const std::vector<float>& advances, float maxWidth,
                    float k, float baseSize, const FontMetrics& metrics, float lineSpacing) {
  Breaking out;
  size_t n = chars.size();
  if (n == 0) return out;
  size_t i = 0;
  auto finish = [&](size_t begin, size_t end) {
    Line line{begin, end, LineWidth(chars, advances, begin, end), 0};
    for (size_t j = begin; j < end; ++j) line.maxSize = std::max(line.maxSize, chars[j].size * k);
    if (line.maxSize == 0) {
      // An empty line is as tall as the text around it.
      size_t at = end < n ? end : (begin > 0 ? begin - 1 : n);
      line.maxSize = at < n ? chars[at].size * k : baseSize * k;
    }
    out.lines.push_back(line);
  };
  while (true) {
    size_t lineStart = i;
    size_t lastSpace = 0;
    size_t lastWide = 0;
    float x = 0;
    bool ended = false;
    for (; i < n; ++i) {
      char32_t c = chars[i].codepoint;
      if (c == '\n') {
        finish(lineStart, i);
        ++i;
        ended = true;
        break;
      }
      if (i > lineStart) {
        // Recorded before the overflow test, so the character that overflows can itself start the
        // next line.
        BreakKind kind = BreakBefore(chars[i - 1].codepoint, c);
        if (kind == BreakKind::Space) lastSpace = i;
        if (kind == BreakKind::Wide) lastWide = i;
      }
      // Blanks may hang past the edge, as LineWidth drops them at a line's end. The first
      // character of a line is accepted whatever its width, so a box narrower than one glyph still
      // moves i forward and the loop ends.
      if (maxWidth > 0 && !IsBlank(c) && i > lineStart && x + advances[i] > maxWidth + kFitEpsilon) {
        if (lastSpace > lineStart) {
          i = lastSpace;
        } else if (lastWide > lineStart) {
          i = lastWide;
        } else {
          out.brokeWord = true;
        }
        finish(lineStart, i);
        ended = true;
        break;
      }
      x += advances[i];
    }
    if (!ended) {
      finish(lineStart, n);
      break;
    }
    if (i >= n && chars.back().codepoint != '\n') break;
    if (i >= n) {
      finish(n, n);  // text ending in '\n' has an empty last line
      break;
    }
  }
  for (const Line& line : out.lines) {
    out.width = std::max(out.width, line.width);
    out.height += line.maxSize * metrics.lineHeight * lineSpacing;
  }
  return out;
}

bool Fits(const Breaking& b, Vec2 box) {
  if (b.brokeWord) return false;
  if (box.x > 0 && b.width > box.x + kFitEpsilon) return false;
  if (box.y > 0 && b.height > box.y + kFitEpsilon) return false;
  return true;
}

// A <color> tag wins over both the gradient and the plain colour; style.alpha multiplies whichever
// was chosen.
Color CornerColor(const StyledChar& ch, const TextStyle& style, int corner) {
  Color c = ch.hasColor ? ch.color : (style.gradient ? style.gradientCorners[corner] : style.color);
  return c.WithAlpha(c.a * style.alpha);
}

}  // namespace

Vec2 TextLayout::Measure(GlyphSource& glyphs, std::string_view text) const {
  auto chars = ParseRichText(text, size, richText);
  TextStyle style;
  auto advances = Advances(glyphs, chars, 1, style.boldDilate);
  float width = wrap ? box.x : 0;
  Breaking b = BreakLines(chars, advances, width, 1, size, glyphs.metrics(), lineSpacing);
  return {b.width, b.height};
}

TextMesh TextLayout::Build(GlyphSource& glyphs, std::string_view text, const TextStyle& style) const {
  TextMesh mesh;
  auto chars = ParseRichText(text, size, richText);
  FontMetrics metrics = glyphs.metrics();
  float wrapWidth = wrap ? box.x : 0;

  auto breakAt = [&](float k) {
    return BreakLines(chars, Advances(glyphs, chars, k, style.boldDilate), wrapWidth, k, size, metrics,
                      lineSpacing);
  };
  float k = 1;
  Breaking breaking = breakAt(1);
  mesh.fits = Fits(breaking, box);
  if (!mesh.fits && autoShrink && size > 0 && minSize < size) {
    // The largest scale that fits, by bisection; fixed steps keep it the same on every machine.
    float lo = std::max(minSize, 0.0f) / size, hi = 1;
    Breaking atLo = breakAt(lo);
    if (Fits(atLo, box)) {
      Breaking best = atLo;
      // lo is a scale known to fit, hi one that is too large, and best holds the lines made at lo.
      // With size 40 and minSize 28, lo starts at 0.7 and the first mid is 0.85, a size of 34.
      // Twelve halvings leave 1/4096 of the first interval.
      for (int step = 0; step < kShrinkSteps; ++step) {
        float mid = (lo + hi) * 0.5f;
        Breaking atMid = breakAt(mid);
        if (Fits(atMid, box)) {
          lo = mid;
          best = std::move(atMid);
        } else {
          hi = mid;
        }
      }
      breaking = std::move(best);
      mesh.fits = true;
    } else {
      breaking = std::move(atLo);
    }
    // The lines in breaking were made at this scale, so the advances and glyph sizes below must
    // use it too.
    k = lo;
  }
  auto advances = Advances(glyphs, chars, k, style.boldDilate);
  mesh.size = size * k;
  mesh.lineCount = static_cast<int>(breaking.lines.size());

  Vec2 boxMin = -pivot * box;
  // y points up, so top is the upper edge of the first line. In a box 120 high with 80 units of
  // text, Middle puts it 100 above boxMin.y and leaves 20 on each side.
  float top = vAlign == VAlign::Top      ? boxMin.y + box.y
              : vAlign == VAlign::Middle ? boxMin.y + (box.y + breaking.height) * 0.5f
                                         : boxMin.y + breaking.height;
  float lineTop = top;
  float minX = 0;
  for (size_t li = 0; li < breaking.lines.size(); ++li) {
    const Line& line = breaking.lines[li];
    float lineHeight = line.maxSize * metrics.lineHeight * lineSpacing;
    // The ascender-descender band sits in the middle of the line box.
    float band = line.maxSize * (metrics.ascender - metrics.descender);
    // One baseline serves the whole line, so mixed sizes stand on it together. With size 40, line
    // height 1.2, spacing 1, ascender 0.8 and descender -0.2, it lies 4 + 32 units below lineTop.
    float baseline = lineTop - (lineHeight - band) * 0.5f - line.maxSize * metrics.ascender;
    float x = hAlign == HAlign::Left     ? boxMin.x
              : hAlign == HAlign::Center ? boxMin.x + (box.x - line.width) * 0.5f
                                         : boxMin.x + box.x - line.width;
    minX = li == 0 ? x : std::min(minX, x);
    for (size_t i = line.begin; i < line.end; ++i) {
      const StyledChar& ch = chars[i];
      float advance = advances[i];
      if (ch.codepoint < 0x20 || IsBlank(ch.codepoint) || IsZeroWidth(ch.codepoint)) {
        x += advance;
        continue;
      }
      const GlyphInfo& g = glyphs.Glyph(ch.codepoint);
      if (g.visible) {
        float s = ch.size * k;
        // Bold glyphs grow both ways; centre them in their wider advance.
        float x0 = x + g.left * s + (advance - g.advance * s) * 0.5f;
        float x1 = x0 + g.width * s;
        float y1 = baseline + g.top * s;
        float y0 = y1 - g.height * s;
        Quad q;
        q.corners[0] = {{x0, y0}, {g.uvMin.x, g.uvMax.y}, CornerColor(ch, style, 0)};
        q.corners[1] = {{x1, y0}, {g.uvMax.x, g.uvMax.y}, CornerColor(ch, style, 1)};
        q.corners[2] = {{x1, y1}, {g.uvMax.x, g.uvMin.y}, CornerColor(ch, style, 2)};
        q.corners[3] = {{x0, y1}, {g.uvMin.x, g.uvMin.y}, CornerColor(ch, style, 3)};
        SdfStyle sdf = style.ToSdfStyle(ch.bold);
        // A run covers consecutive quads, so going back to an earlier style opens a new run. Face
        // colours live in the vertices and do not split one.
        if (mesh.runs.empty() || !(mesh.runs.back().style == sdf))
          mesh.runs.push_back({sdf, static_cast<uint32_t>(mesh.quads.size()), 0});
        mesh.quads.push_back(q);
        ++mesh.runs.back().quadCount;
      }
      x += advance;
    }
    lineTop -= lineHeight;
  }
  mesh.bounds = {breaking.lines.empty() ? boxMin.x : minX, top - breaking.height, breaking.width,
                 breaking.height};
  return mesh;
}

const TextMesh& TextMeshCache::Get(GlyphSource* glyphs, std::string_view text, const TextLayout& layout,
                                   const TextStyle& style) {
  // The glyph source is compared by address; null is a valid key and caches an empty mesh. The
  // returned reference is to _mesh, which the next rebuild overwrites.
  if (_built && _glyphs == glyphs && _text == text && _layout == layout && _style == style) return _mesh;
  _mesh = glyphs ? layout.Build(*glyphs, text, style) : TextMesh{};
  _built = true;
  _glyphs = glyphs;
  _text = text;
  _layout = layout;
  _style = style;
  return _mesh;
}

}  // namespace keg
