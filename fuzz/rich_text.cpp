// Rich text as players' names and data carry it: any text parses and lays out, every code point
// comes out as one character (tags or not), and sizes stay finite and positive.
#include <cmath>

#include "engine/core/text.h"
#include "engine/render/text/rich_text.h"
#include "engine/render/text/text_layout.h"
#include "fuzz_input.h"

namespace {

using namespace keg;

// Latin half an em, everything else a whole one; a line is one em.
class EvenGlyphs final : public GlyphSource {
 public:
  const GlyphInfo& Glyph(char32_t c) override {
    _glyph.advance = c < 0x80 ? 0.5f : 1.0f;
    _glyph.top = 0.8f;
    _glyph.width = _glyph.advance;
    _glyph.height = 1;
    _glyph.visible = c != ' ';
    return _glyph;
  }
  FontMetrics metrics() const override { return {0.8f, -0.2f, 1.0f}; }

 private:
  GlyphInfo _glyph;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t shape = input.Byte();
  std::string_view text = input.Rest();

  std::vector<StyledChar> plain = ParseRichText(text, 40, /*rich=*/false);
  if (plain.size() != DecodeUtf8(text).size()) fuzz::Broken("plain text lost or gained characters");
  std::vector<StyledChar> rich = ParseRichText(text, 40);
  if (rich.size() > plain.size()) fuzz::Broken("tags added characters");
  for (const StyledChar& c : rich)
    if (!std::isfinite(c.size) || c.size <= 0) fuzz::Broken("a character with no size");

  static EvenGlyphs glyphs;
  TextLayout layout;
  layout.size = 40;
  layout.box = {(shape & 1) ? 300.0f : 0.0f, (shape & 2) ? 80.0f : 0.0f};
  layout.autoShrink = shape & 4;
  layout.wrap = shape & 8;
  layout.hAlign = static_cast<HAlign>((shape >> 4) % 3);
  TextMesh mesh = layout.Build(glyphs, text);
  if (mesh.quads.size() > rich.size()) fuzz::Broken("more quads than characters");
  if (!std::isfinite(mesh.bounds.width) || !std::isfinite(mesh.bounds.height))
    fuzz::Broken("a layout of no finite size");
  return 0;
}
