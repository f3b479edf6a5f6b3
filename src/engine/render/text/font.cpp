/*
 * Wraps FreeType so that one face can say which code points leave something to draw and can turn a
 * glyph into an 8-bit distance field. Both public render calls meet in RenderGlyphIndex, which
 * loads into the face's single glyph slot and copies the result out before the next load can
 * overwrite it. FontStack asks its fonts in order through Draws, whose answers are cached. The
 * const methods still change the face, the spread setting and that cache, so calls on one Font
 * must not overlap between threads.
 */
#include "engine/render/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <fmt/format.h>

#include <cstring>

#include "engine/core/text.h"

namespace keg {
namespace {

// Fields come from a coverage bitmap: the bitmap renderer spreads it into distances ("bsdf").
void SetSpread(FT_Library library, int spread) {
  // FreeType reads the property through a pointer, so the value must sit in a variable of its own
  // integer type.
  FT_Int value = spread;
  FT_Property_Set(library, "bsdf", "spread", &value);
}

GlyphField CopyField(FT_GlyphSlot slot, float advance) {
  GlyphField field;
  field.width = static_cast<int>(slot->bitmap.width);
  field.height = static_cast<int>(slot->bitmap.rows);
  field.left = slot->bitmap_left;
  field.top = slot->bitmap_top;
  field.advance = advance;
  field.pixels.resize(static_cast<size_t>(field.width) * field.height);
  for (int y = 0; y < field.height; ++y) {
    // Pitch is the distance in bytes between rows and can exceed the width, so rows are copied one
    // at a time into a buffer without gaps.
    const uint8_t* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
    std::memcpy(field.pixels.data() + static_cast<size_t>(y) * field.width, row, field.width);
  }
  return field;
}

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Matches no real spread, so the first render sets the property.
  int spread = -1;
  ~Impl() {
    // The face goes first: closing the library frees its faces too, and the pointer would then
    // dangle.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

bool IsBlank(char32_t c) {
  // Line feeds and other controls are the layout's business, not a glyph's.
  return c == '\t' || (c >= 0x20 && IsWhiteSpace(c));
}

bool IsZeroWidth(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 ||
         c == 0xFEFF || c == '\r' || (c >= 0xE0100 && c <= 0xE01EF);
}

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& path, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    if (error) *error = "the font library did not start";
    return nullptr;
  }
  if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
    if (error) *error = "cannot open font " + path;
    return nullptr;
  }
  // Taken before the move below empties impl; the face itself stays where it is.
  FT_Face face = impl->face;
  std::unique_ptr<Font> font(new Font(std::move(impl)));
  font->_path = path;
  font->_name = face->family_name ? face->family_name : path;
  // A face that is not scalable can have no em size; the default metrics then stay. With 1000
  // units to the em, an ascender of 800 becomes 0.8.
  float em = static_cast<float>(face->units_per_EM);
  if (em > 0) {
    font->_metrics.ascender = face->ascender / em;
    font->_metrics.descender = face->descender / em;
    font->_metrics.lineHeight = face->height / em;
  }
  return font;
}

bool Font::Draws(char32_t codepoint) const {
  auto known = _draws.find(codepoint);
  if (known != _draws.end()) return known->second;
  FT_Face face = _impl->face;
  unsigned index = FT_Get_Char_Index(face, codepoint);
  bool draws = false;
  if (index != 0) {
    // Even a space must have an entry in the character map, but it is accepted before the outline
    // test, which it would fail.
    if (IsBlank(codepoint)) {
      draws = true;
    } else if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
      draws = face->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face->glyph->outline.n_contours > 0
                                                             : face->glyph->bitmap.rows > 0;
    }
  }
  _draws.emplace(codepoint, draws);
  return draws;
}

// A code point the font does not map gives index 0 and so renders the missing mark; ask Draws
// first to tell the two apart.
GlyphField Font::RenderField(char32_t codepoint, int pixelSize, int spread) const {
  return RenderGlyphIndex(FT_Get_Char_Index(_impl->face, codepoint), pixelSize, spread);
}

GlyphField Font::RenderMissingMark(int pixelSize, int spread) const {
  return RenderGlyphIndex(0, pixelSize, spread);
}

GlyphField Font::RenderGlyphIndex(unsigned glyphIndex, int pixelSize, int spread) const {
  FT_Face face = _impl->face;
  if (_impl->spread != spread) {
    SetSpread(_impl->library, spread);
    _impl->spread = spread;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return {};
  // The slot is reused by each load. Its linear advance is 16.16 fixed point, so 1703936 means 26
  // pixels.
  FT_GlyphSlot slot = face->glyph;
  // The unhinted advance: the field is drawn at many sizes, so rounded pixels would add up.
  float advance = slot->linearHoriAdvance / 65536.0f;
  // This first pass turns the outline into coverage, which makes the second pass use the bitmap
  // renderer that SetSpread configured. A space has no rows and returns here with only its
  // advance.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.rows == 0) {
    GlyphField blank;
    blank.advance = advance;
    return blank;
  }
  // The field grows by the spread on each side: 20 by 30 pixels of coverage with a spread of 8
  // becomes 36 by 46.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return {};
  return CopyField(slot, advance);
}

std::string DescribeCodepoint(char32_t codepoint) {
  auto number = static_cast<uint32_t>(codepoint);
  // Control characters are named by number alone, since printing one could break up the report.
  if (codepoint < 0x20) return fmt::format("U+{:04X}", number);
  return fmt::format("U+{:04X} '{}'", number, EncodeUtf8(std::u32string_view(&codepoint, 1)));
}

int FontStack::Pick(char32_t codepoint) const {
  for (size_t i = 0; i < _fonts.size(); ++i)
    if (_fonts[i]->Draws(codepoint)) return static_cast<int>(i);
  return -1;
}

std::string FontStack::Names() const {
  std::string names;
  for (const auto& font : _fonts) {
    if (!names.empty()) names += ", ";
    names += font->name();
  }
  return names.empty() ? "no fonts" : names;
}

}  // namespace keg
