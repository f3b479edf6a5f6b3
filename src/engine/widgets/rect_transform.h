// RectTransform: a rectangle laid out against its parent's rectangle, for everything on a canvas.
//
// Space is the object's local space, y up, in canvas units (layout units on an overlay canvas).
// The anchors are fractions of the parent's rectangle, (0, 0) its bottom left and (1, 1) its top
// right; the pivot is a fraction of this rectangle, the point that sits at anchoredPosition from
// the anchors' reference point and that rotation and scale turn about. Equal anchors give a fixed
// size (sizeDelta); apart, the rectangle stretches with the parent and sizeDelta is added to the
// stretch. Rotation and non-uniform scale are the object's own (SceneObject::SetLocalRotation,
// SetLocalScale); the RectTransform places the object's local position.
//
//   auto& rt = object->AddComponent<RectTransform>();
//   rt.SetAnchors({0.5f, 1}, {0.5f, 1});   // top centre of the parent
//   rt.SetPivot({0.5f, 1});
//   rt.SetAnchoredPosition({0, -24});      // 24 units below the parent's top edge
//   rt.SetSizeDelta({400, 120});
//
// The rectangle is worked out when it is read, so moving the object by its transform
// (SetPosition, SetParent keeping its world pose) moves anchoredPosition to match.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return _anchorMin; }
  Vec2 anchorMax() const { return _anchorMax; }
  Vec2 pivot() const { return _pivot; }
  Vec2 anchoredPosition();
  Vec2 sizeDelta() const { return _sizeDelta; }

  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 min) { SetAnchors(min, _anchorMax); }
  void SetAnchorMax(Vec2 max) { SetAnchors(_anchorMin, max); }
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
  void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
  void SetSizeDelta(Vec2 size);
  // The size along one axis whatever the anchors: sizeDelta is set so that the rectangle has it.
  void SetSize(Vec2 size);
  void SetWidth(float width) { SetSize({width, size().y}); }
  void SetHeight(float height) { SetSize({size().x, height}); }

  // Offsets of the rectangle's corners from its anchor corners (Unity-style offsetMin/offsetMax).
  Vec2 offsetMin();
  Vec2 offsetMax();
  void SetOffsets(Vec2 min, Vec2 max);
  // Stretches over the whole parent, inset by `inset` on every side.
  void Fill(float inset = 0);

  // The rectangle in local space, relative to the pivot: x, y is its bottom left.
  Rect rect();
  Vec2 size() { return rect().size(); }
  // The rectangle in the parent's local space (relative to the parent's pivot).
  Rect rectInParent();

  // World corners in the order bottom left, top left, top right, bottom right.
  std::array<Vec2, 4> worldCorners();
  // Local rect space to the canvas's world space and back.
  Vec2 LocalToWorld(Vec2 local);
  Vec2 WorldToLocal(Vec2 world);
  // Layout units (1080 wide, y down from the top left of the game's area).
  Vec2 LocalToLayout(Vec2 local);
  Vec2 LayoutToLocal(Vec2 layout);
  // The axis-aligned layout rectangle that holds the rectangle as drawn.
  Rect layoutRect();
  // Screen pixels, through the canvas's screen camera (Canvas::screen()).
  Vec2 ScreenToLocal(Vec2 screen);
  Vec2 LocalToScreen(Vec2 local);
  bool ContainsLayoutPoint(Vec2 layout) { return rect().Contains(LayoutToLocal(layout)); }

  // The nearest canvas at or above this object; nullptr when it is on none.
  Canvas* canvas() const;
  // The parent's RectTransform, if it has one.
  RectTransform* parentRect() const;

  // Called with the new size each time the size really changes (never for a move).
  Signal<Vec2> sizeChanged;
  // Bumped whenever the rectangle's size or the object's place in its parent changes.
  uint32_t rectVersion() { return Resolve(), _rectVersion; }

  // Brings the rectangle and the object's local position up to date; reads do this themselves.
  void Resolve();

  void CopyStateFrom(const Component& source) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnChildrenChanged() override;
  void SettleTransform() override { Resolve(); }

 private:
  friend class Canvas;

  void MarkDirty();
  void TellLayout();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{0, 0};
  Vec2 _sizeDelta{100, 100};

  Rect _rect;
  Vec2 _placedAt{0, 0};  // the local position last written, to notice moves made by the transform
  bool _placed = false;
  bool _dirty = true;
  bool _resolving = false;
  uint32_t _rectVersion = 1;
  uint32_t _parentVersionSeen = 0;
  InstanceId _parentSeen = 0;
  uint32_t _screenSeen = 0;
  // Set by an overlay Canvas on its own rectangle: the screen decides its size and place.
  Canvas* _drivenBy = nullptr;
};

}  // namespace keg
