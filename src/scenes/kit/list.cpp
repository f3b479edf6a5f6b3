/*
 * Builds scrolling views: a clear, masked view holds a content rectangle that a ScrollRect moves.
 * ScrollView makes that frame, and the column and grid builders add a layout to its content and
 * fit the content's height to the items. Items belong under the content, not under the view.
 */
#include "scenes/kit/list.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"

namespace keg::kit {
namespace {

// Room above the first item for a tag pinned across its top edge ("받기", "NEW").
constexpr float kEdgePadding = 28;

}  // namespace

ScrollList ScrollView(SceneObject& parent, std::string name) {
  Widget view = Node(parent, std::move(name));
  // Clear, yet it catches the drags that start between items.
  auto& catcher = view.object().AddComponent<Image>();
  catcher.color = Color::Clear();
  view.object().AddComponent<Mask>().showMaskGraphic = false;
  auto& scroll = view.object().AddComponent<ScrollRect>();
  Widget content = Node(view, "Content");
  // Held by its top edge, so added height grows downwards and the first item keeps its place.
  content.Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
  // Leaves the content zero high until something sizes it.
  content.rect().SetOffsets({0, 0}, {0, 0});
  scroll.content = &content.rect();
  return {view, content, scroll};
}

ScrollList VerticalList(SceneObject& parent, std::string name, float spacing) {
  ScrollList list = ScrollView(parent, std::move(name));
  auto& column = list.content.object().AddComponent<VerticalLayout>();
  column.spacing = spacing;
  column.padding = {0, 0, kEdgePadding, kEdgePadding};
  column.childControlWidth = column.childForceExpandWidth = true;
  column.childAlignment = Alignment::UpperCenter;
  // Three rows 100 high at a spacing of 16 make the content 300 + 32 + 56 = 388 high.
  FitContent(list.content, false, true);
  return list;
}

ScrollList GridList(SceneObject& parent, std::string name, Vec2 cell, Vec2 spacing, int columns) {
  ScrollList list = ScrollView(parent, std::move(name));
  auto& grid = list.content.object().AddComponent<GridLayout>();
  grid.cellSize = cell;
  grid.spacing = spacing;
  grid.padding = {0, 0, kEdgePadding, kEdgePadding};
  grid.constraint = GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = columns;
  grid.childAlignment = Alignment::UpperCenter;
  FitContent(list.content, false, true);
  return list;
}

}  // namespace keg::kit
