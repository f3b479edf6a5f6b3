/*
 * Places a rectangle in its parent by rewriting its anchors, pivot, size and anchored position,
 * and makes the plain objects such rectangles sit on. A Widget borrows two pointers and holds
 * nothing else, so copies act on the same object and must not outlive it. The order of a chain
 * matters: At works the current size and pivot into the position it writes, and OnField and
 * InMiddle convert a position already set.
 */
#include "scenes/kit/widget.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace keg::kit {
namespace {

const Vec2 kTopLeft{0, 1};

}  // namespace

// Throws for an object with no RectTransform, so the other methods use _rect unchecked. The
// conversion is implicit, which lets the makers below return a plain SceneObject& as a Widget.
Widget::Widget(SceneObject& object) : _object(&object), _rect(object.GetComponent<RectTransform>()) {
  if (!_rect) throw std::logic_error("'" + object.path() + "' is not a widget: it has no RectTransform");
}

Widget& Widget::Size(Vec2 size) {
  _rect->SetSize(size);
  return *this;
}

Widget& Widget::Width(float width) {
  _rect->SetWidth(width);
  return *this;
}

Widget& Widget::Height(float height) {
  _rect->SetHeight(height);
  return *this;
}

// The size is read before the anchors move, since a stretched rectangle's size depends on them;
// with both anchors on one point the size delta is the whole size. The position is the pivot's, y
// up: a 200 by 100 widget with pivot (0.5, 1) put at (300, 400) gets (300, -350), its top edge.
Widget& Widget::At(float x, float y) {
  Vec2 size = _rect->size();
  _rect->SetAnchors(kTopLeft, kTopLeft);
  _rect->SetSizeDelta(size);
  Vec2 pivot = _rect->pivot();
  _rect->SetAnchoredPosition({x + (pivot.x - 0.5f) * size.x, -y + (pivot.y - 0.5f) * size.y});
  return *this;
}

Widget& Widget::Nudge(Vec2 by) {
  _rect->SetAnchoredPosition(_rect->anchoredPosition() + Vec2(by.x, -by.y));
  return *this;
}

// After At(x, 200) with a centred pivot, anchor y 1 and position y -200 become anchor y 0 and
// position y kLayoutHeight - 200. A second call adds 0 and changes nothing.
Widget& Widget::OnField() {
  Vec2 min = _rect->anchorMin(), max = _rect->anchorMax();
  if (min.y != max.y) return *this;  // stretched up and down: it follows both edges already
  Vec2 at = _rect->anchoredPosition();
  _rect->SetAnchors({min.x, 0}, {max.x, 0});
  _rect->SetAnchoredPosition({at.x, at.y + min.y * Camera::kLayoutHeight});
  return *this;
}

Widget& Widget::InMiddle() {
  Vec2 min = _rect->anchorMin(), max = _rect->anchorMax();
  if (min.y != max.y) return *this;  // stretched up and down: it follows both edges already
  Vec2 at = _rect->anchoredPosition();
  _rect->SetAnchors({min.x, 0.5f}, {max.x, 0.5f});
  _rect->SetAnchoredPosition({at.x, at.y + (min.y - 0.5f) * Camera::kLayoutHeight});
  return *this;
}

Widget& Widget::Anchor(Vec2 min, Vec2 max) {
  _rect->SetAnchors(min, max);
  return *this;
}

Widget& Widget::Pivot(Vec2 pivot) {
  _rect->SetPivot(pivot);
  return *this;
}

Widget& Widget::Fill(float inset) {
  _rect->Fill(inset);
  return *this;
}

// Offsets are the lower left corner from the first anchor and the upper right corner from the
// second. Dock(Edge::Top, 160, 20) gives y offsets -180 and -20: a strip 160 deep, 20 below the
// edge.
Widget& Widget::Dock(Edge edge, float thickness, float inset) {
  switch (edge) {
    case Edge::Top:
      _rect->SetAnchors({0, 1}, {1, 1});
      _rect->SetPivot({0.5f, 1});
      _rect->SetOffsets({inset, -inset - thickness}, {-inset, -inset});
      break;
    case Edge::Bottom:
      _rect->SetAnchors({0, 0}, {1, 0});
      _rect->SetPivot({0.5f, 0});
      _rect->SetOffsets({inset, inset}, {-inset, inset + thickness});
      break;
    case Edge::Left:
      _rect->SetAnchors({0, 0}, {0, 1});
      _rect->SetPivot({0, 0.5f});
      _rect->SetOffsets({inset, inset}, {inset + thickness, -inset});
      break;
    case Edge::Right:
      _rect->SetAnchors({1, 0}, {1, 1});
      _rect->SetPivot({1, 0.5f});
      _rect->SetOffsets({-inset - thickness, inset}, {-inset, -inset});
      break;
  }
  return *this;
}

Widget& Widget::Pin(Edge edge, float inset) {
  Vec2 size = _rect->size();
  Vec2 point = edge == Edge::Top      ? Vec2(0.5f, 1)
               : edge == Edge::Bottom ? Vec2(0.5f, 0)
               : edge == Edge::Left   ? Vec2(0, 0.5f)
                                      : Vec2(1, 0.5f);
  _rect->SetAnchors(point, point);
  _rect->SetPivot(point);
  _rect->SetSizeDelta(size);
  // Points from the edge to the middle: Top gives (0, -1), so an inset of 24 lands at (0, -24).
  Vec2 inward = (Vec2(0.5f) - point) * 2.0f;
  _rect->SetAnchoredPosition(inward * inset);
  return *this;
}

// An existing LayoutElement is reused, so what Prefer or Flexible set on it stays.
Widget& Widget::IgnoreLayout() {
  auto* e = _object->GetComponent<LayoutElement>();
  (e ? *e : _object->AddComponent<LayoutElement>()).ignoreLayout = true;
  return *this;
}

Widget& Widget::Prefer(Vec2 size) {
  auto* e = _object->GetComponent<LayoutElement>();
  auto& element = e ? *e : _object->AddComponent<LayoutElement>();
  element.preferredWidth = size.x;
  element.preferredHeight = size.y;
  _rect->SetSize(size);
  return *this;
}

Widget& Widget::Flexible(Vec2 weight) {
  auto* e = _object->GetComponent<LayoutElement>();
  auto& element = e ? *e : _object->AddComponent<LayoutElement>();
  element.flexibleWidth = weight.x;
  element.flexibleHeight = weight.y;
  return *this;
}

Widget& Widget::Active(bool active) {
  _object->SetActive(active);
  return *this;
}

Widget Screen(std::string name, int sortOrder) {
  return AddCanvas(std::move(name), Canvas::Mode::Overlay, sortOrder).object();
}

Widget Node(SceneObject& parent, std::string name) {
  SceneObject* o = SceneObject::Create(std::move(name), &parent);
  // Must come before the return, whose conversion to Widget throws without it.
  o->AddComponent<RectTransform>();
  return *o;
}

void PutBehind(SceneObject& object, const SceneObject& sibling) {
  if (!sibling.parent() || object.parent() != sibling.parent()) return;
  const auto& children = sibling.parent()->children();
  const auto index = [&](const SceneObject* child) {
    return static_cast<int>(std::find(children.begin(), children.end(), child) - children.begin());
  };
  // Taking the object out from before the sibling shifts the sibling down by one. In A, B, C,
  // putting A behind C gives index 1 (B, A, C); putting C behind A gives 0 (C, A, B).
  const int at = index(&sibling);
  object.SetSiblingIndex(index(&object) < at ? at - 1 : at);
}

Widget Row(SceneObject& parent, std::string name, float spacing, Alignment align) {
  Widget w = Node(parent, std::move(name));
  auto& row = w.object().AddComponent<HorizontalLayout>();
  row.spacing = spacing;
  row.childAlignment = align;
  return w;
}

Widget Column(SceneObject& parent, std::string name, float spacing, Alignment align) {
  Widget w = Node(parent, std::move(name));
  auto& column = w.object().AddComponent<VerticalLayout>();
  column.spacing = spacing;
  column.childAlignment = align;
  return w;
}

Widget Grid(SceneObject& parent, std::string name, Vec2 cell, Vec2 spacing, int columns) {
  Widget w = Node(parent, std::move(name));
  auto& grid = w.object().AddComponent<GridLayout>();
  grid.cellSize = cell;
  grid.spacing = spacing;
  grid.constraint = GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = columns;
  grid.childAlignment = Alignment::UpperCenter;
  return w;
}

// Both axes are written on each call, so passing false releases an axis that an earlier call had
// fitted.
void FitContent(Widget& widget, bool width, bool height) {
  auto* f = widget.object().GetComponent<ContentSizeFitter>();
  auto& fitter = f ? *f : widget.object().AddComponent<ContentSizeFitter>();
  using Fit = ContentSizeFitter::Fit;
  fitter.horizontalFit = width ? Fit::PreferredSize : Fit::Unconstrained;
  fitter.verticalFit = height ? Fit::PreferredSize : Fit::Unconstrained;
  fitter.SetDirty();
}

}  // namespace keg::kit
