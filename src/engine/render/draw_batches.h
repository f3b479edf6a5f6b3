// Which items of a sorted DrawList go into which draw call.
//
// In list order, every change of image, material, style or clip would start a new call, and a
// screen of buttons alternates pictures (the sprite pages) and text (the glyph atlas) all the way
// down. The pages are one texture (ImageLayers), and quads in plain colours draw in any call. An
// item may also join an earlier call of its kind when nothing drawn since that call overlaps it:
// where two items cover no pixel in common, the order they are drawn in cannot change the picture.
// The overlap test takes each item's bounds (its quads, cut by its clip), strictly, so items that
// only touch along an edge share no pixel. Items that are wholly transparent are left out, and so
// is whatever lies beneath an opaque picture that covers the whole view (a backdrop), which draws
// in a call of its own, without blending.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace keg {

struct DrawBatch {
  uint32_t firstItem = 0;  // into DrawBatches::order()
  uint32_t itemCount = 0;
  uint32_t quadCount = 0;
  const DynamicImage* image = nullptr;  // what to bind: an image of the call's texture
  // False for the opaque picture that covers the whole view: it replaces what is beneath, which
  // spares the renderer reading and mixing every pixel it covers. Such a call draws it alone.
  bool blend = true;
};

class DrawBatches {
 public:
  // How many of the latest calls an item may look back through for one it can join.
  static constexpr int kLookBack = 24;

  // Plans the calls of a list that is already sorted; the views are what the screen shows of the
  // world (world units) and of the UI (layout units).
  void Plan(const DrawList& list, const Rect& worldView, const Rect& layoutView);

  const std::vector<DrawBatch>& batches() const { return _batches; }
  // Indexes of the list's items in the order they are drawn, call after call.
  const std::vector<uint32_t>& order() const { return _order; }
  // The first item of a call: what its material, style and clip are.
  const DrawItem& Lead(const DrawList& list, const DrawBatch& batch) const {
    return list.items()[_order[batch.firstItem]];
  }

 private:
  struct Open {
    uint32_t lead = 0;              // item index
    const void* texture = nullptr;  // see TextureOf; nullptr while no item needs one
    const DynamicImage* image = nullptr;
    Rect bounds;  // of all its items
    std::vector<uint32_t> items;
    std::vector<Rect> itemBounds;
    bool cover = false;  // the opaque picture over the whole view, drawn alone without blending
  };
  bool Overlaps(const Open& batch, const Rect& bounds) const;

  std::vector<Open> _open;
  size_t _openCount = 0;
  std::vector<DrawBatch> _batches;
  std::vector<uint32_t> _order;
};

}  // namespace keg
