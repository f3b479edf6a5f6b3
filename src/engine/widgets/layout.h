// Automatic layout: groups that place their children in a row, a column or a grid, a fitter that
// sizes an object to its content, and the rebuilder that runs them only when something changed.
//
//   auto& row = object->AddComponent<HorizontalLayout>();
//   row.spacing = 16;
//   row.padding = {24, 24, 12, 12};
//   row.childAlignment = Alignment::MiddleCenter;
//
// A group lays out its active children, in sibling order, whenever it is dirty: a child came, went
// (deactivated, destroyed or re-parented away, at once), moved among its siblings or changed
// size, or a Label below changed its text. After changing a group's own fields, call SetDirty().
// Layout runs at the latest before the frame's late update ends, and before any read of a
// rectangle, so what is drawn and hit is always laid out; never on a frame when nothing changed.
//
// Sizes: a child's min, preferred and flexible size come from its LayoutElement, else from a
// group on it, else from its graphic (a Label's text, an Image's picture), else 0. A group that
// does not control its children's size (the default) uses each child's own size instead.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class RectTransform;

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides what a child tells layout about itself; a negative value leaves that one alone.
class LayoutElement : public Component {
 public:
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // Left out of its parent's layout (a badge pinned over a row).
  bool ignoreLayout = false;
};

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
// What layout makes of an object along an axis (0 width, 1 height).
LayoutSizes LayoutSizesOf(RectTransform& rt, int axis);

class LayoutGroup : public Component {
 public:
  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  // Marks the layout for a rebuild.
  void SetDirty();
  // The group's own min, preferred and flexible size along an axis, from its children.
  virtual LayoutSizes Measure(int axis) = 0;
  // Places (and maybe sizes) the children along an axis; x first, then y.
  virtual void Arrange(int axis) = 0;

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  // The children that take part: active, with a RectTransform, not ignoring layout.
  std::vector<RectTransform*> LaidOutChildren() const;
  // Where content `size` wide (padding excluded) starts along an axis, from the top left.
  float StartOffset(int axis, float requiredWithoutPadding);
  float AlignmentOn(int axis) const;
  // Places a child by its top-left offset from the parent's top left (y down) and, when
  // `size` is given, sizes it along that axis.
  static void PlaceChild(RectTransform& parent, RectTransform& child, int axis, float offset, float size,
                         bool setSize);
};

// One class for rows and columns; HorizontalLayout and VerticalLayout pick the axis.
class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  // Sizing children: off, each child keeps its own size along that axis.
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Children share out the spare room (when controlled) or their cells do (when not).
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  LayoutSizes Measure(int axis) override;
  void Arrange(int axis) override;

 protected:
  explicit LinearLayout(bool vertical) : _vertical(vertical) {}

 private:
  LayoutSizes ChildSizes(RectTransform& child, int axis) const;
  bool _vertical;
};

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(false) {}
};

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(true) {}
};

// Cells of one size, filled row by row from the top left.
class GridLayout : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes Measure(int axis) override;
  void Arrange(int axis) override;
  // Columns and rows for the children it has, at its current width.
  glm::ivec2 CellCount();
};

// Sizes its own object to what its content prefers (or needs at least), along each axis it fits.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  void SetDirty();
  void Apply(int axis);

 protected:
  void OnEnable() override { SetDirty(); }
};

class LayoutRebuilder {
 public:
  // Marks the layout that rt belongs to for a rebuild: its topmost enclosing chain of groups.
  static void MarkDirty(RectTransform& rt);
  // Lays out rt and everything below it now.
  static void ForceRebuildImmediate(RectTransform& rt);
  // Runs the marked layouts; nothing when none is marked.
  static void RebuildPending();
  static bool pending();
  // Layout roots rebuilt since start, for tests that check nothing runs needlessly.
  static int rebuildCount();
};

}  // namespace keg
