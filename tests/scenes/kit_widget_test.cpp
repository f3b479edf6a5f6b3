#include "scenes/kit/widget.h"

#include "../ui/ui_fixture.h"

namespace keg::test {
namespace {

using kit::Widget;

class KitWidgetTest : public UiTest {};

// A screen drawn at 9:16 and shown on a taller phone: a plain piece keeps its distance from the
// top, a piece over the field from the bottom, and a popup from the middle.
TEST_F(KitWidgetTest, PiecesKeepTheirEdgeOrTheMiddleOnATallerScreen) {
  Widget screen(*Box("Screen"));
  screen.Anchor({0, 0}, {0, 0}).rect().SetSizeDelta({1080, 1920});
  Widget top = Widget(*Box("Top", &screen.object())).Size({200, 100}).At(540, 200);
  Widget field = Widget(*Box("Field", &screen.object())).Size({200, 100}).At(540, 1700).OnField();
  Widget popup = Widget(*Box("Popup", &screen.object())).Size({900, 420}).At(540, 760).InMiddle();
  Widget stretched = Widget(*Box("Stretched", &screen.object())).Fill().InMiddle();
  const auto fromTop = [&](Widget piece) {
    return screen.rect().rect().max().y - piece.rect().rectInParent().center().y;
  };

  const struct {
    float height, top, field, popup;
  } cases[] = {
      {1920, 200, 1700, 760},
      {2520, 200, 1700 + 600, 760 + 300},
  };
  for (const auto& c : cases) {
    screen.rect().SetSizeDelta({1080, c.height});
    EXPECT_FLOAT_EQ(fromTop(top), c.top) << c.height;
    EXPECT_FLOAT_EQ(fromTop(field), c.field) << c.height;
    EXPECT_FLOAT_EQ(fromTop(popup), c.popup) << c.height;
    EXPECT_FLOAT_EQ(popup.rect().size().x, 900);
    EXPECT_FLOAT_EQ(stretched.rect().size().y, c.height) << "a filling piece keeps filling";
  }
}

}  // namespace
}  // namespace keg::test
