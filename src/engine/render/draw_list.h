// What one frame draws, before it is sorted and batched.
//
// Two passes. The world pass takes quads in world units, sorted by SortKey (then by submission for
// equal keys). The UI pass comes after it: quads in layout units (1080 wide, y down), in canvas
// order, then in submission order, each with an optional clip rectangle and a group alpha.
// Items with the same image, material, style and clip may share a draw call (draw_batches.h).
//
// Images are RGBA with straight alpha, or one channel: a coverage mask for the plain materials, a
// distance field for the SDF ones. An SdfStyle's underlayOffset is in texels of the field, x right
// and y down the image; its other distances are in field units (see quad.h). The renderer uploads an image on
// first use and again when its version changes; it must stay alive while it is in the list.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/nine_slice.h"
#include "engine/render/quad.h"
#include "engine/render/sorting.h"

namespace keg {

struct Sprite;

// Per-sprite shading beyond the tint. Either part makes the sprite a draw call of its own.
struct SpriteEffect {
  // Outline glow: a rim of glowColor * glowBrightness, glowWidth sprite pixels wide, around where
  // the sprite's alpha passes glowThreshold; drawn only outside the shape when glowOutside is set.
  Color glowColor = Color::Hex(0xffd84a);
  float glowBrightness = 1;
  float glowWidth = 0;
  float glowThreshold = 0.5f;
  bool glowOutside = true;
  // Hit flash: the sprite's colour moves towards flashColor by flashAmount, keeping its alpha.
  Color flashColor = Color::White();
  float flashAmount = 0;

  bool active() const { return glowWidth > 0 || flashAmount > 0; }
  bool operator==(const SpriteEffect&) const = default;
};

enum class Material : uint8_t { Plain, Sdf, Effect };
enum class Pass : uint8_t { World, Ui };

// A group of UI quads: which canvas they belong to, what clips them and how opaque the group is.
struct UiState {
  int canvasOrder = 0;
  std::optional<Rect> clip;  // layout units
  float alpha = 1;
};

struct DrawItem {
  Pass pass = Pass::World;
  Material material = Material::Plain;
  const DynamicImage* image = nullptr;
  int style = -1;  // into sdfStyles() or effects(), by material
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
  SortKey key;
  int canvasOrder = 0;
  std::optional<Rect> clip;
  uint32_t sequence = 0;
  bool opaque = false;  // its image is opaque wherever its quads sample it
};

// An effect as drawn: the sprite's uv rectangle bounds what the glow may sample.
struct EffectStyle {
  SpriteEffect effect;
  Rect uv;
  glm::ivec2 pageSize{1, 1};
  bool operator==(const EffectStyle&) const = default;
};

class DrawList {
 public:
  void Clear();

  // World pass. A null image draws the quads in their vertex colours.
  void AddQuads(const DynamicImage* image, std::span<const Quad> quads, const SortKey& key);
  void AddSdfQuads(const DynamicImage& field, const SdfStyle& style, std::span<const Quad> quads,
                   const SortKey& key);
  // A sprite placed by a world matrix; flips mirror it about its pivot.
  void AddSprite(const Sprite& sprite, const Mat3& world, Color tint, bool flipX, bool flipY,
                 const SortKey& key, const SpriteEffect& effect = {});

  // UI pass, in layout units.
  // `opaque`: the image is opaque wherever the quads sample it (see DrawBatches).
  void AddUiQuads(const DynamicImage* image, std::span<const Quad> quads, const UiState& state,
                  bool opaque = false);
  void AddUiSdfQuads(const DynamicImage& field, const SdfStyle& style, std::span<const Quad> quads,
                     const UiState& state);
  // A sprite stretched over a layout rectangle.
  void AddUiSprite(const Sprite& sprite, const Rect& layout, Color tint, const UiState& state);
  // The same, nine-sliced: the borders keep `scale` layout units a picture pixel.
  void AddUiSlicedSprite(const Sprite& sprite, const Rect& layout, const SliceBorder& border, float scale,
                         Color tint, const UiState& state);

  // World items by key, then UI items by canvas; submission order breaks ties in both.
  void Sort();

  const std::vector<DrawItem>& items() const { return _items; }
  const std::vector<Quad>& quads() const { return _quads; }
  const std::vector<SdfStyle>& sdfStyles() const { return _sdfStyles; }
  const std::vector<EffectStyle>& effects() const { return _effects; }
  // True when b can be drawn in the same call as a, their images aside (see TextureOf).
  bool Batches(const DrawItem& a, const DrawItem& b) const;

 private:
  DrawItem& Push(Pass pass, Material material, const DynamicImage* image, std::span<const Quad> quads);
  int StyleIndex(const SdfStyle& style);

  std::vector<DrawItem> _items;
  std::vector<Quad> _quads;
  std::vector<SdfStyle> _sdfStyles;
  std::vector<EffectStyle> _effects;
};

// What a call must have bound to draw the item: its image's set of layers, or the image itself.
// nullptr for a plain quad in its vertex colours (the white image), which draws in any call.
const void* TextureOf(const DrawItem& item);
// The layer the item's quads sample; -1 for a plain quad in its vertex colours.
int LayerOf(const DrawItem& item);

// Generated images every renderer may use: one white texel, and a soft round dot for particles.
const DynamicImage& WhiteImage();
const DynamicImage& SoftDotImage();

// The corners of a w x h rectangle whose pivot (a fraction from the bottom left) sits at the origin.
Quad PivotQuad(Vec2 size, Vec2 pivot, const Rect& uv, Color color);
// A sprite's quad in world units, mirrored about its pivot by the flips, grown by growPixels of the
// picture on every side (uv included).
Quad PlaceSprite(const Sprite& sprite, const Mat3& world, Color tint, bool flipX, bool flipY,
                 float growPixels = 0);
Rect QuadBounds(const Quad& quad);
// The bounds of the whole picture, its clear margin included, placed by `world` about its pivot.
Rect CanvasBounds(const Sprite& sprite, const Mat3& world);

}  // namespace keg
