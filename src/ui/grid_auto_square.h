// Grid sizing for authored screens.
//
// GridAutoSquareByHeight lays its active children out as equal cells, `columns` to a row, in the
// band from xMin to xMax of its own width, and makes itself as tall as the rows: a deck or a
// collection that fits any phone. It runs when created, when enabled and, with
// updateOnRectChange, whenever its width changes.
//
// ResponsiveGridCell gives the GridLayout beside it its spacing and padding; the cells keep the
// size the group was given.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class GridLayout;
class RectTransform;

struct SquareGridSettings {
  int columns = 3;
  float xMin = 0.2f;
  float xMax = 0.8f;
  float spacingX = 12;
  float spacingY = 12;
  float paddingTop = 12;
  float paddingBottom = 12;
  float heightRatio = 1;  // cell height over cell width
  float minCellWidth = 60;
};

struct SquareGrid {
  Vec2 cell{0, 0};
  // Anchored position of each cell's top centre from the grid's top left, y up.
  Vec2 CellPosition(const SquareGridSettings& s, float width, int index) const;
  float height = 0;  // the grid's own height for its rows
};

// The cells for `count` children at `width`; nullopt when the settings or the width allow none.
std::optional<SquareGrid> LayOutSquareGrid(const SquareGridSettings& settings, float width, int count);

class GridAutoSquareByHeight : public Component {
 public:
  SquareGridSettings grid;
  bool updateOnRectChange = true;
  bool forceContentTopPivot = true;
  bool forceChildTopLeftAnchor = true;
  bool resetChildScale = true;

  void Apply();

 protected:
  void Awake() override;
  void OnEnable() override { Apply(); }
  void LateUpdate() override;

 private:
  Ref<RectTransform> _rt;
  float _appliedWidth = -1;
  bool _applying = false;
};

class ResponsiveGridCell : public Component {
 public:
  // Kept for the screens that set them; the cell size is the group's own.
  int columns = 4;
  int rows = 3;
  Vec2 spacing{0, 0};
  int padLeft = 0;
  int padRight = 0;
  int padTop = 0;
  int padBottom = 0;
  bool squareCell = true;

  void Apply();

 protected:
  void Awake() override;
  void OnEnable() override { Apply(); }
  void LateUpdate() override;

 private:
  Ref<GridLayout> _grid;
  Ref<RectTransform> _rt;
  Vec2 _appliedSize{-1, -1};
};

}  // namespace keg
