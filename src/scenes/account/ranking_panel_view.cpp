/*
 * Builds the ranking window and the template for its rows, and wires both to a RankingPanelUI.
 * BuildRankingPanel makes the title, close button, own best wave, tabs and board in one
 * BuildDormant call, then gives the panel pointers to them. Rows are not made here: the panel
 * receives RowTemplate, whose BuildRow lays out one row, and the content object of the list.
 */
#include "account/ranking_panel.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/pop_on_show.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

// Above the scene's screens, below the nickname screen, the confirm popup and the toast.
constexpr int kRankingSortOrder = kPopupSortOrder - 20;
constexpr Vec2 kWindowSize{960, 1560};
constexpr float kInner = 840;
constexpr float kRowHeight = 112;
constexpr Vec2 kTabSize{300, 112};
// Measured from the window's top. The tabs are centred at 235 and 112 tall, so they end at 291 and
// leave 39 above the board.
constexpr float kListTop = 330;
constexpr float kListBottom = 60;

Label& Cell(Widget row, const char* name, float from, float width, TextLook look, HAlign align) {
  Label& cell = Centred(Text(row, name, "", theme::kBody, look));
  // Must follow Centred, whose horizontal alignment it replaces.
  cell.layout.hAlign = align;
  Widget(cell.object())
      .Anchor({0, 0}, {0, 1})
      .Pivot({0, 0.5f})
      .rect()
      .SetOffsets({from, 8}, {from + width, -8});
  return cell;
}

// One row: the place in gold, the name, the wave reached.
void BuildRow(SceneObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({kInner, kRowHeight});
  Widget row(root);
  // The background takes no touches, so a press on it goes to what lies behind the row.
  SlicedImage(root, theme::kPillArt, theme::kPillBorder, theme::kNavy.WithAlpha(0.9f)).raycastTarget = false;
  auto& view = root.AddComponent<RankingRowUI>();
  // The columns run from 24 to 134, 150 to 590 and 590 to 796; widening one means moving the next.
  view.rankText = &Cell(row, "Rank", 24, 110, TextLook::Gold, HAlign::Center);
  view.nameText = &Cell(row, "Name", 150, 440, TextLook::OverArt, HAlign::Left);
  view.bestWaveText = &Cell(row, "BestWave", 590, 206, TextLook::OverArt, HAlign::Right);
}

const Template& RowTemplate() {
  // A function static, made on the first call and kept until the program ends, so the pointer the
  // panel stores stays valid after the builder returns.
  static const Template row{"RankingRow", BuildRow};
  return row;
}

}  // namespace

RankingPanelUI& BuildRankingPanel(Button* openButton) {
  RankingPanelUI* made = nullptr;
  World::Current().BuildDormant([&] {
    auto [holder, dialog, window] =
        DialogScreen("RankingCanvas", kRankingSortOrder, "RankingPanel", kWindowSize);
    Label& title = TitleRibbon(window, "");
    PopOnShow::AddTo(dialog.object(), window.rect());

    ThemedButton& close = IconButton(window, "Close", "ui/icons/close", Tone::Red, 104);
    // Centred 18 in from the window's top right corner, so a button of 104 sticks out 52 - 18 = 34
    // past both edges.
    Widget(close.object()).Anchor({1, 1}, {1, 1}).Pivot({0.5f, 0.5f}).rect().SetAnchoredPosition({-18, -18});

    Label& mine = Centred(Text(window, "MyBestWave", "", theme::kButtonText, TextLook::OnPanel));
    Widget(mine.object()).Size({kInner, 70}).At(kWindowSize.x / 2, 120);

    Widget tabs = Row(window, "Tabs", 24);
    tabs.Size({kInner, kTabSize.y}).At(kWindowSize.x / 2, 235);
    ThemedButton& top = ActionButton(tabs, "TopRanking", "전체 순위", Tone::Gold, kTabSize);
    ThemedButton& aroundMe = ActionButton(tabs, "AroundMe", "내 주변", Tone::Blue, kTabSize);

    Widget well = Panel(window, "Board", PanelLook::Navy);
    // Leaves a board 860 wide and 1560 - 330 - 60 = 1170 tall.
    well.Fill().rect().SetOffsets({50, kListBottom}, {-50, -kListTop});
    ScrollList list = VerticalList(well, "Rows", 12);
    list.view.Fill(18);
    // Shares the board with the list instead of having a strip of its own.
    Label& status = Centred(Text(well, "Status", "", theme::kButtonText));
    Widget(status.object()).Fill(40);

    auto& panel = holder.object().AddComponent<RankingPanelUI>();
    panel.root = &dialog.object();
    panel.openButton = openButton;
    panel.closeButton = &close;
    // The overall ranking tab doubles as the panel's refresh button.
    panel.refreshButton = &top;
    panel.aroundMeButton = &aroundMe;
    panel.contentRoot = &list.content.object();
    panel.rowPrefab = &RowTemplate();
    panel.titleText = &title;
    panel.statusText = &status;
    panel.myBestWaveText = &mine;
    // The shipped board shows real players only: an empty or failed load says so.
    panel.useLocalTestRankingWhenPlayFabFails = false;
    made = &panel;
  });
  return *made;
}

}  // namespace keg
