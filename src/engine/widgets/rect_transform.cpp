/*
 * Works out a rectangle from anchors, pivot, size and position against the parent's rectangle, and
 * writes the result to the object's local position. Setters store values and set a dirty flag;
 * Resolve does the work when something is read, taking the parent first. Version numbers tell a
 * child that its parent changed, and comparing the local position with the one last written
 * reveals moves made through the transform. Changes of size are passed on to the layout rebuilder,
 * whose pending work runs at the start of Resolve. Conversions to world, layout and screen units
 * build on the resolved rectangle.
 */
#include "engine/widgets/rect_transform.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"

namespace keg {
namespace {

// The third coordinate is 1 so that the matrix's translation applies to the point.
Vec2 Apply(const Mat3& m, Vec2 p) {
  Vec3 r = m * Vec3(p, 1);
  return {r.x, r.y};
}

}  // namespace

Vec2 RectTransform::anchoredPosition() {
  Resolve();
  return _anchoredPosition;
}

// Resolve runs before the anchors change, so a move made through the transform is turned into
// anchoredPosition against the old anchors, not the new ones.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  Resolve();
  _anchorMin = min;
  _anchorMax = max;
  MarkDirty();
}

void RectTransform::SetPivot(Vec2 pivot) {
  if (pivot == _pivot) return;
  Resolve();
  _pivot = pivot;
  MarkDirty();
}

// Resolving first absorbs a pending move of the transform; left for later, it would be detected
// after this call and overwrite the position set here.
void RectTransform::SetAnchoredPosition(Vec2 position) {
  Resolve();
  if (position == _anchoredPosition) return;
  _anchoredPosition = position;
  MarkDirty();
  // A row or column places its children: one moved by hand goes back at the next layout.
  if (RectTransform* parent = parentRect(); parent && parent->object().GetComponent<LayoutGroup>())
    LayoutRebuilder::MarkDirty(*parent);
}

void RectTransform::SetSizeDelta(Vec2 size) {
  if (size == _sizeDelta) return;
  Resolve();
  _sizeDelta = size;
  MarkDirty();
  TellLayout();
}

// With anchors 0 to 1 in a parent 400 wide and a sizeDelta of -40, the rectangle is 360 wide and
// the stretch 400; asking for 300 stores a sizeDelta of -100.
void RectTransform::SetSize(Vec2 size) {
  Resolve();
  Vec2 stretch = _rect.size() - _sizeDelta;  // what the anchors alone give
  SetSizeDelta(size - stretch);
}

Vec2 RectTransform::offsetMin() {
  Resolve();
  return _anchoredPosition - _sizeDelta * _pivot;
}

Vec2 RectTransform::offsetMax() {
  Resolve();
  return _anchoredPosition + _sizeDelta * (Vec2(1) - _pivot);
}

// The inverse of offsetMin and offsetMax. Offsets 10 and -10 with a centred pivot give a sizeDelta
// of -20 and an anchoredPosition of 0, so a parent 400 wide leaves 380.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  Resolve();
  _sizeDelta = max - min;
  _anchoredPosition = min + _sizeDelta * _pivot;
  MarkDirty();
  TellLayout();
}

void RectTransform::Fill(float inset) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsets({inset, inset}, {-inset, -inset});
}

Rect RectTransform::rect() {
  Resolve();
  return _rect;
}

// Only the local position is added: the object's own rotation and scale are not reflected here.
Rect RectTransform::rectInParent() {
  Resolve();
  Vec2 at = Vec2(object().localPosition());
  return {at.x + _rect.x, at.y + _rect.y, _rect.width, _rect.height};
}

std::array<Vec2, 4> RectTransform::worldCorners() {
  Rect r = rect();
  const Mat3& m = object().worldMatrix();
  return {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}), Apply(m, {r.x + r.width, r.y + r.height}),
          Apply(m, {r.x + r.width, r.y})};
}

Vec2 RectTransform::LocalToWorld(Vec2 local) {
  Resolve();
  return Apply(object().worldMatrix(), local);
}

Vec2 RectTransform::WorldToLocal(Vec2 world) {
  Resolve();
  return Apply(glm::inverse(object().worldMatrix()), world);
}

Vec2 RectTransform::LocalToLayout(Vec2 local) {
  Vec2 world = LocalToWorld(local);
  Canvas* c = canvas();
  return c ? c->WorldToLayout(world) : Vec2(world.x, Canvas::screen().layoutHeight() - world.y);
}

Vec2 RectTransform::LayoutToLocal(Vec2 layout) {
  Canvas* c = canvas();
  Vec2 world = c ? c->LayoutToWorld(layout) : Vec2(layout.x, Canvas::screen().layoutHeight() - layout.y);
  return WorldToLocal(world);
}

// All four corners are converted because rotation, or the flip of y, can make any of them the
// extreme one.
Rect RectTransform::layoutRect() {
  auto corners = worldCorners();
  Canvas* c = canvas();
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 w : corners) {
    Vec2 p = c ? c->WorldToLayout(w) : Vec2(w.x, Canvas::screen().layoutHeight() - w.y);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) {
  return LayoutToLocal(Canvas::screen().ScreenToLayout(screen));
}

Vec2 RectTransform::LocalToScreen(Vec2 local) {
  return Canvas::screen().LayoutToScreen(LocalToLayout(local));
}

Canvas* RectTransform::canvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  SceneObject* parent = object().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Returns early when neither the flag, the local position, the parent's identity and version nor,
// for a driven rectangle, the screen has changed. The _resolving guard makes a nested call return
// at once, with the values held so far, instead of recursing.
void RectTransform::Resolve() {
  if (_resolving) return;
  LayoutRebuilder::RebuildPending();
  RectTransform* parent = parentRect();
  Rect parentRect;
  uint32_t parentVersion = 0;
  InstanceId parentId = 0;
  if (parent) {
    parent->Resolve();
    parentRect = parent->_rect;
    parentVersion = parent->_rectVersion;
    parentId = parent->id();
  }
  Vec3 local = object().localPosition();
  bool moved = _placed && Vec2(local) != _placedAt;
  bool screenChanged = _drivenBy && Canvas::screenVersion() != _screenSeen;
  if (!_dirty && !moved && !screenChanged && parentVersion == _parentVersionSeen && parentId == _parentSeen)
    return;
  _resolving = true;

  if (_drivenBy) _drivenBy->Fit(*this);
  // A rectangle with no parent rectangle (a camera canvas) is placed by its object's transform.
  if (!parent && !_drivenBy && !_placed) _anchoredPosition = Vec2(local);

  Vec2 parentMin = parent ? parentRect.min() : Vec2(0);
  Vec2 parentSize = parent ? parentRect.size() : Vec2(0);
  Vec2 span = _anchorMax - _anchorMin;
  Vec2 size = span * parentSize + _sizeDelta;
  // In a parent spanning -200 to 200, anchors 0 to 1 and pivot 0.25 put the reference at -100.
  // With anchoredPosition 10 and sizeDelta -40 the pivot lands at -90 and the width is 360, so the
  // rectangle covers -180 to 180 in the parent.
  Vec2 anchorRef = parentMin + parentSize * (_anchorMin + span * _pivot);
  // The transform was moved by hand (SetPosition, a re-parent that kept the world pose):
  // anchoredPosition follows from the current parent, so the rectangle stays where it was put.
  if (moved && !_drivenBy) _anchoredPosition = Vec2(local) - anchorRef;
  Vec2 place = anchorRef + _anchoredPosition;
  Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};

  bool resized = r.size() != _rect.size();
  // A pure move leaves the version alone: children are placed relative to this pivot, so their own
  // results still hold.
  if (r != _rect) {
    _rect = r;
    ++_rectVersion;
  }
  if (Vec2(local) != place) object().SetLocalPosition(Vec3(place, local.z));
  // Remembered so that the next call does not mistake this write for a move made by hand.
  _placedAt = place;
  _placed = true;
  _dirty = false;
  _parentVersionSeen = parentVersion;
  _parentSeen = parentId;
  _screenSeen = Canvas::screenVersion();
  _resolving = false;
  // Listeners are told last, once the new state is stored and the guard is cleared, so they can
  // read the rectangle or change it again.
  if (resized) {
    sizeChanged.Emit(size);
    // Its own children are laid out against the new size.
    if (object().GetComponent<LayoutGroup>()) LayoutRebuilder::MarkDirty(*this);
  }
}

// Children need no flag of their own; they notice a changed rectangle by its version when they
// resolve.
void RectTransform::MarkDirty() {
  _dirty = true;
}

void RectTransform::TellLayout() {
  if (RectTransform* parent = parentRect()) LayoutRebuilder::MarkDirty(*parent);
  if (object().GetComponent<ContentSizeFitter>()) LayoutRebuilder::MarkDirty(*this);
}

void RectTransform::OnEnable() {
  _dirty = true;
  TellLayout();
}

void RectTransform::OnDisable() {
  // A child that leaves the layout leaves it now, not on the next frame.
  TellLayout();
}

void RectTransform::OnParentChanged() {
  _dirty = true;
  TellLayout();
}

void RectTransform::OnChildrenChanged() {
  if (object().GetComponent<LayoutGroup>()) LayoutRebuilder::MarkDirty(*this);
}

// The source must be a RectTransform. Only the five layout settings are copied; the cached
// rectangle, the last placement and the driving canvas stay this object's own.
void RectTransform::CopyStateFrom(const Component& source) {
  auto& s = static_cast<const RectTransform&>(source);
  _anchorMin = s._anchorMin;
  _anchorMax = s._anchorMax;
  _pivot = s._pivot;
  _anchoredPosition = s._anchoredPosition;
  _sizeDelta = s._sizeDelta;
  _dirty = true;
}

}  // namespace keg
