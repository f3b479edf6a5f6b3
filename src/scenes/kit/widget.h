// The kit that screens are written with: each maker adds one themed piece under a parent and
// hands back a Widget, a small handle for placing it, so that a screen reads like an outline:
//
//   Widget screen = Screen("Shop");
//   Widget panel = Panel(screen, "Drawer", PanelLook::Wood).Dock(Edge::Bottom, 820);
//   Widget row = Row(panel, "Buttons", theme::kSpacing).Dock(Edge::Bottom, 160, theme::kPadding);
//   ActionButton(row, "Reroll", "다시 뽑기 3", theme::Tone::Gold).Size({480, 128});
//
// Placement: a widget starts centred in its parent at its natural size. At(x, y) puts its centre
// at a point measured from the parent's top left, y down, as on a drawing of the screen; the
// anchors and pivot can be set directly when a piece must follow an edge.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg::kit {

enum class Edge { Top, Bottom, Left, Right };

class Widget {
 public:
  Widget(SceneObject& object);  // the object must have a RectTransform

  SceneObject& object() const { return *_object; }
  RectTransform& rect() const { return *_rect; }
  template <class T>
  T& Get() const {
    return *_object->GetComponent<T>();
  }
  operator SceneObject&() const { return *_object; }

  Widget& Size(Vec2 size);
  Widget& Width(float width);
  Widget& Height(float height);
  // The centre at (x, y) from the parent's top left, y down; the size stays.
  Widget& At(float x, float y);
  Widget& At(Vec2 point) { return At(point.x, point.y); }
  // Moved from where it is, x right and y down.
  Widget& Nudge(Vec2 by);
  // A piece that stands over the field, placed on the 9:16 drawing of a screen-high parent, keeps
  // its distance from the bottom edge: the world's view keeps its bottom there on a taller screen
  // and sees further up, so the piece keeps its place over the world.
  Widget& OnField();
  // A popup placed on the 9:16 drawing of a screen-high parent keeps its distance from the
  // screen's middle: a taller screen grows above and below it alike, and it stays in the middle.
  Widget& InMiddle();
  Widget& Anchor(Vec2 min, Vec2 max);
  Widget& Pivot(Vec2 pivot);
  // Stretched over the parent, inset on every side.
  Widget& Fill(float inset = 0);
  // Along one edge of the parent, across its whole width (or height), `thickness` deep.
  Widget& Dock(Edge edge, float thickness, float inset = 0);
  // Centred on one edge's midpoint side, `inset` in from it.
  Widget& Pin(Edge edge, float inset = 0);
  // Taken out of its parent's row or column, or given a preferred size in one.
  Widget& IgnoreLayout();
  Widget& Prefer(Vec2 size);
  Widget& Flexible(Vec2 weight = {1, 1});
  Widget& Active(bool active);

 private:
  SceneObject* _object;
  RectTransform* _rect;
};

// An overlay canvas over the whole game's area.
Widget Screen(std::string name, int sortOrder = 0);
// A bare rectangle, for grouping.
Widget Node(SceneObject& parent, std::string name);
// Moves `object` just behind `sibling` among their parent's children, so that it draws under it;
// nothing happens when the two have different parents.
void PutBehind(SceneObject& object, const SceneObject& sibling);

// Rows and columns that place their children in order, spaced and padded.
Widget Row(SceneObject& parent, std::string name, float spacing = 16,
           Alignment align = Alignment::MiddleCenter);
Widget Column(SceneObject& parent, std::string name, float spacing = 16,
              Alignment align = Alignment::UpperCenter);
// A grid of fixed cells, filled row by row.
Widget Grid(SceneObject& parent, std::string name, Vec2 cell, Vec2 spacing, int columns);
// Grows to fit its children along the axes asked for (a panel that is as tall as its list).
void FitContent(Widget& widget, bool width, bool height);

}  // namespace keg::kit
