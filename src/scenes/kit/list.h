// A scrolling list: a clipped view over a column (or grid) of items that is as tall as they are.
// Drag or fling it; a drag that starts on a button scrolls instead of pressing it.
//
//   ScrollList quests = VerticalList(panel, "Quests", theme::kSpacing);
//   quests.view.Fill(theme::kPadding);
//   for (...) QuestRow(quests.content, ...);
#pragma once

#include <string>

#include "engine/widgets/scroll_rect.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

struct ScrollList {
  Widget view;
  Widget content;
  ScrollRect& scroll;
};

// The view alone: its content is anchored along the top, as wide as the view and as tall as
// whoever sizes it makes it.
ScrollList ScrollView(SceneObject& parent, std::string name);
// Rows as wide as the view, one below the other.
ScrollList VerticalList(SceneObject& parent, std::string name, float spacing = 16);
// Cells of one size, `columns` to a row.
ScrollList GridList(SceneObject& parent, std::string name, Vec2 cell, Vec2 spacing, int columns);

}  // namespace keg::kit
