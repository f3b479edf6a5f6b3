#include <array>

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "meta/home/button_scale_selector.h"
#include "meta/home/gold_ui.h"
#include "meta/home/page_navigator.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/player_name_text_ui.h"
#include "ui/save_status_ui.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

// Under the pages the lobby's own backdrop, so that the band a slide uncovers is never bare.
constexpr int kBackdropSortOrder = kHomeSortOrder - 10;
constexpr int kPageSortOrder = kHomeSortOrder + 1;
constexpr int kTopBarSortOrder = kLobbyPopupSortOrder - 20;
constexpr int kBottomBarSortOrder = kLobbyPopupSortOrder - 10;
constexpr float kHiddenY = -1200;
constexpr float kBottomBarHeight = 190;
constexpr Vec2 kBarButton{300, 160};
constexpr float kBarIcon = 86;
constexpr float kBarCaption = 52;
constexpr Vec3 kChosenScale{1.15f, 1.15f, 1};
constexpr float kTopBar = 150;
constexpr float kTopOverhang = 30;
constexpr float kAvatar = 120;
constexpr Vec2 kSaveNotice{680, 130};  // between the home page's side buttons
constexpr float kSaveNoticeGap = 16;
// What the name and both counters show while the record is not held: no value the player owns.
constexpr const char* kUnknownValue = "-";
constexpr const char* kSaveFailingNotice = "저장 데이터를 불러오지 못했습니다.\n다시 시도하는 중...";

// The page's content, under a node that slides; hidden pages wait below, transparent and letting
// taps through.
Widget SlideNode(SceneObject& canvas, bool shown) {
  Widget page = Node(canvas, "Page");
  page.Fill();
  auto& group = page.object().AddComponent<CanvasGroup>();
  auto& slide = page.object().AddComponent<SlidePage>();
  slide.fromY = kHiddenY;
  if (!shown) {
    page.rect().SetAnchoredPosition({0, kHiddenY});
    group.alpha = 0;
    group.blocksRaycasts = false;
    group.interactable = false;
  }
  return page;
}

Widget Page(SceneObject& lobby, std::string name) {
  Widget canvas = Screen(std::move(name), kPageSortOrder);
  canvas.object().SetParent(&lobby, false);
  Widget page = SlideNode(canvas, false);
  SceneBackdrop(page, "world/bg_forest");
  return page;
}

// The home page's pieces move under its sliding node, as they are.
Widget HomeSlide(Widget home) {
  const std::vector<SceneObject*> pieces = home.object().children();
  Widget page = SlideNode(home, true);
  for (SceneObject* piece : pieces) piece->SetParent(&page.object(), false);
  return page;
}

// Under the bar, while the record cannot be read: why the name and the counters are blank.
void BuildSaveNotice(Widget screen) {
  Widget notice = Panel(screen, "SaveNotice", PanelLook::Navy).Size(kSaveNotice);
  notice.At(540, kTopBar + kSaveNoticeGap + kSaveNotice.y / 2);
  notice.Get<Image>().raycastTarget = false;
  Label& text = Centred(Text(notice, "Text", kSaveFailingNotice, theme::kSmall));
  Widget(text.object()).Fill(theme::kPadding / 2);
  screen.object().AddComponent<SaveStatusUI>().root = &notice.object();
  notice.object().SetActive(false);
}

// The avatar (the hidden reset), the nickname and both currencies, over every page.
void BuildTopBar(SceneObject& lobby) {
  Widget screen = Screen("TopBar", kTopBarSortOrder);
  screen.object().SetParent(&lobby, false);
  Widget bar = Panel(screen, "Bar", PanelLook::Navy);
  bar.Dock(Edge::Top, kTopBar + kTopOverhang).Nudge({0, -kTopOverhang});
  const float middle = kTopOverhang + kTopBar * 0.5f;

  Widget avatar = Icon(bar, "Avatar", "units/NormalViking/icon", {kAvatar, kAvatar});
  avatar.At(24 + kAvatar / 2, middle);
  avatar.Get<Image>().raycastTarget = true;
  BuildHiddenReset(avatar.object());
  PlayerNameTextUI& name = BuildPlayerNameLabel(bar);
  name.emptyText = kUnknownValue;
  Widget(name.object()).Size({300, 70}).At(320, middle);

  Counter gold = AmountPill(bar, "gold", "ui/icons/coin", "0", 250);
  gold.widget.At(640, middle);
  Counter gem = AmountPill(bar, "gem", "ui/icons/gem", "0", 250);
  gem.widget.At(922, middle);
  auto& counter = bar.object().AddComponent<GoldUI>();
  counter.goldText = &gold.amount;
  counter.gemText = &gem.amount;
  counter.unknownAmountText = kUnknownValue;
  BuildSaveNotice(screen);
}

ThemedButton& BarButton(SceneObject& parent, const char* name, const char* caption, const char* icon,
                        float x) {
  ThemedButton& button = ActionButton(parent, name, caption, Tone::Gold, kBarButton);
  Widget(button.object()).At(x, kBottomBarHeight / 2);
  Label& label = ButtonLabel(button);
  label.layout.size = theme::kSmall + 4;
  Widget(label.object()).Dock(Edge::Bottom, kBarCaption, 6);
  SceneObject& face = *button.object().FindChild("Face");
  Icon(face, "Icon", icon, {kBarIcon, kBarIcon}).At(kBarButton.x / 2, kBarIcon / 2 + 10);
  return button;
}

}  // namespace

LobbyPages BuildLobbyPages(Widget home) {
  SceneObject& lobby = *SceneObject::Create("Lobby");
  Widget backdrop = Screen("LobbyBackdrop", kBackdropSortOrder);
  backdrop.object().SetParent(&lobby, false);
  SceneBackdrop(backdrop, "world/bg_forest");
  home.object().SetParent(&lobby, false);
  BuildTopBar(lobby);

  const Widget homePage = HomeSlide(home);
  const Widget shopPage = Page(lobby, "ShopPage");
  const Widget unitPage = Page(lobby, "UnitPage");

  Widget bottomBar = Screen("BottomBar", kBottomBarSortOrder);
  bottomBar.object().SetParent(&lobby, false);
  Widget bar = Panel(bottomBar, "Bar", PanelLook::Wood).Dock(Edge::Bottom, kBottomBarHeight);
  auto& navigator = bar.object().AddComponent<PageNavigator>();
  navigator.home = homePage.object().GetComponent<SlidePage>();
  navigator.shop = shopPage.object().GetComponent<SlidePage>();
  navigator.unit = unitPage.object().GetComponent<SlidePage>();

  // The selector takes its buttons in child order: home, shop, the third; they sit left to right
  // as shop, home, units.
  Widget buttons = Node(bar, "Buttons");
  buttons.Fill();
  const float third = 1080.0f / 3;
  ThemedButton& homeButton = BarButton(buttons, "홈", "홈", "world/keg", third * 1.5f);
  ThemedButton& shopButton = BarButton(buttons, "상점", "상점", "ui/icons/coin", third * 0.5f);
  ThemedButton& unitButton = BarButton(buttons, "유닛", "유닛", "units/NormalViking/icon", third * 2.5f);
  homeButton.onClick.AddAuthored(navigator, &PageNavigator::ShowHome);
  shopButton.onClick.AddAuthored(navigator, &PageNavigator::ShowShop);
  unitButton.onClick.AddAuthored(navigator, &PageNavigator::ShowUnit);
  auto& selector = buttons.object().AddComponent<ButtonScaleSelector>();
  selector.selectedScale = kChosenScale;
  return {lobby, homePage, shopPage, unitPage, bottomBar, homeButton};
}

}  // namespace keg
