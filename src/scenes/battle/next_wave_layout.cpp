/*
 * Each late update compares the source label's text and the number of active icons with the pair
 * last laid out, and arranges the panel again only when one of them differs. Arranging cuts the
 * text into lines, gives the first to the header and the rest to one or two columns, then fits the
 * icon grid into the width left over. Changing a size field alone therefore moves nothing until
 * the text or icon count changes.
 */
#include "scenes/battle/next_wave_layout.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr size_t kOneColumnKinds = 3;

// Blank lines are dropped, so a doubled or trailing newline adds no empty kind.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Takes lines from `from` up to but not including `to`; a range past the end gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to && i < lines.size(); ++i) text += (text.empty() ? "" : "\n") + lines[i];
  return text;
}

// Places a rectangle by its top left corner in its parent's layout, y down.
void Place(RectTransform& rect, Vec2 topLeft, Vec2 size) {
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({topLeft.x, -topLeft.y});
}

int ActiveChildren(const SceneObject& parent) {
  int count = 0;
  for (const SceneObject* child : parent.children())
    if (child->activeSelf()) ++count;
  return count;
}

}  // namespace

// A tie keeps one row. Five icons in 282 by 132 with gap 10 get a side of 48.4 in one row, but 61
// in two rows of up to three, so three columns win.
NextWaveLayout::IconFit NextWaveLayout::FitIcons(int count, Vec2 area, float gap, float largest) {
  IconFit best{0, std::max(1, count)};
  for (int rows = 1; rows <= std::min(2, count); ++rows) {
    const int cols = (count + rows - 1) / rows;
    const float across = (area.x - static_cast<float>(cols - 1) * gap) / static_cast<float>(cols);
    const float down = (area.y - static_cast<float>(rows - 1) * gap) / static_cast<float>(rows);
    const float side = std::min({largest, across, down});
    if (side > best.side) best = {side, cols};
  }
  // No icons, or an area too tight for the gaps, leaves no positive side.
  if (best.side <= 0) best.side = largest;
  return best;
}

void NextWaveLayout::LateUpdate() {
  if (!source) return;
  const int iconCount = icons ? ActiveChildren(icons->object()) : 0;
  // The count starts at -1, so the first pass with a source arranges even an empty text.
  if (source->text() == _text && iconCount == _iconCount) return;
  _text = source->text();
  _iconCount = iconCount;
  Arrange(_text, iconCount);
}

void NextWaveLayout::Arrange(const std::string& text, int iconCount) {
  const std::vector<std::string> lines = Lines(text);
  const size_t kinds = lines.empty() ? 0 : lines.size() - 1;
  // The left column takes the odd kind: five split into three and two.
  const size_t firstColumn = kinds <= kOneColumnKinds ? kinds : (kinds + 1) / 2;
  const int columnCount = kinds > kOneColumnKinds ? 2 : 1;

  const float top = padding * 0.5f;
  const float bodyTop = top + headerHeight;
  const float bodyHeight = panelSize.y - bodyTop - padding * 0.5f;
  if (header) {
    header->SetText(lines.empty() ? std::string() : lines.front());
    Place(header->rectTransform(), {padding, top}, {columnWidth, headerHeight});
  }
  for (int i = 0; i < 2; ++i) {
    Label* column = columns[i].get();
    if (!column) continue;
    const std::string part =
        i == 0 ? Joined(lines, 1, 1 + firstColumn) : Joined(lines, 1 + firstColumn, lines.size());
    column->SetText(part);
    column->object().SetActive(!part.empty());
    Place(column->rectTransform(), {padding + static_cast<float>(i) * (columnWidth + columnGap), bodyTop},
          {columnWidth, bodyHeight});
  }

  const float textRight = padding + static_cast<float>(columnCount) * columnWidth +
                          static_cast<float>(columnCount - 1) * columnGap;
  // The warning starts after one column's width, even when the kinds fill two.
  const float headerRight = padding + columnWidth;
  if (RectTransform* strip = warning.get()) {
    const float width = panelSize.x - padding - headerRight;
    Place(*strip, {headerRight, top}, {width, headerHeight});
  }
  if (GridLayout* grid = icons.get()) {
    const Vec2 area{panelSize.x - padding - (textRight + padding), bodyHeight};
    const IconFit fit = FitIcons(iconCount, area, iconGap, largestIcon);
    grid->cellSize = {fit.side, fit.side};
    grid->spacing = {iconGap, iconGap};
    grid->childAlignment = Alignment::MiddleCenter;
    grid->constraint = GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = fit.columns;
    Place(*grid->object().GetComponent<RectTransform>(), {textRight + padding, bodyTop}, area);
    grid->SetDirty();
  }
}

}  // namespace keg
