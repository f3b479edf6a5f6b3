/*
 * Sizes cells from the grid's width. LayOutSquareGrid computes the cell size and total height
 * without touching the scene, and Apply then places the active children in child order. LateUpdate
 * watches only the width, so adding or hiding a child needs its own Apply call. The second
 * component just passes spacing and padding to its GridLayout.
 */
#include "ui/grid_auto_square.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// A grid narrower than this has not been laid out by its parent yet.
constexpr float kMinWidth = 0.01f;
const Vec2 kTopLeft{0, 1};
const Vec2 kTopRight{1, 1};
const Vec2 kTopCentre{0.5f, 1};

}  // namespace

// With the defaults and width 400, cells are 72 wide: index 4 is column 1, row 1, at x = 80 + 36 +
// 84 = 200 and y = -12 - 84 = -96.
Vec2 SquareGrid::CellPosition(const SquareGridSettings& s, float width, int index) const {
  float x0 = width * s.xMin + cell.x / 2;
  int column = index % s.columns;
  int row = index / s.columns;
  return {x0 + (cell.x + s.spacingX) * static_cast<float>(column),
          -s.paddingTop - (cell.y + s.spacingY) * static_cast<float>(row)};
}

std::optional<SquareGrid> LayOutSquareGrid(const SquareGridSettings& s, float width, int count) {
  if (s.xMin >= s.xMax || s.columns <= 0 || width <= kMinWidth) return std::nullopt;
  const float band = width * (s.xMax - s.xMin);
  const float columns = static_cast<float>(s.columns);
  SquareGrid grid;
  // The minimum wins over the band: by default, width 250 has a band of 150, which would give 42,
  // so cells are 60 and a full row spans 204.
  grid.cell.x = std::max(s.minCellWidth, (band - s.spacingX * (columns - 1)) / columns);
  grid.cell.y = s.heightRatio * grid.cell.x;
  // Rounds up: 5 children in 3 columns make 2 rows; no children make 0 rows and a height of
  // padding alone.
  const int rows = (count + s.columns - 1) / s.columns;
  grid.height = grid.cell.y * static_cast<float>(rows) + s.paddingTop + s.paddingBottom +
                s.spacingY * static_cast<float>(std::max(rows - 1, 0));
  return grid;
}

void GridAutoSquareByHeight::Awake() {
  _rt = GetComponent<RectTransform>();
  Apply();
}

void GridAutoSquareByHeight::LateUpdate() {
  if (!updateOnRectChange || !_rt || _rt->size().x == _appliedWidth) return;
  Apply();
}

void GridAutoSquareByHeight::Apply() {
  if (!_rt || _applying || grid.xMin >= grid.xMax || grid.columns <= 0) return;
  _applying = true;
  if (forceContentTopPivot) {
    _rt->SetAnchors(kTopLeft, kTopRight);
    _rt->SetPivot(kTopCentre);
  }
  // Read after the anchors are set, since they can change it.
  const float width = _rt->size().x;
  std::vector<RectTransform*> cells;
  for (SceneObject* child : object().children())
    if (auto* rt = child->GetComponent<RectTransform>(); rt && child->activeSelf()) cells.push_back(rt);
  if (auto laid = LayOutSquareGrid(grid, width, static_cast<int>(cells.size()))) {
    for (size_t k = 0; k < cells.size(); ++k) {
      RectTransform& cell = *cells[k];
      if (resetChildScale) cell.object().SetLocalScale(1);
      if (forceChildTopLeftAnchor) {
        cell.SetAnchors(kTopLeft, kTopLeft);
        cell.SetPivot(kTopCentre);
      }
      cell.SetSize(laid->cell);
      cell.SetAnchoredPosition(laid->CellPosition(grid, width, static_cast<int>(k)));
    }
    _rt->SetHeight(laid->height);
  }
  // Recorded even when the width was too narrow to lay out, so LateUpdate waits for the next width
  // change.
  _appliedWidth = _rt->size().x;
  _applying = false;
}

void ResponsiveGridCell::Awake() {
  _grid = GetComponent<GridLayout>();
  _rt = GetComponent<RectTransform>();
  Apply();
}

void ResponsiveGridCell::LateUpdate() {
  // Changed spacing or padding alone triggers nothing here; it waits for the next Apply.
  if (_rt && _rt->size() != _appliedSize) Apply();
}

void ResponsiveGridCell::Apply() {
  if (!_grid || !_rt) return;
  _grid->spacing = spacing;
  _grid->padding = {static_cast<float>(padLeft), static_cast<float>(padRight), static_cast<float>(padTop),
                    static_cast<float>(padBottom)};
  _grid->SetDirty();
  _appliedSize = _rt->size();
}

}  // namespace keg
