#include "engine/render/draw_batches.h"

#include <algorithm>

namespace keg {
namespace {

Rect Union(const Rect& a, const Rect& b) {
  Vec2 lo = glm::min(a.min(), b.min()), hi = glm::max(a.max(), b.max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Cut(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
  return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

Rect ItemBounds(const DrawList& list, const DrawItem& item) {
  const auto& quads = list.quads();
  Rect bounds = QuadBounds(quads[item.firstQuad]);
  for (uint32_t q = item.firstQuad + 1; q < item.firstQuad + item.quadCount; ++q)
    bounds = Union(bounds, QuadBounds(quads[q]));
  return item.clip ? Cut(bounds, *item.clip) : bounds;
}

// A fully transparent quad adds nothing under premultiplied blending, in every material: a clear
// image that only catches taps, a faded-out panel.
bool Invisible(const DrawList& list, const DrawItem& item) {
  const auto& quads = list.quads();
  for (uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q)
    for (const QuadVertex& v : quads[q].corners)
      if (v.color.a > 0) return false;
  return true;
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// Every quad of an opaque item at full alpha: its colour can replace what is beneath.
bool Solid(const DrawList& list, const DrawItem& item) {
  const auto& quads = list.quads();
  for (uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q)
    for (const QuadVertex& v : quads[q].corners)
      if (v.color.a < 1) return false;
  return item.opaque;
}

// An opaque, unfaded quad, upright, over all of `view`: nothing drawn before it shows.
bool Covers(const DrawList& list, const DrawItem& item, const Rect& view) {
  if (!item.opaque || (item.clip && !Contains(*item.clip, view))) return false;
  const auto& quads = list.quads();
  for (uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
    const QuadVertex* c = quads[q].corners;
    bool upright = (c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x &&
                    c[0].position.y == c[1].position.y && c[2].position.y == c[3].position.y) ||
                   (c[0].position.y == c[3].position.y && c[1].position.y == c[2].position.y &&
                    c[0].position.x == c[1].position.x && c[2].position.x == c[3].position.x);
    bool solid = std::all_of(c, c + 4, [](const QuadVertex& v) { return v.color.a >= 1; });
    if (upright && solid && Contains(QuadBounds(quads[q]), view)) return true;
  }
  return false;
}

}  // namespace

bool DrawBatches::Overlaps(const Open& batch, const Rect& bounds) const {
  if (!batch.bounds.Overlaps(bounds)) return false;
  return std::ranges::any_of(batch.itemBounds, [&](const Rect& r) { return r.Overlaps(bounds); });
}

void DrawBatches::Plan(const DrawList& list, const Rect& worldView, const Rect& layoutView) {
  const auto& items = list.items();
  _openCount = 0;
  uint32_t from = uint32_t(items.size());
  while (from > 0 &&
         !Covers(list, items[from - 1], items[from - 1].pass == Pass::World ? worldView : layoutView))
    --from;
  const bool covered = from > 0;
  if (covered) --from;  // the cover itself is drawn
  for (uint32_t i = from; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (Invisible(list, item)) continue;
    Rect bounds = ItemBounds(list, item);
    // Back through the latest calls, past those that share no pixel with this item, to one it
    // can join. The passes draw in different units and in turn: a call of the other pass ends it.
    Open* join = nullptr;
    size_t stop = _openCount > size_t(kLookBack) ? _openCount - kLookBack : 0;
    for (size_t b = _openCount; b-- > stop;) {
      Open& open = _open[b];
      const DrawItem& lead = items[open.lead];
      if (lead.pass != item.pass || open.cover) break;
      const void* texture = TextureOf(item);
      if (list.Batches(lead, item) && (!texture || !open.texture || texture == open.texture)) {
        join = &open;
        break;
      }
      if (Overlaps(open, bounds)) break;
    }
    if (!join) {
      if (_openCount == _open.size()) _open.emplace_back();
      join = &_open[_openCount++];
      join->lead = i;
      join->texture = nullptr;
      join->image = item.image;
      join->bounds = bounds;
      join->items.clear();
      join->itemBounds.clear();
      join->cover = covered && i == from && Solid(list, item);
    }
    if (!join->texture && TextureOf(item)) {
      join->texture = TextureOf(item);
      join->image = item.image;
    }
    join->bounds = Union(join->bounds, bounds);
    join->items.push_back(i);
    join->itemBounds.push_back(bounds);
  }

  _batches.clear();
  _order.clear();
  for (size_t b = 0; b < _openCount; ++b) {
    const Open& open = _open[b];
    DrawBatch& batch = _batches.emplace_back();
    batch.firstItem = uint32_t(_order.size());
    batch.itemCount = uint32_t(open.items.size());
    batch.image = open.image;
    batch.blend = !open.cover;
    for (uint32_t i : open.items) batch.quadCount += items[i].quadCount;
    _order.insert(_order.end(), open.items.begin(), open.items.end());
  }
}

}  // namespace keg
