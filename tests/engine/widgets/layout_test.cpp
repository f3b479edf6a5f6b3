/*
 * Checks where rows, columns, grids and fitted panels place their children, and how a scroll view
 * moves and clips its content. Positions are mostly read straight after a change without a step,
 * so a pending layout has to be brought up to date by the read itself. Expected numbers follow
 * from each parent's centre and size plus padding and spacing, with layout y growing downwards.
 * The scroll fixture combines these parts: a fitted column inside a masked view.
 */
#include <gtest/gtest.h>

#include "engine/widgets/layout.h"
#include "engine/widgets/scroll_rect.h"
#include "widget_fixture.h"

namespace keg::test {
namespace {

class LayoutTest : public WidgetTest {
 protected:
  RectTransform& Rt(SceneObject* o) { return *o->GetComponent<RectTransform>(); }
  // Children of the given sizes, with images, under `parent`.
  std::vector<SceneObject*> Children(SceneObject* parent, std::vector<Vec2> sizes) {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < sizes.size(); ++i)
      out.push_back(Box("C" + std::to_string(i), {0, 0}, sizes[i], parent));
    return out;
  }
};

TEST_F(LayoutTest, ARowPlacesItsChildrenInOrderAndClosesUpAtOnceWhenOneLeaves) {
  SceneObject* row = Box("Row", {540, 960}, {600, 300});  // x 240..840, y 810..1110
  auto& layout = row->AddComponent<HorizontalLayout>();
  layout.spacing = 10;
  // Padding is given as left, right, top, bottom.
  layout.padding = {20, 0, 0, 0};
  layout.childAlignment = Alignment::MiddleLeft;
  auto kids = Children(row, {{100, 50}, {200, 80}, {100, 50}});

  EXPECT_EQ(Rt(kids[0]).layoutRect(), (Rect{260, 935, 100, 50}));
  // x is 240 + 20 + 100 + 10 = 370; y centres the 80 high child on 960, giving 920.
  EXPECT_EQ(Rt(kids[1]).layoutRect(), (Rect{370, 920, 200, 80}));
  EXPECT_EQ(Rt(kids[2]).layoutRect(), (Rect{580, 935, 100, 50}));

  kids[1]->SetActive(false);
  EXPECT_EQ(Rt(kids[2]).layoutRect().x, 370);
  kids[2]->SetAsFirstSibling();
  // Order follows the siblings: the last child moves to the padded left edge, and the first one
  // shifts to 260 + 100 + 10 = 370.
  EXPECT_EQ(Rt(kids[2]).layoutRect().x, 260);
  EXPECT_EQ(Rt(kids[0]).layoutRect().x, 370);
}

TEST_F(LayoutTest, AColumnThatSizesItsChildrenSharesOutTheRoom) {
  SceneObject* column = Box("Column", {540, 960}, {400, 620});
  auto& layout = column->AddComponent<VerticalLayout>();
  layout.spacing = 10;
  layout.padding = {0, 0, 10, 0};
  layout.childControlWidth = layout.childControlHeight = true;
  layout.childForceExpandWidth = layout.childForceExpandHeight = true;
  auto kids = Children(column, {{1, 1}, {1, 1}, {1, 1}});
  // The preferred height raises this child's share, not just its minimum: the 490 left after its
  // 100 is split in three, so the heights are 163.3, 163.3 and 263.3, which add up to 590.
  kids[2]->AddComponent<LayoutElement>().preferredHeight = 100;

  // 610 of room, 20 of spacing: 590 shared; the third wants 100 more than the others.
  float top = 960 - 310 + 10;
  Rect a = Rt(kids[0]).layoutRect(), c = Rt(kids[2]).layoutRect();
  EXPECT_EQ(a.width, 400);
  EXPECT_NEAR(a.y, top, 0.01f);
  EXPECT_NEAR(a.height, (590 - 100) / 3.0f, 0.01f);
  EXPECT_NEAR(c.height, 100 + (590 - 100) / 3.0f, 0.01f);
  EXPECT_NEAR(c.y + c.height, 960 + 310, 0.01f);
}

TEST_F(LayoutTest, AGridFillsRowsOfFixedCells) {
  SceneObject* grid = Box("Grid", {540, 960}, {340, 400});  // top left (370, 760)
  auto& layout = grid->AddComponent<GridLayout>();
  layout.cellSize = {100, 120};
  layout.spacing = {20, 10};
  layout.constraint = GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = 3;
  auto kids = Children(grid, {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}});

  // Cells are filled along the row: the third is in column 2, at x 370 + 2 * (100 + 20). The
  // children's own 5 by 5 size gives way to the cell size.
  EXPECT_EQ(Rt(kids[2]).layoutRect(), (Rect{610, 760, 100, 120}));
  // Index 4 is row 1, column 1: x 370 + 120, y 760 + 120 + 10.
  EXPECT_EQ(Rt(kids[4]).layoutRect(), (Rect{490, 890, 100, 120}));
  EXPECT_EQ(layout.CellCount(), glm::ivec2(3, 2));
}

TEST_F(LayoutTest, AFitterSizesAPanelToItsContentAndRebuildsOnlyWhenSomethingChanged) {
  SceneObject* panel = Box("Panel", {540, 200}, {500, 10});
  // With the pivot on the top edge, y 200 becomes the panel's top, and a change of height moves
  // only the bottom.
  Rt(panel).SetPivot({0.5f, 1});
  auto& layout = panel->AddComponent<VerticalLayout>();
  layout.padding = {0, 0, 20, 20};
  layout.spacing = 8;
  auto& fitter = panel->AddComponent<ContentSizeFitter>();
  fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;
  Children(panel, {{500, 100}, {500, 60}});

  LayoutRebuilder::ForceRebuildImmediate(Rt(panel));
  EXPECT_EQ(Rt(panel).size().y, 20 + 100 + 8 + 60 + 20);
  EXPECT_EQ(Rt(panel).layoutRect().y, 200) << "it grows down from its top pivot";

  // This step settles what is still pending before the count is taken, so any later rebuild would
  // be an unneeded one.
  Step();
  int rebuilds = LayoutRebuilder::rebuildCount();
  Step(3);
  EXPECT_EQ(LayoutRebuilder::rebuildCount(), rebuilds) << "nothing changed";

  Box("More", {0, 0}, {500, 40}, panel);
  // 208 grows by the new child's 40 and one more spacing of 8.
  EXPECT_EQ(Rt(panel).size().y, 256) << "read straight after the change";
}

TEST_F(LayoutTest, AColumnPlacesAFittedChildAtTheSizeItIsFittedToInTheSameRebuild) {
  SceneObject* column = Box("Column", {540, 960}, {400, 600});  // top at 660
  auto& layout = column->AddComponent<VerticalLayout>();
  layout.spacing = 10;
  layout.childAlignment = Alignment::UpperCenter;
  // It starts only 10 high on purpose. A column that used this size before the fitter ran would
  // put the next child at 660 + 10 + 10 = 680 instead of 870.
  SceneObject* grid = Box("Grid", {0, 0}, {400, 10}, column);
  auto& cells = grid->AddComponent<GridLayout>();
  cells.cellSize = {100, 100};
  cells.constraint = GridLayout::Constraint::FixedColumnCount;
  cells.constraintCount = 2;
  grid->AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
  auto kids = Children(grid, {{5, 5}, {5, 5}, {5, 5}});
  SceneObject* below = Box("Below", {0, 0}, {400, 50}, column);
  EXPECT_EQ(Rt(below).layoutRect().y, 660 + 200 + 10);

  kids[2]->SetActive(false);  // a row fewer: what follows closes up at once
  EXPECT_EQ(Rt(below).layoutRect().y, 660 + 100 + 10);
  kids[2]->SetActive(true);
  EXPECT_EQ(Rt(below).layoutRect().y, 660 + 200 + 10);
}

class ScrollTest : public LayoutTest {
 protected:
  // A 400-high view at layout y 600..1000 over a column of ten 100-high rows.
  void SetUp() override {
    view = Box("List", {540, 800}, {600, 400});
    view->AddComponent<Mask>();
    scroll = &view->AddComponent<ScrollRect>();
    SceneObject* content = SceneObject::Create("Content", view);
    auto& crt = content->AddComponent<RectTransform>();
    // Anchor y counts upwards, so 1 is the top edge. The content spans the view's width and hangs
    // from its top, and with a top pivot the fitter makes it grow downwards.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    auto& column = content->AddComponent<VerticalLayout>();
    column.childControlWidth = column.childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 10; ++i) {
      rows.push_back(Box("Row" + std::to_string(i), {0, 0}, {600, 100}, content));
      rows.back()->AddComponent<ClickProbe>(trace, "row" + std::to_string(i));
    }
    scroll->content = &crt;
  }
  float Top(int row) { return Rt(rows[size_t(row)]).layoutRect().y; }

  SceneObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<SceneObject*> rows;
};

TEST_F(ScrollTest, RowsOutsideTheViewAreClippedAndCannotBeTapped) {
  // 600 + 5 * 100 lies below the view's bottom edge at 1000.
  EXPECT_EQ(Top(5), 1100);
  auto* graphic = rows[5]->GetComponent<Image>();
  ASSERT_TRUE(graphic->clipRect().has_value());
  EXPECT_EQ(*graphic->clipRect(), (Rect{240, 600, 600, 400}));
  Tap({540, 1150});
  EXPECT_EQ(trace.str(), "");
  // Row 3 covers y 900 to 1000, the last one in view.
  Tap({540, 950});
  EXPECT_EQ(trace.str(), "row3.Down row3.Up row3.Click");
}

TEST_F(ScrollTest, DraggingScrollsWithoutTappingAndStopsAtTheEnds) {
  Drag({540, 950}, {540, 650});
  EXPECT_EQ(trace.only("Click"), "");
  Step(120);  // let any glide settle
  // Only an upper bound: the finger moved the rows up by 300, and a glide may have carried them
  // further.
  EXPECT_LE(Top(0), 600 - 300 + 0.01f);

  Drag({540, 950}, {540, 100}, 8);  // far past the end
  Step(120);
  // 1000 of content in a 400 high view can scroll by 600, which puts the first row at 0 and the
  // last at 900 to 1000.
  EXPECT_EQ(Top(9), 900) << "the last row rests on the bottom edge";
  Drag({540, 650}, {540, 1900}, 8);
  Step(120);
  EXPECT_EQ(Top(0), 600);
}

TEST_F(ScrollTest, LettingGoWhileMovingGlidesOnAndSlowsToAStop) {
  Down({540, 950});
  for (int i = 1; i <= 6; ++i) Move({540, 950 - 30.0f * i});  // 1800 units a second
  // Released where the last move ended, so letting go adds no movement and the glide comes from
  // the earlier speed alone. 180 of the 600 are used up, which leaves room to glide.
  Up({540, 770});
  float atRelease = Top(0);
  Step(10);
  float gliding = Top(0);
  EXPECT_LT(gliding, atRelease - 50);
  Step(240);
  EXPECT_NEAR(glm::length(scroll->velocity()), 0, 0.01f);
  float rest = Top(0);
  Step(10);
  EXPECT_EQ(Top(0), rest);

  // The wheel scrolls too: one line up shows what is above.
  scroll->scrollSensitivity = 50;
  InputEvent wheel;
  wheel.type = InputEventType::Wheel;
  // For a wheel event the position field carries the scroll amount. It does not say where the
  // pointer is, so the mouse is first moved over the view.
  wheel.position = {0, 1};
  Move({540, 800});
  events.Feed(wheel);
  Step();
  // One notch moves the content down by 50, but never past its resting top at 600.
  EXPECT_EQ(Top(0), std::min(600.0f, rest + 50));
}

}  // namespace
}  // namespace keg::test
