// The base of every component that draws.
#pragma once

#include "engine/render/sorting.h"
#include "engine/scene/component.h"

namespace keg {

class Camera;
class DrawList;

// The renderer visits every active, enabled Renderable of the world once a frame, in hierarchy
// order, and calls Submit; the draw list sorts what they add.
class Renderable : public Component {
 public:
  int sortingLayer = SortingLayers::Default();
  int sortingOrder = 0;

  SortKey sortKey() const { return MakeSortKey(*this, sortingLayer, sortingOrder); }
  virtual void Submit(DrawList& list, const Camera& camera) = 0;
};

}  // namespace keg
