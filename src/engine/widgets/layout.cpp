/*
 * Sizes and places rectangles under layout groups and content fitters. Changes only queue a root
 * through MarkDirty, and RebuildPending later works through the queue. For each root, FitFromBelow
 * sizes fitted objects from the leaves up, then RebuildTree goes down from the root, fitter before
 * group and x (axis 0) before y (axis 1). Wanted sizes flow up through LayoutSizesOf and Measure,
 * while Arrange hands positions and sizes down. One shared RebuildState holds the queue and the
 * flag that makes requests during a rebuild drop out.
 */
#include "engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

struct RebuildState {
  // Roots waiting for RebuildPending, each held once. They are Refs because a root may be gone by
  // the time its turn comes.
  std::vector<Ref<RectTransform>> pending;
  // True while trees are being rebuilt; MarkDirty and a nested RebuildPending then do nothing.
  bool rebuilding = false;
  int count = 0;
};

RebuildState& State() {
  static RebuildState state;
  return state;
}

// Gives the first enabled component of the kind. It does not look at whether the object is active,
// so the tree walks and LaidOutChildren test that themselves.
template <class T>
T* Live(const SceneObject& object) {
  for (Component* c : object.components())
    if (auto* t = ComponentAs<T>(c); t && c->enabled()) return t;
  return nullptr;
}

float PaddingAlong(const Padding& p, int axis) {
  return axis == 0 ? p.left + p.right : p.top + p.bottom;
}

float PaddingStart(const Padding& p, int axis) {
  return axis == 0 ? p.left : p.top;
}

// Fitters of the whole tree, deepest first. A group that does not size its children places each
// at its current size, so a fitted child that is still to shrink or grow would be placed at the
// size of the last rebuild, and what follows it would overlap it or leave a hole.
void FitFromBelow(RectTransform& rt) {
  SceneObject& o = rt.object();
  if (!o.activeInHierarchy()) return;
  for (SceneObject* child : o.children())
    if (auto* crt = child->GetComponent<RectTransform>()) FitFromBelow(*crt);
  if (auto* fitter = Live<ContentSizeFitter>(o))
    for (int axis = 0; axis < 2; ++axis) fitter->Apply(axis);
}

// Fitters first along an axis, then groups: a group lays its children out in the size its
// fitter just gave it. Then the same below, so nested layouts see their final size.
void RebuildTree(RectTransform& rt) {
  SceneObject& o = rt.object();
  if (!o.activeInHierarchy()) return;
  auto* fitter = Live<ContentSizeFitter>(o);
  auto* group = Live<LayoutGroup>(o);
  for (int axis = 0; axis < 2; ++axis) {
    if (fitter) fitter->Apply(axis);
    if (group) group->Arrange(axis);
  }
  // Goes into all children with a rectangle, including those the group left out through
  // ignoreLayout: they may hold layouts of their own.
  for (SceneObject* child : o.children())
    if (auto* crt = child->GetComponent<RectTransform>()) RebuildTree(*crt);
}

}  // namespace

LayoutSizes LayoutSizesOf(RectTransform& rt, int axis) {
  SceneObject& o = rt.object();
  LayoutSizes s;
  // A group speaks for the object before its graphic does, so a panel with a background and a
  // group is sized by its contents.
  if (auto* group = Live<LayoutGroup>(o)) {
    s = group->Measure(axis);
  } else if (auto* graphic = Live<Graphic>(o)) {
    Vec2 preferred = graphic->preferredSize();
    if (preferred[axis] >= 0) s.preferred = preferred[axis];
  }
  // The element overrides one value at a time, and a negative value means not set. A label that
  // prefers 80 with a minWidth of 100 ends at min 100 and preferred 100, through the max below.
  if (auto* e = Live<LayoutElement>(o)) {
    float min = axis == 0 ? e->minWidth : e->minHeight;
    float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void LayoutGroup::SetDirty() {
  if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkDirty(*rt);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> children;
  for (SceneObject* child : object().children()) {
    // An object waiting to be destroyed may still be among the children; it must not keep a slot
    // or add spacing.
    if (!child->activeInHierarchy() || child->IsDestroyRequested()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* e = Live<LayoutElement>(*child); e && e->ignoreLayout) continue;
    children.push_back(rt);
  }
  return children;
}

float LayoutGroup::AlignmentOn(int axis) const {
  // Alignments run left to right, then top to bottom, three to a row.
  int a = int(childAlignment);
  // Value 5 gives 5 % 3 = 2 across and 5 / 3 = 1 down, so 1.0 (right) and 0.5 (middle).
  int step = axis == 0 ? a % 3 : a / 3;
  return float(step) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) {
  float required = requiredWithoutPadding + PaddingAlong(padding, axis);
  float available = GetComponent<RectTransform>()->rect().size()[axis];
  // In a width of 200 with padding of 10 on both sides, content of 100 needs 120. Centred, it
  // starts at 10 + 80 * 0.5 = 50. Content that is too large makes the surplus negative and, unless
  // aligned to the start, begins before the padding.
  return PaddingStart(padding, axis) + (available - required) * AlignmentOn(axis);
}

void LayoutGroup::PlaceChild(RectTransform& parent, RectTransform& child, int axis, float offset, float size,
                             bool setSize) {
  (void)parent;
  // Read before the anchors change: under stretched anchors sizeDelta is not the size, and it only
  // becomes so once both anchors are the same point.
  Vec2 current = child.size();
  if (child.anchorMin() != Vec2(0, 1) || child.anchorMax() != Vec2(0, 1)) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(current);
  }
  // Without setSize the size argument is ignored and the child keeps its own extent.
  if (setSize) {
    Vec2 s = child.sizeDelta();
    s[axis] = size;
    child.SetSizeDelta(s);
  }
  float extent = child.sizeDelta()[axis];
  Vec2 pivot = child.pivot();
  Vec2 at = child.anchoredPosition();
  // Offsets count from the parent's left or top edge, but the anchored position is that of the
  // pivot, with y upwards. Offset 20, height 40 and pivot 0.5 give y = -(20 + 20) = -40.
  if (axis == 0)
    at.x = offset + pivot.x * extent;
  else
    at.y = -(offset + (1 - pivot.y) * extent);
  child.SetAnchoredPosition(at);
}

LayoutSizes LinearLayout::ChildSizes(RectTransform& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutSizesOf(child, axis);
  } else {
    // A child the group does not control asks for exactly the size it has, so it neither shrinks
    // nor grows.
    s.min = s.preferred = child.size()[axis];
  }
  // Forced expansion gives each child at least one share of the surplus; a larger flexible value
  // of its own is kept.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes LinearLayout::Measure(int axis) {
  // For a vertical layout axis 0 is across and axis 1 is along; for a horizontal one it is the
  // reverse.
  bool across = _vertical != (axis == 1);  // the axis the children do not line up along
  float pad = PaddingAlong(padding, axis);
  LayoutSizes total{pad, pad, 0};
  auto children = LaidOutChildren();
  for (RectTransform* child : children) {
    LayoutSizes s = ChildSizes(*child, axis);
    // Across the line the largest child decides; along it the sizes add up.
    if (across) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added spacing after every child, the last included, so one is taken back. With no
  // children only the padding remains.
  if (!across && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void LinearLayout::Arrange(int axis) {
  RectTransform& self = *GetComponent<RectTransform>();
  bool across = _vertical != (axis == 1);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float size = self.rect().size()[axis];
  float inner = size - PaddingAlong(padding, axis);
  auto children = LaidOutChildren();
  if (across) {
    for (RectTransform* child : children) {
      LayoutSizes s = ChildSizes(*child, axis);
      // With 180 inside a size of 200, a child of min 50 and preferred 100 gets 100, or the full
      // 180 if it is flexible. It never gets less than its min.
      float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(axis, space);
      if (control) {
        PlaceChild(self, *child, axis, start, space, true);
      } else {
        // An uncontrolled child is only moved, to its aligned place within the space it was given.
        float inCell = (space - child->size()[axis]) * AlignmentOn(axis);
        PlaceChild(self, *child, axis, start + inCell, 0, false);
      }
    }
    return;
  }
  LayoutSizes total = Measure(axis);
  float pos = PaddingStart(padding, axis);
  float perFlexible = 0;
  // Surplus goes to flexible children if there are any; otherwise the whole row shifts by the
  // alignment. A size of 300 against a preferred 200 and a flexible total of 2 gives 50 per share.
  float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - PaddingAlong(padding, axis));
    else
      perFlexible = surplus / total.flexible;
  }
  // When space is short, all children shrink by the same fraction: size 150 between min 100 and
  // preferred 200 gives 0.5, so each lands halfway between its own two. Equal totals take 1 to
  // avoid dividing by zero.
  float minToPreferred =
      total.min != total.preferred ? Clamp01((size - total.min) / (total.preferred - total.min)) : 1.0f;
  for (RectTransform* child : children) {
    LayoutSizes s = ChildSizes(*child, axis);
    float childSize = LerpF(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
    if (control) {
      PlaceChild(self, *child, axis, pos, childSize, true);
    } else {
      float inCell = (childSize - child->size()[axis]) * AlignmentOn(axis);
      PlaceChild(self, *child, axis, pos + inCell, 0, false);
    }
    // Moves on by the cell, not by the child's own size, so an uncontrolled child that is smaller
    // still keeps its whole slot.
    pos += childSize + spacing;
  }
}

glm::ivec2 GridLayout::CellCount() {
  int n = int(LaidOutChildren().size());
  if (n == 0) return {0, 0};
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounded up: 7 children in 3 rows need 3 columns.
    columns = (n + rows - 1) / rows;
  } else {
    float width = GetComponent<RectTransform>()->rect().width - PaddingAlong(padding, 0);
    // Each column takes a cell plus a spacing, except that the last needs no spacing, hence the
    // one added to the width: 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small
    // addition keeps rounding from losing a column that just fits.
    columns = std::max(1, int(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
  }
  // No more columns than children, so that a short single row is aligned by what it really holds.
  columns = std::min(columns, n);
  int rows = (n + columns - 1) / columns;
  return {columns, rows};
}

LayoutSizes GridLayout::Measure(int axis) {
  int n = int(LaidOutChildren().size());
  float pad = PaddingAlong(padding, axis);
  if (n == 0) return {pad, pad, 0};
  glm::ivec2 cells;
  if (axis == 0 && constraint == Constraint::Flexible) {
    // A flexible grid wants a square-ish block, and needs one column at least.
    int columns = int(std::ceil(std::sqrt(float(n))));
    cells = {columns, 0};
    LayoutSizes s;
    s.min = pad + cellSize.x;
    // Five children give ceil(2.24) = 3 columns, so three cells and two spacings. The real count
    // follows later from the width the grid receives.
    s.preferred = pad + columns * cellSize.x + (columns - 1) * spacing.x;
    return s;
  }
  // A flexible grid's height depends on its current width here, so the width must be settled
  // before axis 1 is measured.
  cells = CellCount();
  int count = axis == 0 ? cells.x : cells.y;
  float extent = pad + count * cellSize[axis] + std::max(0, count - 1) * spacing[axis];
  return {extent, extent, 0};
}

void GridLayout::Arrange(int axis) {
  RectTransform& self = *GetComponent<RectTransform>();
  auto children = LaidOutChildren();
  glm::ivec2 cells = CellCount();
  if (cells.x == 0) return;
  int count = axis == 0 ? cells.x : cells.y;
  float required = count * cellSize[axis] + (count - 1) * spacing[axis];
  float start = StartOffset(axis, required);
  for (size_t i = 0; i < children.size(); ++i) {
    // Cells fill row by row in child order: with 3 columns, child 4 goes to column 1, row 1.
    int column = int(i) % cells.x, row = int(i) / cells.x;
    int index = axis == 0 ? column : row;
    PlaceChild(self, *children[i], axis, start + index * (cellSize[axis] + spacing[axis]), cellSize[axis],
               true);
  }
}

void ContentSizeFitter::SetDirty() {
  if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkDirty(*rt);
}

void ContentSizeFitter::Apply(int axis) {
  Fit fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == Fit::Unconstrained) return;
  auto* rt = GetComponent<RectTransform>();
  LayoutSizes s = LayoutSizesOf(*rt, axis);
  Vec2 size = rt->size();
  // Only this axis changes; the other keeps the size it had.
  size[axis] = fit == Fit::MinSize ? s.min : s.preferred;
  rt->SetSize(size);
}

void LayoutRebuilder::MarkDirty(RectTransform& rt) {
  RebuildState& state = State();
  // A request made during a rebuild is dropped, not kept for later, so a rebuild cannot queue
  // itself again.
  if (state.rebuilding) return;
  SceneObject& o = rt.object();
  RectTransform* root = (Live<LayoutGroup>(o) || Live<ContentSizeFitter>(o)) ? &rt : nullptr;
  // Climbs while each parent has an enabled group, since a child's size can move everything up to
  // the topmost one. The first parent without a group ends the climb, even if it has a fitter.
  // With no root found, nothing depends on the change and nothing is queued.
  for (RectTransform* p = rt.parentRect(); p && Live<LayoutGroup>(p->object()); p = p->parentRect()) root = p;
  if (!root) return;
  for (const auto& r : state.pending)
    if (r.get() == root) return;
  state.pending.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildImmediate(RectTransform& rt) {
  RebuildState& state = State();
  // Only the outermost call may lower the flag; a nested one would otherwise let requests through
  // while the outer rebuild still runs. The queue is left alone, so a root waiting there is
  // rebuilt again later.
  bool outer = !state.rebuilding;
  state.rebuilding = true;
  ++state.count;
  FitFromBelow(rt);
  RebuildTree(rt);
  if (outer) state.rebuilding = false;
}

void LayoutRebuilder::RebuildPending() {
  RebuildState& state = State();
  if (state.pending.empty() || state.rebuilding) return;
  // The queue is taken over as a whole, and clear() puts the moved-from vector in a known empty
  // state.
  auto roots = std::move(state.pending);
  state.pending.clear();
  state.rebuilding = true;
  for (const auto& root : roots) {
    if (!root) continue;
    ++state.count;
    FitFromBelow(*root);
    RebuildTree(*root);
  }
  state.rebuilding = false;
}

bool LayoutRebuilder::pending() {
  return !State().pending.empty();
}

int LayoutRebuilder::rebuildCount() {
  return State().count;
}

}  // namespace keg
