// Font: one font file, asked which code points it really draws and made to render distance fields.
// FontStack: fonts in fallback order; a code point is drawn by the first font that has it.
//
// "Has it" means an outline, not just an entry in the character map: some fonts map symbols such as
// ₩ or → to an empty placeholder glyph, which would silently draw nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace keg {

// Vertical metrics as fractions of the em (the font size). Descender is negative, below the baseline.
struct FontMetrics {
  float ascender = 0.8f;
  float descender = -0.2f;
  float lineHeight = 1.0f;
};

// A distance field of one glyph. 128 is the outline, more is inside; `spread` pixels each side.
// Left and top place the field's top-left corner relative to the pen on the baseline, in pixels.
struct GlyphField {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  float advance = 0;  // pixels
  std::vector<uint8_t> pixels;
};

class Font {
 public:
  // nullptr, with the reason in *error, when the file cannot be opened as a font.
  static std::unique_ptr<Font> Open(const std::string& path, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The family name, for reports ("BM JUA_OTF").
  const std::string& name() const { return _name; }
  const std::string& path() const { return _path; }
  FontMetrics metrics() const { return _metrics; }

  // True when the glyph has an outline, or the code point is a space that needs none.
  bool Draws(char32_t codepoint) const;
  // Renders from a coverage bitmap first: a field from a bitmap costs a seventh of one from the outline.
  GlyphField RenderField(char32_t codepoint, int pixelSize, int spread) const;
  // The font's own mark for a glyph it lacks (glyph 0), for when even U+FFFD is missing.
  GlyphField RenderMissingMark(int pixelSize, int spread) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  GlyphField RenderGlyphIndex(unsigned glyphIndex, int pixelSize, int spread) const;

  std::unique_ptr<Impl> _impl;
  std::string _name;
  std::string _path;
  FontMetrics _metrics;
  mutable std::map<char32_t, bool> _draws;
};

class FontStack {
 public:
  void Add(std::unique_ptr<Font> font) { _fonts.push_back(std::move(font)); }
  size_t size() const { return _fonts.size(); }
  bool empty() const { return _fonts.empty(); }
  const Font& font(size_t index) const { return *_fonts[index]; }
  // Metrics of the first font: they set line height and baseline for every line.
  FontMetrics metrics() const { return _fonts.empty() ? FontMetrics{} : _fonts[0]->metrics(); }

  // The index of the first font that draws the code point, or -1 when none does.
  int Pick(char32_t codepoint) const;
  // "BM JUA, NanumSquareRound, DejaVu Sans": for reports of what was searched.
  std::string Names() const;

 private:
  std::vector<std::unique_ptr<Font>> _fonts;
};

// White space that advances the pen but needs no outline.
bool IsBlank(char32_t codepoint);
// Marks that take no room at all: variation selectors, joiners, the zero-width space, CR.
bool IsZeroWidth(char32_t codepoint);
// "U+20A9 '₩'": how a code point is named in reports.
std::string DescribeCodepoint(char32_t codepoint);

}  // namespace keg
