// Sprites and the atlases they live on.
//
// At start-up every baked PNG under <assets>/art is packed into a few square atlas pages of 2048
// and named by its path without the extension: "units/archer/body". A picture too large to share
// a page well (a backdrop) gets an image of its own instead.
// The characters' parts (units/, enemies/) are drawn on large canvases with wide clear margins:
// only their content goes on the pages, and it draws where it sat on its canvas.
// A folder may hold a pivots.json beside its pictures, { "body": [0.5, 0.1] }, giving a pivot as a
// fraction of the picture from its bottom left; the default is the centre.
// The baked pictures are at layout scale, so 192 pixels make one world unit.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/quad.h"

namespace keg {

struct Sprite {
  std::string name;
  const DynamicImage* page = nullptr;  // the atlas page that holds its pixels
  Rect uv;                             // on the page; v grows down the picture
  Vec2 pixelSize{0, 0};                // the whole picture, its clear margin included
  Vec2 pivot{0.5f, 0.5f};              // fraction of the size, from the bottom left
  float pixelsPerUnit = 192;
  // The part of the picture its page holds, in pixels from its top left; uv covers this part. It is
  // the whole picture unless the picture's clear margin was trimmed away when it was packed.
  Rect content{0, 0, 0, 0};
  // Every pixel of it is fully opaque; only large pictures are looked at (backdrops).
  bool opaque = false;

  Vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
  bool trimmed() const { return content.size() != pixelSize; }
  // Where the content sits in `whole`, a rectangle (y down) that the whole picture fills.
  Rect ContentIn(const Rect& whole) const {
    if (!trimmed()) return whole;
    Vec2 scale = whole.size() / pixelSize;
    return {whole.x + content.x * scale.x, whole.y + content.y * scale.y, content.width * scale.x,
            content.height * scale.y};
  }
};

// Pictures to pack: RGBA, straight alpha, rows from the top. A picture with a `file` and no
// pixels yet is read from the file when its turn comes to be placed.
struct SpriteImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Vec2 pivot{0.5f, 0.5f};
  std::string file;
  // Pack only the part inside the clear margin (fully transparent rows and columns at the edges).
  // Only for pictures drawn whole: a sliced or partly filled picture needs all its pixels.
  bool trim = false;
};

struct PackedRect {
  int page = -1;  // -1: larger than a page, not placed
  int x = 0;
  int y = 0;
};

// Places rectangles on as few square pages as it can, `padding` texels clear around each, in the
// order given for equal heights. Deterministic: the same sizes give the same places.
std::vector<PackedRect> PackRects(std::span<const glm::ivec2> sizes, int pageSize, int padding);

// What a sheet's pages keep of the pictures.
enum class SpritePixels {
  Keep,       // the pixels stay with the pages
  HandToGpu,  // the renderer takes them at the first upload (DynamicImage::handPixelsToGpu)
  None,       // sizes and places only, for a run that never draws
};

class SpriteSheet {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr int kLargestPicture = 4096;
  // Clear texels around each sprite, so that filtering and the smaller mip levels never pick up a
  // neighbour; outline glow reads up to this far outside a sprite as well.
  static constexpr int kPadding = 6;
  static constexpr float kPixelsPerUnit = 192;

  // Packs the pictures in name order. A picture larger than kLargestPicture is reported and left out.
  static std::unique_ptr<SpriteSheet> Build(std::vector<SpriteImage> images,
                                            float pixelsPerUnit = kPixelsPerUnit,
                                            SpritePixels pixels = SpritePixels::Keep);
  // Every PNG under `folder`, named by its relative path without ".png". Unreadable files are
  // reported with their path and left out.
  static std::unique_ptr<SpriteSheet> LoadFolder(const std::string& folder,
                                                 float pixelsPerUnit = kPixelsPerUnit,
                                                 SpritePixels pixels = SpritePixels::Keep);

  // nullptr when there is no such sprite, silently.
  const Sprite* Find(std::string_view name) const;
  // nullptr and an error naming it when there is no such sprite (once per name).
  const Sprite* Get(std::string_view name) const;
  // Names asked for with Get that did not exist, in the order first asked.
  const std::vector<std::string>& missing() const { return _missing; }

  size_t size() const { return _sprites.size(); }
  const std::vector<std::unique_ptr<Sprite>>& sprites() const { return _sprites; }
  // RGBA, straight alpha, linear filtering: the shared pages, the layers of one texture when
  // drawn, then the images of pictures that have one of their own (no layers).
  const std::vector<std::unique_ptr<DynamicImage>>& pages() const { return _pages; }

  // The sheet that SpriteRenderer::SetSprite(name) and FindSprite look in.
  static SpriteSheet* Current();
  static void SetCurrent(SpriteSheet* sheet);

 private:
  std::vector<std::unique_ptr<Sprite>> _sprites;  // sorted by name
  std::vector<std::unique_ptr<DynamicImage>> _pages;
  std::unique_ptr<ImageLayers> _pageLayers;  // every page, drawn as one texture
  mutable std::vector<std::string> _missing;
};

// Looks in the current sheet, reporting a missing sprite (or a missing sheet) by name.
const Sprite* FindSprite(std::string_view name);

}  // namespace keg
