// Shared by the text tests: a fixed-pitch glyph source whose quads say which character they draw,
// and the game's fonts.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_layout.h"

namespace keg::testing {

// Latin 0.5 em, Hangul 1 em, a space 0.25 em; line height 1 em. Each glyph's uvMin.x is its code point.
class FixedGlyphs final : public GlyphSource {
 public:
  const GlyphInfo& Glyph(char32_t c) override {
    auto& g = _glyphs[c];
    bool wide = c >= 0xAC00 && c <= 0xD7A3;
    g.advance = c == ' ' ? 0.25f : (wide ? 1.0f : 0.5f);
    g.left = 0;
    g.top = 0.8f;
    g.width = g.advance;
    g.height = 1;
    g.uvMin = {static_cast<float>(c), 0};
    g.uvMax = {static_cast<float>(c), 1};
    g.visible = c != ' ';
    return g;
  }
  FontMetrics metrics() const override { return {0.8f, -0.2f, 1.0f}; }

 private:
  std::map<char32_t, GlyphInfo> _glyphs;
};

inline char32_t DrawnChar(const Quad& q) {
  return static_cast<char32_t>(q.corners[3].uv.x);
}

// The drawn characters of each line, top first (spaces draw nothing, so they are absent).
inline std::vector<std::u32string> DrawnLines(const TextMesh& mesh) {
  std::vector<std::u32string> lines;
  float lastTop = 0;
  for (const Quad& q : mesh.quads) {
    float top = q.corners[3].position.y;
    if (lines.empty() || top != lastTop) lines.emplace_back();
    lastTop = top;
    lines.back().push_back(DrawnChar(q));
  }
  return lines;
}

// The staged copies when the tests run from the build, else the system's.
inline std::vector<std::string> GameFontPaths() {
  const char* assets = std::getenv("KEG_ASSETS");
  std::string dir = assets ? std::string(assets) + "/fonts/" : "";
  auto pick = [&](const char* file, const char* system) {
    return dir.empty() ? std::string(system) : dir + file;
  };
  return {pick("BMJUA_ttf.ttf", "/usr/share/fonts/truetype/woowa-bm/BMJUA_ttf.ttf"),
          pick("NanumSquareRoundB.ttf", "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf"),
          pick("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
          pick("NanumGothicBold.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf")};
}

inline std::shared_ptr<const FontStack> GameFonts() {
  static std::shared_ptr<const FontStack> fonts = [] {
    std::string error;
    auto paths = GameFontPaths();
    return OpenFontStack(paths, &error);
  }();
  return fonts;
}

// Small, so that tests do not clear megabytes.
inline GlyphAtlas::Settings SmallAtlas() {
  GlyphAtlas::Settings s;
  s.width = 512;
  s.height = 512;
  return s;
}

}  // namespace keg::testing
