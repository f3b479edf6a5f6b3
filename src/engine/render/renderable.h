// The base of every component that draws, and the colour interface that animation drives.
#pragma once

#include "engine/core/math.h"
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

// What a keyframe clip sets on anything with a colour. The animated tint multiplies the colour
// that the game set, so that a fade and a team colour do not overwrite each other.
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual void SetAnimatedTint(Color tint) = 0;
  virtual Color animatedTint() const = 0;
  void SetAnimatedAlpha(float alpha) { SetAnimatedTint(animatedTint().WithAlpha(alpha)); }
};

}  // namespace keg
