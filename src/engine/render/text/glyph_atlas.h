// GlyphAtlas: distance-field glyphs packed into one 1-channel DynamicImage, made on demand.
//
// The game's own text is baked at build time (see SaveBaked / LoadBaked and the fontbake tool), since
// a field costs a few milliseconds a glyph; whatever else turns up (a typed nickname) is rendered
// from the fonts when first asked for. A code point that no font in the stack draws is reported once
// by name, with LogError, and drawn as the replacement mark. Zero-width marks (U+FE0F, joiners)
// take no room and are never reported.
//
// Metrics are in em units (fractions of the font size), so layout scales them by its size.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/quad.h"
#include "engine/render/text/font.h"

namespace keg {

struct GlyphInfo {
  float advance = 0;
  // The quad relative to the pen on the baseline, y up: left edge, top edge, size.
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  Vec2 uvMin{0, 0};  // uv of the top-left texel corner
  Vec2 uvMax{0, 0};
  bool visible = false;  // false for spaces and zero-width marks: no quad
};

// What layout needs from glyphs; the atlas is one, tests use a fixed-pitch fake.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Never fails: a missing code point answers with the replacement mark.
  virtual const GlyphInfo& Glyph(char32_t codepoint) = 0;
  virtual FontMetrics metrics() const = 0;
  // The field's spread as a fraction of the em, so that bold can widen the advance to match dilate.
  virtual float spreadEm() const { return 0; }
};

class GlyphAtlas final : public GlyphSource {
 public:
  struct Settings {
    int width = 2048;
    int height = 2048;
    int pixelSize = 48;  // the em of the fields, in texels
    int spread = 8;      // texels of distance on each side of the outline
    int padding = 1;     // empty texels between fields, against bleeding when filtered
  };

  // `fonts` renders what is not baked; nullptr makes every unknown code point missing.
  explicit GlyphAtlas(std::shared_ptr<const FontStack> fonts, Settings settings);
  explicit GlyphAtlas(std::shared_ptr<const FontStack> fonts) : GlyphAtlas(std::move(fonts), Settings{}) {}
  ~GlyphAtlas() override;

  const GlyphInfo& Glyph(char32_t codepoint) override;
  FontMetrics metrics() const override { return _metrics; }
  float spreadEm() const override {
    return static_cast<float>(_settings.spread) / static_cast<float>(_settings.pixelSize);
  }

  // Renders every code point not yet in the atlas (the build-time bake calls this).
  void Prepare(std::u32string_view codepoints);
  bool Contains(char32_t codepoint) const { return _glyphs.contains(codepoint); }
  // Whether text shows the code point as itself rather than as the replacement mark: it is baked,
  // a font of the stack draws it, or it takes no room. Adds nothing to the atlas.
  bool Draws(char32_t codepoint) const;
  size_t glyphCount() const { return _glyphs.size(); }
  // Fields rendered since construction or load: the run-time cost of text the bake did not see.
  int renderedCount() const { return _rendered; }
  // Code points no font draws, in order of first use.
  const std::vector<char32_t>& missing() const { return _missing; }
  const Settings& settings() const { return _settings; }
  const FontStack* fonts() const { return _fonts.get(); }

  // The pixels the renderer uploads; `version` changes whenever a glyph is added.
  const DynamicImage& image() const { return _image; }

  // The baked file: settings, metrics, the font files in fallback order, glyphs and pixels.
  bool SaveBaked(const std::string& path, std::span<const std::string> fontFiles) const;
  struct Baked {
    std::unique_ptr<GlyphAtlas> atlas;
    std::vector<std::string> fontFiles;  // as given to SaveBaked
  };
  // Reads a baked file. `openFonts` gets the recorded font files and returns the stack that renders
  // code points the bake did not see (or nullptr). On failure, atlas is null and *error says why.
  static Baked LoadBaked(
      const std::string& path,
      const std::function<std::shared_ptr<const FontStack>(const std::vector<std::string>& fontFiles)>&
          openFonts,
      std::string* error);

 private:
  struct Packer;
  GlyphInfo& Add(char32_t codepoint);
  GlyphInfo MakeGlyph(const GlyphField& field);
  const GlyphInfo& Replacement();
  void ResetPacker(int top);

  std::shared_ptr<const FontStack> _fonts;
  Settings _settings;
  FontMetrics _metrics;
  DynamicImage _image;
  std::map<char32_t, GlyphInfo> _glyphs;
  std::vector<char32_t> _missing;
  std::unique_ptr<Packer> _packer;
  int _packTop = 0;   // rows above this belong to a baked load; new fields go below
  int _usedRows = 0;  // one past the lowest row any field uses
  int _rendered = 0;
  bool _reportedFull = false;
  GlyphInfo _zeroWidth;
};

// The baked atlas's file name inside the fonts folder, next to the fonts it was baked from.
constexpr const char* kBakedGlyphsFile = "glyphs.bin";

// Opens the fonts in fallback order. One that fails is left out and named in *error.
std::shared_ptr<const FontStack> OpenFontStack(std::span<const std::string> paths, std::string* error);
// The start-up path: `dir`/glyphs.bin, with the fonts it names opened from `dir` for typed text.
std::unique_ptr<GlyphAtlas> LoadGlyphAtlas(const std::string& dir, std::string* error);

// The atlas that text components draw with, set once at start-up.
GlyphAtlas* MainGlyphAtlas();
void SetMainGlyphAtlas(GlyphAtlas* atlas);

}  // namespace keg
