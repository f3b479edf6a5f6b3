/*
 * Tests the layout helpers: the square grid's arithmetic on its own, then the components that
 * place children in such a grid, fit a content box to the page shown, and copy spacing and padding
 * to a grid group. The component tests build boxes through the UI fixture, and some results are
 * checked straight after the call while others need a step first.
 */
#include "engine/widgets/layout.h"
#include "ui/content_height_switcher.h"
#include "ui/grid_auto_square.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

TEST(SquareGridTest, CellsFillTheBandAndTheGridIsAsTallAsItsRows) {
  const SquareGridSettings defaults;
  const struct {
    float width;
    int count;
    float cell;
    float height;
  } cases[] = {
      {600, 7, 112, 3 * 112 + 24 + 24},  // band 360: (360 - 24) / 3; padding, and two gaps
      {600, 3, 112, 112 + 24},
      {200, 2, 60, 60 + 24},  // (120 - 24) / 3 = 32 is raised to the smallest cell
      {600, 0, 112, 24},      // no children: the padding alone
  };
  // Seven children in three columns make three rows: 336 of cells, 24 of padding and 24 of gaps
  // give 384. At width 200 the height follows the raised cell, 60 + 24 = 84, not the computed 32.
  for (const auto& c : cases) {
    auto grid = LayOutSquareGrid(defaults, c.width, c.count);
    ASSERT_TRUE(grid) << c.width;
    EXPECT_FLOAT_EQ(grid->cell.x, c.cell) << c.width << " " << c.count;
    EXPECT_FLOAT_EQ(grid->cell.y, c.cell);
    EXPECT_FLOAT_EQ(grid->height, c.height) << c.width << " " << c.count;
  }
  auto grid = LayOutSquareGrid(defaults, 600, 7);
  EXPECT_EQ(grid->CellPosition(defaults, 600, 0), Vec2(176, -12));
  // Index 4 is the second column of the second row. One cell and one gap, 112 + 12 = 124, separate
  // neighbours both ways, and y goes negative downwards.
  EXPECT_EQ(grid->CellPosition(defaults, 600, 4), Vec2(176 + 124, -12 - 124));

  SquareGridSettings bad = defaults;
  // Settings that leave nothing to divide by or to fill give no grid at all: no columns, a band of
  // no width, or a holder of no width.
  bad.columns = 0;
  EXPECT_FALSE(LayOutSquareGrid(bad, 600, 3));
  bad = defaults;
  bad.xMin = bad.xMax;
  EXPECT_FALSE(LayOutSquareGrid(bad, 600, 3));
  EXPECT_FALSE(LayOutSquareGrid(defaults, 0, 3));
}

class LayoutComponentsTest : public UiTest {};

TEST_F(LayoutComponentsTest, TheGridPlacesActiveChildrenAndFollowsItsWidth) {
  SceneObject* holder = Box("Holder");
  holder->GetComponent<RectTransform>()->SetSizeDelta({600, 1000});
  SceneObject* gridObject = nullptr;
  world.BuildDormant([&] {
    gridObject = Box("Grid", holder);
    gridObject->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    // The doubled scale is there to be undone: the grid must set its cells back to 1, or they
    // would overlap.
    for (int i = 0; i < 5; ++i) Box("Cell" + std::to_string(i), gridObject)->SetLocalScale(2);
    gridObject->children()[1]->SetActive(false);
    gridObject->AddComponent<GridAutoSquareByHeight>();
  });
  auto& rt = *gridObject->GetComponent<RectTransform>();
  // Stretched across the parent's top edge with no extra width, the grid is as wide as the holder,
  // 600.
  EXPECT_EQ(rt.anchorMin(), Vec2(0, 1));
  EXPECT_EQ(rt.anchorMax(), Vec2(1, 1));
  EXPECT_FLOAT_EQ(rt.size().y, 2 * 112 + 12 + 12 + 12) << "four active children: two rows";
  auto& third = *gridObject->children()[3]->GetComponent<RectTransform>();
  EXPECT_EQ(third.anchoredPosition(), Vec2(176 + 2 * 124, -12)) << "the inactive child takes no cell";
  EXPECT_EQ(third.size(), Vec2(112, 112));
  EXPECT_FLOAT_EQ(gridObject->children()[3]->localScale().x, 1);

  // The band is now 180, and (180 - 24) / 3 = 52 is raised to the smallest cell, 60.
  holder->GetComponent<RectTransform>()->SetSizeDelta({300, 1000});
  Step();
  EXPECT_EQ(third.size(), Vec2(60, 60));
}

TEST_F(LayoutComponentsTest, ShowingATabFitsTheContentToItsPage) {
  SceneObject* content = Box("Content");
  std::vector<Ref<RectTransform>> pages;
  for (float height : {300.0f, 800.0f, 500.0f}) {
    SceneObject* page = Box("Page", content);
    page->AddComponent<LayoutElement>().preferredHeight = height;
    pages.push_back(page->GetComponent<RectTransform>());
  }
  auto& tabs = content->AddComponent<ContentHeightSwitcher>();
  tabs.content = content->GetComponent<RectTransform>();
  tabs.panels = pages;
  tabs.paddingTop = 20;
  tabs.paddingBottom = 30;
  Step();  // the first page when the scene starts
  EXPECT_TRUE(pages[0]->object().activeSelf());
  EXPECT_FALSE(pages[1]->object().activeSelf());
  // The page's 300 plus the paddings, 20 + 30.
  EXPECT_FLOAT_EQ(tabs.content->size().y, 350);

  tabs.ShowPanel(1);
  EXPECT_FALSE(pages[0]->object().activeSelf());
  EXPECT_TRUE(pages[1]->object().activeSelf());
  // 20 + 800 + 30, already in place when ShowPanel returns, without a step.
  EXPECT_FLOAT_EQ(tabs.content->size().y, 850);
  // With three pages, 5 and -1 are out of range. Both must leave the shown page and the height
  // alone, not hide everything.
  tabs.ShowPanel(5);
  tabs.ShowPanel(-1);
  EXPECT_TRUE(pages[1]->object().activeSelf());
  EXPECT_FLOAT_EQ(tabs.content->size().y, 850);
}

TEST_F(LayoutComponentsTest, TheResponsiveCellSetsTheGroupsSpacingAndPadding) {
  SceneObject* gridObject = Box("Grid");
  auto& group = gridObject->AddComponent<GridLayout>();
  group.cellSize = {90, 90};
  auto& cell = gridObject->AddComponent<ResponsiveGridCell>();
  cell.spacing = {8, 10};
  cell.padLeft = 4;
  cell.padTop = 6;
  cell.Apply();
  EXPECT_EQ(group.spacing, Vec2(8, 10));
  EXPECT_FLOAT_EQ(group.padding.left, 4);
  EXPECT_FLOAT_EQ(group.padding.top, 6);
  // Apply sets only spacing and padding; the group keeps the cell size it was given.
  EXPECT_EQ(group.cellSize, Vec2(90, 90));
}

}  // namespace
}  // namespace keg::test
