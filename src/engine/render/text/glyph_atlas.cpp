/*
 * Keeps distance-field glyphs in one image and a map from code point to em-based metrics and uv.
 * Glyph answers from the map or calls Add, which picks a font, renders a field and has MakeGlyph
 * pack it, or stores a copy of the replacement mark. SaveBaked writes this state to a file, and
 * LoadBaked rebuilds an atlas from it with the packer restarted below the stored rows.
 * LoadGlyphAtlas joins that to the fonts named in the file.
 */
#include "engine/render/text/glyph_atlas.h"

#include <stb/stb_rect_pack.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace keg {
namespace {

constexpr char kBakedMagic[8] = {'K', 'E', 'G', 'G', 'L', 'Y', 'P', 'H'};
// Compared for equality on load, so raise it whenever the order or type of a written field
// changes.
constexpr uint32_t kBakedVersion = 1;
// Stands for "the first font's own missing mark" when no font draws U+FFFD either.
constexpr char32_t kMissingMarkKey = 0xFFFFFFFF;

GlyphAtlas* gMainAtlas = nullptr;

// Writes values as raw bytes in the machine's own byte order. Callers name the type at each Put,
// which fixes the size in the file.
class Writer {
 public:
  explicit Writer(std::ofstream& out) : _out(out) {}
  template <class T>
  void Put(T value) {
    _out.write(reinterpret_cast<const char*>(&value), sizeof(T));
  }
  void PutString(const std::string& s) {
    Put<uint32_t>(static_cast<uint32_t>(s.size()));
    _out.write(s.data(), static_cast<std::streamsize>(s.size()));
  }

 private:
  std::ofstream& _out;
};

// Mirrors Writer. A stream error sticks and later reads give zeros, so LoadBaked can read a run of
// fields and check ok() once.
class Reader {
 public:
  explicit Reader(std::ifstream& in) : _in(in) {}
  template <class T>
  T Get() {
    T value{};
    _in.read(reinterpret_cast<char*>(&value), sizeof(T));
    return value;
  }
  std::string GetString() {
    auto size = Get<uint32_t>();
    // Stops a corrupt length from causing a huge allocation; setting failbit makes the next ok()
    // report it.
    if (size > 4096) {
      _in.setstate(std::ios::failbit);
      return {};
    }
    std::string s(size, '\0');
    _in.read(s.data(), size);
    return s;
  }
  bool ok() const { return static_cast<bool>(_in); }

 private:
  std::ifstream& _in;
};

}  // namespace

// The context holds pointers into nodes and into itself, so neither may be copied or resized after
// stbrp_init_target.
struct GlyphAtlas::Packer {
  stbrp_context context;
  std::vector<stbrp_node> nodes;
};

GlyphAtlas* MainGlyphAtlas() {
  return gMainAtlas;
}
void SetMainGlyphAtlas(GlyphAtlas* atlas) {
  gMainAtlas = atlas;
}

GlyphAtlas::GlyphAtlas(std::shared_ptr<const FontStack> fonts, Settings settings)
    : _fonts(std::move(fonts)), _settings(settings) {
  if (_fonts && !_fonts->empty()) _metrics = _fonts->metrics();
  _image.width = settings.width;
  _image.height = settings.height;
  _image.channels = 1;
  _image.pixels.assign(static_cast<size_t>(settings.width) * settings.height, 0);
  ResetPacker(0);
}

GlyphAtlas::~GlyphAtlas() {
  // Keeps MainGlyphAtlas from returning a destroyed atlas.
  if (gMainAtlas == this) gMainAtlas = nullptr;
}

// The packer sees only the rows from `top` down and counts from 0 there; MakeGlyph adds _packTop
// back. With a height of 2048 and a top of 600 it has 1448 rows. One node per column lets it place
// at single-texel precision.
void GlyphAtlas::ResetPacker(int top) {
  _packTop = top;
  _packer = std::make_unique<Packer>();
  _packer->nodes.resize(static_cast<size_t>(_settings.width));
  int rows = std::max(0, _settings.height - top);
  stbrp_init_target(&_packer->context, _settings.width, rows, _packer->nodes.data(),
                    static_cast<int>(_packer->nodes.size()));
}

// The reference stays good while other glyphs are added, because map entries do not move.
const GlyphInfo& GlyphAtlas::Glyph(char32_t codepoint) {
  if (IsZeroWidth(codepoint)) return _zeroWidth;
  auto found = _glyphs.find(codepoint);
  if (found != _glyphs.end()) return found->second;
  return Add(codepoint);
}

bool GlyphAtlas::Draws(char32_t codepoint) const {
  if (IsZeroWidth(codepoint)) return true;
  // An entry may be only a copy of the replacement mark, so being in the map is not enough: the
  // code point must also be absent from _missing.
  if (_glyphs.contains(codepoint))
    return std::find(_missing.begin(), _missing.end(), codepoint) == _missing.end();
  return _fonts && _fonts->Pick(codepoint) >= 0;
}

void GlyphAtlas::Prepare(std::u32string_view codepoints) {
  for (char32_t c : codepoints) Glyph(c);
}

GlyphInfo& GlyphAtlas::Add(char32_t codepoint) {
  int fontIndex = _fonts ? _fonts->Pick(codepoint) : -1;
  if (fontIndex < 0) {
    _missing.push_back(codepoint);
    LogError("text: no font draws " + DescribeCodepoint(codepoint) + " (searched " +
             (_fonts ? _fonts->Names() : std::string("no fonts")) + "); drawn as the replacement mark");
    // Storing the copy makes later lookups succeed, so the report is not repeated. The right side
    // is evaluated first, so when U+FFFD itself is missing, Replacement does not find an empty
    // entry for it.
    return _glyphs[codepoint] = Replacement();
  }
  GlyphField field = _fonts->font(static_cast<size_t>(fontIndex))
                         .RenderField(codepoint, _settings.pixelSize, _settings.spread);
  ++_rendered;
  GlyphInfo info = MakeGlyph(field);
  return _glyphs[codepoint] = info;
}

// Tries U+FFFD from the map, then from the fonts, then glyph 0 of the first font, kept under a key
// outside Unicode. Add is called only once Pick has succeeded, so the two methods cannot call each
// other endlessly. With no fonts the mark is invisible and has no advance.
const GlyphInfo& GlyphAtlas::Replacement() {
  auto found = _glyphs.find(kReplacementChar);
  if (found != _glyphs.end()) return found->second;
  if (_fonts && _fonts->Pick(kReplacementChar) >= 0) return Add(kReplacementChar);
  auto mark = _glyphs.find(kMissingMarkKey);
  if (mark != _glyphs.end()) return mark->second;
  GlyphInfo info;
  if (_fonts && !_fonts->empty())
    info = MakeGlyph(_fonts->font(0).RenderMissingMark(_settings.pixelSize, _settings.spread));
  return _glyphs[kMissingMarkKey] = info;
}

GlyphInfo GlyphAtlas::MakeGlyph(const GlyphField& field) {
  float em = static_cast<float>(_settings.pixelSize);
  GlyphInfo info;
  info.advance = field.advance / em;
  // A space needs no room in the image, only its advance.
  if (field.width == 0 || field.height == 0) return info;

  int pad = _settings.padding;
  // The padding is packed with the field: 36 by 46 texels with a padding of 1 asks for 38 by 48.
  stbrp_rect rect{};
  rect.w = field.width + pad * 2;
  rect.h = field.height + pad * 2;
  stbrp_pack_rects(&_packer->context, &rect, 1);
  // The glyph keeps its advance but is not visible, so text holds its spacing. Add stores that
  // result, and the glyph is not tried again.
  if (!rect.was_packed) {
    if (!_reportedFull) {
      LogError("text: the glyph atlas is full at " + std::to_string(_glyphs.size()) + " glyphs; enlarge it");
      _reportedFull = true;
    }
    return info;
  }
  int x0 = rect.x + pad;
  int y0 = rect.y + pad + _packTop;
  for (int y = 0; y < field.height; ++y)
    std::memcpy(&_image.pixels[static_cast<size_t>(y0 + y) * _image.width + x0],
                &field.pixels[static_cast<size_t>(y) * field.width], static_cast<size_t>(field.width));
  // SaveBaked writes rows up to here and a load restarts the packer here, so the lower padding has
  // to be included.
  _usedRows = std::max(_usedRows, y0 + field.height + pad);
  ++_image.version;

  info.left = field.left / em;
  info.top = field.top / em;
  info.width = field.width / em;
  info.height = field.height / em;
  // The uv covers the field without its padding: in an image 2048 wide, a field at x 1 and 36 wide
  // runs from 1/2048 to 37/2048.
  info.uvMin = {static_cast<float>(x0) / _image.width, static_cast<float>(y0) / _image.height};
  info.uvMax = {static_cast<float>(x0 + field.width) / _image.width,
                static_cast<float>(y0 + field.height) / _image.height};
  info.visible = true;
  return info;
}

// LoadBaked reads the fields in exactly this order with the same types; change both together.
bool GlyphAtlas::SaveBaked(const std::string& path, std::span<const std::string> fontFiles) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  Writer w(out);
  out.write(kBakedMagic, sizeof(kBakedMagic));
  w.Put<uint32_t>(kBakedVersion);
  w.Put<int32_t>(_settings.width);
  w.Put<int32_t>(_settings.height);
  w.Put<int32_t>(_settings.pixelSize);
  w.Put<int32_t>(_settings.spread);
  w.Put<int32_t>(_settings.padding);
  w.Put<float>(_metrics.ascender);
  w.Put<float>(_metrics.descender);
  w.Put<float>(_metrics.lineHeight);
  w.Put<uint32_t>(static_cast<uint32_t>(fontFiles.size()));
  for (const auto& file : fontFiles) w.PutString(file);
  // Missing code points are not saved: the run that meets them again reports them again.
  uint32_t count = 0;
  // The count comes before the glyphs, so this pass must use the same test as the loop below. The
  // mark made from glyph 0 is not in _missing and is therefore saved.
  for (const auto& [cp, info] : _glyphs)
    if (std::find(_missing.begin(), _missing.end(), cp) == _missing.end()) ++count;
  w.Put<uint32_t>(count);
  for (const auto& [cp, info] : _glyphs) {
    if (std::find(_missing.begin(), _missing.end(), cp) != _missing.end()) continue;
    w.Put<uint32_t>(static_cast<uint32_t>(cp));
    w.Put<float>(info.advance);
    w.Put<float>(info.left);
    w.Put<float>(info.top);
    w.Put<float>(info.width);
    w.Put<float>(info.height);
    w.Put<float>(info.uvMin.x);
    w.Put<float>(info.uvMin.y);
    w.Put<float>(info.uvMax.x);
    w.Put<float>(info.uvMax.y);
    w.Put<uint8_t>(info.visible ? 1 : 0);
  }
  // Only the rows in use: the rest of the image is zero.
  w.Put<int32_t>(_usedRows);
  // With 600 rows used in an image 2048 wide, this writes 1228800 bytes.
  out.write(reinterpret_cast<const char*>(_image.pixels.data()),
            static_cast<std::streamsize>(static_cast<size_t>(_usedRows) * _image.width));
  return static_cast<bool>(out);
}

GlyphAtlas::Baked GlyphAtlas::LoadBaked(
    const std::string& path,
    const std::function<std::shared_ptr<const FontStack>(const std::vector<std::string>&)>& openFonts,
    std::string* error) {
  // Returns a fresh Baked, so a half-read atlas or font list never reaches the caller.
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return Baked{};
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open");
  char magic[sizeof(kBakedMagic)] = {};
  in.read(magic, sizeof(magic));
  Reader r(in);
  if (!in || std::memcmp(magic, kBakedMagic, sizeof(magic)) != 0) return fail("not a baked glyph atlas");
  if (r.Get<uint32_t>() != kBakedVersion) return fail("baked by another version; rebuild it");
  Settings settings;
  settings.width = r.Get<int32_t>();
  settings.height = r.Get<int32_t>();
  settings.pixelSize = r.Get<int32_t>();
  settings.spread = r.Get<int32_t>();
  settings.padding = r.Get<int32_t>();
  FontMetrics metrics;
  metrics.ascender = r.Get<float>();
  metrics.descender = r.Get<float>();
  metrics.lineHeight = r.Get<float>();
  // The em size must be positive because glyph metrics are divided by it. The size limit is
  // checked before the constructor allocates the pixels, at most 64 MiB.
  if (!r.ok() || settings.width <= 0 || settings.height <= 0 || settings.width > 8192 ||
      settings.height > 8192 || settings.pixelSize <= 0)
    return fail("bad header");
  Baked baked;
  auto fontCount = r.Get<uint32_t>();
  if (fontCount > 64) return fail("bad font list");
  for (uint32_t i = 0; i < fontCount; ++i) baked.fontFiles.push_back(r.GetString());
  std::shared_ptr<const FontStack> fonts = openFonts ? openFonts(baked.fontFiles) : nullptr;

  auto atlas = std::make_unique<GlyphAtlas>(std::move(fonts), settings);
  // Replaces what the constructor took from the stack, so lines keep their baked height even if
  // the first font did not open.
  atlas->_metrics = metrics;
  auto glyphCount = r.Get<uint32_t>();
  if (!r.ok() || glyphCount > 1u << 20) return fail("bad glyph count");
  for (uint32_t i = 0; i < glyphCount; ++i) {
    auto cp = static_cast<char32_t>(r.Get<uint32_t>());
    GlyphInfo info;
    info.advance = r.Get<float>();
    info.left = r.Get<float>();
    info.top = r.Get<float>();
    info.width = r.Get<float>();
    info.height = r.Get<float>();
    info.uvMin.x = r.Get<float>();
    info.uvMin.y = r.Get<float>();
    info.uvMax.x = r.Get<float>();
    info.uvMax.y = r.Get<float>();
    info.visible = r.Get<uint8_t>() != 0;
    atlas->_glyphs[cp] = info;
  }
  auto usedRows = r.Get<int32_t>();
  if (!r.ok() || usedRows < 0 || usedRows > settings.height) return fail("bad pixel rows");
  // The constructor has already sized and zeroed the image, so the rows past usedRows stay empty.
  in.read(reinterpret_cast<char*>(atlas->_image.pixels.data()),
          static_cast<std::streamsize>(static_cast<size_t>(usedRows) * settings.width));
  if (!in) return fail("truncated pixels");
  atlas->_usedRows = usedRows;
  // The packer's state is not saved: fields made from now on go below the baked rows.
  atlas->ResetPacker(usedRows);
  // Marks the image as changed, since the pixels were read in without MakeGlyph.
  ++atlas->_image.version;
  baked.atlas = std::move(atlas);
  return baked;
}

// The result is never null but may be empty. The fonts that do open keep their relative order,
// which decides the fallback.
std::shared_ptr<const FontStack> OpenFontStack(std::span<const std::string> paths, std::string* error) {
  auto stack = std::make_shared<FontStack>();
  for (const auto& path : paths) {
    std::string why;
    auto font = Font::Open(path, &why);
    if (!font) {
      if (error) *error += (error->empty() ? "" : "; ") + why;
      continue;
    }
    stack->Add(std::move(font));
  }
  return stack;
}

std::unique_ptr<GlyphAtlas> LoadGlyphAtlas(const std::string& dir, std::string* error) {
  std::string fontErrors;
  auto baked = GlyphAtlas::LoadBaked(
      dir + "/" + kBakedGlyphsFile,
      [&](const std::vector<std::string>& files) {
        // The file's font names are taken relative to `dir`, so the folder can be moved as a
        // whole.
        std::vector<std::string> paths;
        paths.reserve(files.size());
        for (const auto& file : files) paths.push_back((std::filesystem::path(dir) / file).string());
        return OpenFontStack(paths, &fontErrors);
      },
      error);
  // Font failures are collected apart from *error, which tells only of the baked file, so a
  // missing font does not fail the load.
  if (baked.atlas && !fontErrors.empty()) {
    // The baked glyphs still draw; only text the bake did not see would be missing.
    LogError("text: " + fontErrors);
  }
  // A member of a local is not moved on return by itself, and a unique_ptr cannot be copied.
  return std::move(baked.atlas);
}

}  // namespace keg
