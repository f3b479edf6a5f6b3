/*
 * Collects a frame's quads as draw items and puts the items in drawing order. The Add methods
 * append to one shared quad array and record an item that points into it by index; SDF styles and
 * effects lie in tables of their own, which an item's style indexes. Sort moves only the items, so
 * those indexes stay valid until Clear. World quads have y up and UI quads y down, and both keep
 * the same corner order. TextureOf and Batches tell which items may share a call.
 */
#include "engine/render/draw_list.h"

#include "engine/render/sprite_sheet.h"

namespace keg {
namespace {

constexpr int kSoftDotSize = 64;

Vec2 Apply(const Mat3& m, Vec2 p) {
  // The third component of 1 lets the matrix's translation take effect.
  Vec3 r = m * Vec3(p, 1);
  return {r.x, r.y};
}

DynamicImage MakeWhite() {
  DynamicImage image;
  image.width = image.height = 1;
  image.channels = 4;
  image.pixels = {255, 255, 255, 255};
  image.version = 1;
  return image;
}

// Coverage falls off smoothly from the centre, so that scaled particles stay round and soft.
DynamicImage MakeSoftDot() {
  DynamicImage image;
  image.width = image.height = kSoftDotSize;
  image.channels = 1;
  image.pixels.resize(size_t(kSoftDotSize) * kSoftDotSize);
  for (int y = 0; y < kSoftDotSize; ++y)
    for (int x = 0; x < kSoftDotSize; ++x) {
      // Taken at pixel centres, so that the dot is symmetric: x 0 and 63 give -0.984 and 0.984.
      float dx = (x + 0.5f) / kSoftDotSize * 2 - 1;
      float dy = (y + 0.5f) / kSoftDotSize * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // Full up to 0.65 of the radius, then down to 0 at the rim; the corners lie beyond 1 and
      // clamp to 0. The line below smooths the ramp so that it has no visible kink at either end.
      float a = Clamp01((1 - d) / 0.35f);
      image.pixels[y * kSoftDotSize + x] = uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
    }
  image.version = 1;
  return image;
}

}  // namespace

const DynamicImage& WhiteImage() {
  // One object for the whole program: TextureOf recognises plain colour by this address, so a copy
  // would count as a texture of its own.
  static const DynamicImage image = MakeWhite();
  return image;
}

const DynamicImage& SoftDotImage() {
  static const DynamicImage image = MakeSoftDot();
  return image;
}

const void* TextureOf(const DrawItem& item) {
  // Null means that the item can draw with whatever texture is bound. Only the plain material
  // qualifies.
  if (item.material == Material::Plain && item.image == &WhiteImage()) return nullptr;
  // Images in the same layers return the same pointer, which is what lets different pages share a
  // call.
  return item.image->layers ? static_cast<const void*>(item.image->layers) : item.image;
}

int LayerOf(const DrawItem& item) {
  if (!TextureOf(item)) return -1;
  // An image outside any layers is a texture by itself and counts as layer 0; -1 above marks an
  // item that needs none.
  return item.image->layers ? item.image->layer : 0;
}

Quad PivotQuad(Vec2 size, Vec2 pivot, const Rect& uv, Color color) {
  // The pivot is a fraction from the bottom left and becomes the origin: size 2 by 4 with pivot
  // (0.5, 0) spans x -1 to 1 and y 0 to 4.
  float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  float u0 = uv.x, u1 = uv.x + uv.width;
  float v0 = uv.y, v1 = uv.y + uv.height;  // v0 is the top of the picture
  return {{{{x0, y0}, {u0, v1}, color},
           {{x1, y0}, {u1, v1}, color},
           {{x1, y1}, {u1, v0}, color},
           {{x0, y1}, {u0, v0}, color}}};
}

void DrawList::Clear() {
  _items.clear();
  _quads.clear();
  _sdfStyles.clear();
  _effects.clear();
}

DrawItem& DrawList::Push(Pass pass, Material material, const DynamicImage* image,
                         std::span<const Quad> quads) {
  // The reference returned holds only until the next Push, which may move the items, so callers
  // fill in the remaining fields at once.
  DrawItem& item = _items.emplace_back();
  item.pass = pass;
  item.material = material;
  item.image = image ? image : &WhiteImage();
  // Must be read before the quads are appended below.
  item.firstQuad = uint32_t(_quads.size());
  item.quadCount = uint32_t(quads.size());
  item.sequence = uint32_t(_items.size() - 1);
  _quads.insert(_quads.end(), quads.begin(), quads.end());
  return item;
}

int DrawList::StyleIndex(const SdfStyle& style) {
  // Texts of a frame share a handful of styles; the last one is by far the likeliest.
  for (size_t i = _sdfStyles.size(); i-- > 0;)
    if (_sdfStyles[i] == style) return int(i);
  _sdfStyles.push_back(style);
  return int(_sdfStyles.size() - 1);
}

void DrawList::AddQuads(const DynamicImage* image, std::span<const Quad> quads, const SortKey& key) {
  if (quads.empty()) return;
  Push(Pass::World, Material::Plain, image, quads).key = key;
}

void DrawList::AddSdfQuads(const DynamicImage& field, const SdfStyle& style, std::span<const Quad> quads,
                           const SortKey& key) {
  if (quads.empty()) return;
  int index = StyleIndex(style);
  DrawItem& item = Push(Pass::World, Material::Sdf, &field, quads);
  item.key = key;
  item.style = index;
}

Quad PlaceSprite(const Sprite& sprite, const Mat3& world, Color tint, bool flipX, bool flipY,
                 float growPixels) {
  // The quad covers the part the page holds, where it sat on the whole picture.
  const Rect& content = sprite.content;
  // Content is measured from the top, the pivot from the bottom. In a picture 100 high, content at
  // y 10 with height 60 starts 30 above the bottom, so a pivot of 0.5 becomes (50 - 30) / 60, a
  // third of the content.
  Vec2 fromBottomLeft = {content.x, sprite.pixelSize.y - content.y - content.height};
  Vec2 pivot = (sprite.pivot * sprite.pixelSize - fromBottomLeft) / glm::max(content.size(), Vec2(1));
  Vec2 size = content.size() / sprite.pixelsPerUnit;
  Rect uv = sprite.uv;
  if (growPixels > 0) {
    Vec2 grow = Vec2(growPixels) / sprite.pixelsPerUnit;
    Vec2 grownSize = size + 2.0f * grow;
    // Keeps the pivot on the same point of the picture. Size 2 with pivot 0.25 and a growth of 0.5
    // gives 1 / 3, which is 1 from the new edge and still 0.5 from the old one.
    pivot = (pivot * size + grow) / grownSize;
    // The uv grows by as many picture pixels as the quad, so the picture itself keeps its scale.
    Vec2 uvGrow = uv.size() / glm::max(content.size(), Vec2(1)) * growPixels;
    uv = {uv.x - uvGrow.x, uv.y - uvGrow.y, uv.width + 2 * uvGrow.x, uv.height + 2 * uvGrow.y};
    size = grownSize;
  }
  Quad quad = PivotQuad(size, pivot, uv, tint);
  for (QuadVertex& v : quad.corners) {
    // The pivot is the origin here, so a flip before the world transform mirrors the sprite in
    // place.
    Vec2 local = {flipX ? -v.position.x : v.position.x, flipY ? -v.position.y : v.position.y};
    v.position = Apply(world, local);
  }
  return quad;
}

Rect CanvasBounds(const Sprite& sprite, const Mat3& world) {
  // Uses the size and pivot of the whole picture, where PlaceSprite covers only its content; the
  // uv and colour play no part in the bounds.
  Quad quad = PivotQuad(sprite.worldSize(), sprite.pivot, sprite.uv, {});
  for (QuadVertex& v : quad.corners) v.position = Apply(world, v.position);
  return QuadBounds(quad);
}

Rect QuadBounds(const Quad& quad) {
  Vec2 lo = quad.corners[0].position, hi = lo;
  for (const QuadVertex& v : quad.corners) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void DrawList::AddSprite(const Sprite& sprite, const Mat3& world, Color tint, bool flipX, bool flipY,
                         const SortKey& key, const SpriteEffect& effect) {
  // The glow reaches outside the picture: the quad and its uv grow by the glow's width.
  Quad quad = PlaceSprite(sprite, world, tint, flipX, flipY, effect.glowWidth);
  // A flip mirrors the corners and so turns the winding; nothing is culled by winding.
  DrawItem& item =
      Push(Pass::World, effect.active() ? Material::Effect : Material::Plain, sprite.page, {&quad, 1});
  item.key = key;
  // An effect gives up opacity, so such a sprite never counts as covering what lies beneath it.
  item.opaque = sprite.opaque && !effect.active();
  if (effect.active()) {
    glm::ivec2 page = sprite.page ? glm::ivec2(sprite.page->width, sprite.page->height) : glm::ivec2(1, 1);
    _effects.push_back({effect, sprite.uv, page});
    item.style = int(_effects.size() - 1);
  }
}

void DrawList::AddUiQuads(const DynamicImage* image, std::span<const Quad> quads, const UiState& state,
                          bool opaque) {
  if (quads.empty() || state.alpha <= 0) return;
  DrawItem& item = Push(Pass::Ui, Material::Plain, image, quads);
  item.opaque = opaque;
  item.canvasOrder = state.canvasOrder;
  item.clip = state.clip;
  // Fades the copies in _quads; the caller's quads keep their alpha.
  if (state.alpha < 1)
    for (uint32_t i = item.firstQuad; i < item.firstQuad + item.quadCount; ++i)
      for (QuadVertex& v : _quads[i].corners) v.color.a *= state.alpha;
}

void DrawList::AddUiSdfQuads(const DynamicImage& field, const SdfStyle& style, std::span<const Quad> quads,
                             const UiState& state) {
  // Must reject at least what AddUiQuads rejects. If that added nothing, back() below would be an
  // earlier item, which would then be turned into text, or the list would be empty.
  if (quads.empty() || state.alpha <= 0) return;
  int index = StyleIndex(style);
  AddUiQuads(&field, quads, state);
  DrawItem& item = _items.back();
  item.material = Material::Sdf;
  item.style = index;
}

void DrawList::AddUiSprite(const Sprite& sprite, const Rect& whole, Color tint, const UiState& state) {
  const Rect& uv = sprite.uv;
  // `whole` is where the full picture goes; the quad covers only the part of it that the page
  // holds.
  const Rect layout = sprite.ContentIn(whole);
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  float x0 = layout.x, x1 = layout.x + layout.width, top = layout.y, bottom = layout.y + layout.height;
  Quad quad{{{{x0, bottom}, {u0, v1}, tint},
             {{x1, bottom}, {u1, v1}, tint},
             {{x1, top}, {u1, v0}, tint},
             {{x0, top}, {u0, v0}, tint}}};
  AddUiQuads(sprite.page, {&quad, 1}, state, sprite.opaque);
}

void DrawList::AddUiSlicedSprite(const Sprite& sprite, const Rect& layout, const SliceBorder& border,
                                 float scale, Color tint, const UiState& state) {
  std::vector<Quad> quads;
  AppendNineSlice(quads, sprite, {0, 0, layout.width, layout.height}, border, scale, tint);
  // Sliced in y up, placed in layout's y down.
  for (Quad& q : quads)
    for (QuadVertex& v : q.corners)
      v.position = {layout.x + v.position.x, layout.y + layout.height - v.position.y};
  AddUiQuads(sprite.page, quads, state);
}

void DrawList::Sort() {
  // Stable, so items with equal keys or canvas orders keep the order they were added in and the
  // later one draws on top.
  std::stable_sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.pass == Pass::World) return a.key < b.key;
    return a.canvasOrder < b.canvasOrder;
  });
}

bool DrawList::Batches(const DrawItem& a, const DrawItem& b) const {
  // The image is not compared here; DrawBatches checks textures separately.
  if (a.pass != b.pass || a.material != b.material || a.clip != b.clip) return false;
  switch (a.material) {
    case Material::Plain:
      return true;
    case Material::Sdf:
      return _sdfStyles[a.style] == _sdfStyles[b.style];
    case Material::Effect:
      // Compared by value, since AddSprite adds an entry for each sprite with an effect and equal
      // effects have different indexes.
      return _effects[a.style] == _effects[b.style];
  }
  return false;
}

}  // namespace keg
