// The meeting point of the renderer and what it draws: textured quads with a colour, and images
// whose pixels live on the CPU and change at run time (the glyph atlas, generated line textures).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace keg {

struct QuadVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Corners in order: bottom left, bottom right, top right, top left.
struct Quad {
  QuadVertex corners[4];
};

// How a distance-field quad is shaded. Distances are in the field's own units (0.5 is the edge).
struct SdfStyle {
  float softness = 0.06f;
  float dilate = 0;
  float outlineWidth = 0;
  Color outlineColor = Color::Hex(0x2b1a12);
  float outlineSoftness = 0;
  Color underlayColor = Color::Clear();
  Vec2 underlayOffset{0, 0};
  float underlaySoftness = 0.2f;
  bool operator==(const SdfStyle&) const = default;
};

struct DynamicImage;

// Images of one size and kind that the renderer keeps as the layers of one texture, so that quads
// on any of them can share a draw call (the sprite sheet's pages). Each image names the set and its
// place in it; the set must outlive its images' use.
struct ImageLayers {
  std::vector<const DynamicImage*> images;
};

// Pixels kept on the CPU; the renderer uploads them again whenever `version` changes. An image
// that changes a few rows at a time (a glyph atlas) says which with ChangeRows, and the renderer
// then sends only those rows of it.
struct DynamicImage {
  // Rows [top, bottom) that `version` changed.
  struct RowChange {
    uint32_t version = 0;
    int top = 0;
    int bottom = 0;
  };
  // How many of the latest changes the image remembers; a renderer further behind sends it whole.
  static constexpr size_t kRememberedChanges = 64;

  int width = 0;
  int height = 0;
  int channels = 1;  // 1: a distance field or mask, 4: RGBA
  bool filterLinear = true;
  bool repeat = false;
  std::vector<uint8_t> pixels;
  uint32_t version = 0;
  // For an image that never changes: the renderer takes the pixels once they are on the GPU, so
  // that they are not held twice. Changing such an image later means setting its pixels again.
  bool handPixelsToGpu = false;
  // The set this image is a layer of, if any.
  const ImageLayers* layers = nullptr;
  int layer = 0;
  // The latest changes made through ChangeRows, oldest first.
  std::vector<RowChange> rowChanges;

  // A new version whose only change is rows [top, bottom).
  void ChangeRows(int top, int bottom) {
    ++version;
    if (rowChanges.size() == kRememberedChanges) rowChanges.erase(rowChanges.begin());
    rowChanges.push_back({version, top, bottom});
  }
};

}  // namespace keg
