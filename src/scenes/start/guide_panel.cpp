#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/enemy_catalog.h"
#include "battle/units/unit_def.h"
#include "engine/widgets/button.h"
#include "meta/units/owned_unit_card_view.h"
#include "platform/links.h"
#include "platform/platform_services.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/start/unit_page_parts.h"
#include "ui/button_actions.h"
#include "ui/canvas_auto_enabler.h"
#include "ui/content_height_switcher.h"
#include "ui/grid_auto_square.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr Vec2 kWindow{920, 1500};
// The modal's body inside the window: its padding on both sides.
constexpr float kBodyWidth = kWindow.x - theme::kPadding * 4;
constexpr Vec2 kTab{250, 100};
constexpr float kTabGap = 24;
constexpr float kViewTop = kTab.y + 30;
constexpr float kPageWidth = kBodyWidth - 16;
constexpr float kPagePadding = 12;
constexpr float kEnemyRow = 170;
constexpr float kEnemyIcon = 130;
constexpr float kLinkRow = 170;
constexpr Vec2 kLinkButton{560, theme::kButtonHeight};
constexpr Color kRowTint = Color::Hex(0xead3a0);
constexpr const char* kHowToPlayPage = "how_to_play.html";

struct Section {
  const char* title;
  const char* text;
};
constexpr std::array<Section, 5> kHowToPlay{{
    {"목표",
     "몰려오는 적에게서 맥주통을 지키세요. 적이 방어선을 넘으면 맥주통의 체력이 줄고, 0이 되면 "
     "패배합니다."},
    {"뽑기와 배치",
     "상점을 돌려 유닛을 뽑고 맥주로 값을 치르세요. 뽑은 유닛은 끌어서 보드의 빈칸에 "
     "놓습니다."},
    {"합성", "같은 유닛을 겹쳐 놓으면 하나로 합쳐져 레벨이 오르고 더 강해집니다."},
    {"전투", "전투를 시작하면 유닛들이 적과 싸웁니다. 마지막 웨이브까지 버티면 스테이지 클리어!"},
    {"성장", "로비에서 유닛을 소환하고, 모은 조각과 골드로 레벨을 올리세요."},
}};

// A page of the scrolled content: a column as wide as the page that is as tall as what it holds.
Widget GuidePage(Widget content, const char* name) {
  Widget page = Column(content, name, theme::kSpacing);
  page.Anchor({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).Width(kPageWidth);
  page.rect().SetAnchoredPosition({0, 0});
  auto& column = page.Get<VerticalLayout>();
  column.padding = {kPagePadding, kPagePadding, kPagePadding, kPagePadding};
  column.childControlWidth = column.childControlHeight = true;
  column.childForceExpandWidth = true;
  FitContent(page, false, true);
  page.object().SetActive(false);  // the enabler or its tab switches it on
  return page;
}

// Text that takes the height its lines need at the page's width.
Label& PageText(Widget page, std::string name, std::string text, float size, TextLook look) {
  Label& label = Text(page, std::move(name), std::move(text), size, look);
  label.layout.autoShrink = false;
  return label;
}

// A row of fixed height in a page, for pieces placed by hand inside it.
Widget PageRow(Widget page, std::string name, float height) {
  Widget row = Node(page, std::move(name)).Prefer({kPageWidth - kPagePadding * 2, height});
  return row;
}

void HowToPlayPage(Widget page) {
  int n = 0;
  for (const Section& section : kHowToPlay) {
    const std::string id = std::to_string(n++);
    PageText(page, "Heading" + id, section.title, theme::kTitle * 0.8f, TextLook::Gold);
    PageText(page, "Text" + id, section.text, theme::kBody, TextLook::OnPanel);
  }
  Widget row = PageRow(page, "Link", kLinkRow);
  ThemedButton& link = ActionButton(row, "PageLink", "자세한 설명 보기", Tone::Blue, kLinkButton);
  Widget(link.object()).At((kPageWidth - kPagePadding * 2) / 2, kLinkRow / 2);
  OpensHowToPlayPage(link, "guide_page");
}

// Every unit of the catalogue, in its order, as the collection shows it: frame, portrait and name.
void UnitsPage(Widget page) {
  PageText(page, "Intro", "모을 수 있는 유닛들입니다.", theme::kBody, TextLook::OnPanel);
  const std::shared_ptr<const UnitDatabase> units = UnitDatabase::Loaded();
  const int count = units ? static_cast<int>(units->units.size()) : 0;
  const float width = kPageWidth - kPagePadding * 2;
  Widget grid = Node(page, "UnitGrid").Width(width);
  auto& square = grid.object().AddComponent<GridAutoSquareByHeight>();
  // The band leaves room at the sides for the glow of the rarer cards.
  square.grid = {.columns = 4,
                 .xMin = 0.03f,
                 .xMax = 0.97f,
                 .spacingX = 14,
                 .spacingY = 14,
                 .paddingTop = 6,
                 .paddingBottom = 6,
                 .heightRatio = 1.3f,
                 .minCellWidth = 120};
  // The page's column places the grid; the grid only sizes itself and its cells.
  square.forceContentTopPivot = false;
  const std::optional<SquareGrid> laid = LayOutSquareGrid(square.grid, width, count);
  if (!laid) return;
  grid.Prefer({width, laid->height});
  for (int i = 0; i < count; ++i) {
    const UnitDef& def = units->units[static_cast<size_t>(i)];
    Widget cell = Node(grid, "Unit_" + def.id).Size(laid->cell);
    UnitCardFace(cell.object(), laid->cell, true).BindBattleDeck(&def);
  }
}

// One row for each kind of enemy: the first of those that share a description stands for them.
void EnemiesPage(Widget page) {
  PageText(page, "Intro", "스테이지마다 이런 적들이 몰려옵니다.", theme::kBody, TextLook::OnPanel);
  auto catalog = EnemyCatalog::Load();
  if (!catalog) return;
  std::vector<std::string> seen;
  const float width = kPageWidth - kPagePadding * 2;
  for (const EnemyRecord& enemy : (*catalog)->enemies) {
    if (std::ranges::find(seen, enemy.enemyDescription) != seen.end()) continue;
    seen.push_back(enemy.enemyDescription);
    Widget row = PageRow(page, "Enemy_" + enemy.id, kEnemyRow);
    Widget back = Panel(row, "Back").Fill();
    back.Get<Image>().color = kRowTint;
    back.Get<Image>().raycastTarget = false;
    Icon(row, "Icon", enemy.PreviewIcon(), {kEnemyIcon, kEnemyIcon}).At(20 + kEnemyIcon / 2, kEnemyRow / 2);
    const float textX = kEnemyIcon + 50;
    const float textWidth = width - textX - 24;
    Label& name = Text(row, "Name", enemy.enemyTitle, theme::kBody, TextLook::Gold);
    name.layout.hAlign = HAlign::Left;
    name.layout.vAlign = VAlign::Middle;
    Widget(name.object()).Size({textWidth, 52}).At(textX + textWidth / 2, 44);
    Label& text = Text(row, "Text", enemy.enemyDescription, theme::kSmall, TextLook::OnPanel);
    text.layout.hAlign = HAlign::Left;
    text.layout.vAlign = VAlign::Top;
    Widget(text.object()).Size({textWidth, 84}).At(textX + textWidth / 2, 118);
  }
}

}  // namespace

void OpensHowToPlayPage(Button& button, std::string analyticsId) {
  auto& link = button.object().AddComponent<OpenURLButton>();
  link.url = OwnPageLink(kHowToPlayPage);
  link.links = Platform().links;
  button.onClick.AddAuthored(link, &OpenURLButton::Open);
  RecordsClicks(button, std::move(analyticsId));
}

void BuildGuidePanel(const LobbyContext& lobby, Button& opener) {
  Widget holder = Node(lobby.popups, "GuidePanel");
  holder.Fill();
  Modal& modal = MakeModal(holder, "Guide", "게임 방법", kWindow);
  Widget body(modal.body());

  auto& panel = holder.object().AddComponent<UIShowHideWithJuice>();
  panel.target = &modal.object();
  panel.popTarget = modal.window;
  panel.juice = &holder.object().AddComponent<UIJuice>();
  panel.animateClose = true;
  // The dim and the close button close it through the panel, which shrinks it first.
  modal.close = [shown = Ref<UIShowHideWithJuice>(&panel)] {
    if (shown) shown->Close();
  };
  opener.onClick.AddAuthored(panel, &UIShowHideWithJuice::Toggle);

  ScrollList view = ScrollView(body, "Pages");
  view.view.Fill().rect().SetOffsets({0, 0}, {0, -kViewTop});
  const std::array<Widget, 3> pages{GuidePage(view.content, "HowToPlayPage"),
                                    GuidePage(view.content, "UnitsPage"),
                                    GuidePage(view.content, "EnemiesPage")};
  HowToPlayPage(pages[0]);
  UnitsPage(pages[1]);
  EnemiesPage(pages[2]);

  auto& switcher = body.object().AddComponent<ContentHeightSwitcher>();
  switcher.content = &view.content.rect();
  for (const Widget& page : pages) switcher.panels.push_back(&page.rect());
  switcher.paddingTop = switcher.paddingBottom = static_cast<int>(theme::kSpacing);
  // The first page wakes with the scene; the others wait for their tabs.
  holder.object().AddComponent<CanvasAutoEnabler>().targets = {&pages[0].object()};

  Widget row = Row(body, "Tabs", kTabGap).Size({3 * kTab.x + 2 * kTabGap, kTab.y});
  row.Anchor({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).rect().SetAnchoredPosition({0, 0});
  auto& bar = row.object().AddComponent<ShopTabBarUI>();
  bar.normalTextColor = theme::kMutedText;
  // Reopened, the guide keeps the page it showed, and so does the bar.
  bar.selectDefaultOnEnable = false;
  const std::array<const char*, 3> captions{"기본", "유닛", "적"};
  for (int i = 0; i < 3; ++i) {
    ShopTabBarUI::Tab tab =
        LobbyTab(row, ("Tab" + std::to_string(i)).c_str(), captions[static_cast<size_t>(i)], kTab, nullptr);
    tab.button->onClick.AddAuthored(switcher, [&switcher, scroll = Ref<ScrollRect>(&view.scroll), i] {
      switcher.ShowPanel(i);
      if (!scroll) return;
      scroll->StopMovement();
      scroll->SetNormalizedPosition({0, 1});
    });
    bar.tabs.push_back(tab);
  }
  bar.SelectTab(0);
}

}  // namespace keg
