// The lobby's screens as start_scene.cpp assembles them, and the cells they share. Each panel's
// component sits on an always-active object of the popup canvas and shows a child window, so that
// badges stay fresh and the panel can be found while it is closed.
#pragma once

#include <functional>
#include <string>

#include "meta/shop/shop_tab_bar_ui.h"
#include "scenes/kit/widget.h"

namespace keg {

class AttendanceRewardPageUI;
class Button;
class CanvasGroup;
class DailyShop;
class FloatingTextUI;
class GachaManager;
class Label;
class MailboxPanelUI;
class PendingRewardClaimButton;
class ProfileCanvasUI;
class QuestPanelUI;
class RewardResultCanvasUI;
class StageSelectUI;
class Template;
class UnitSelectPanelUI;
struct Sprite;

namespace kit {
class Modal;
}

// Canvas orders of the lobby: the home page, its popups, the result panel over them, and the
// loading cover over everything but the shared popups and the toast.
constexpr int kHomeSortOrder = 0;
constexpr int kLobbyPopupSortOrder = 100;
constexpr int kResultSortOrder = 200;
constexpr int kLoadingSortOrder = 5000;

// A reward tile (StageSelectRewardItemUI): glow, face, icon, amount and its state marks. It takes
// the size its layout gives it.
const Template& RewardCellTemplate();
// The same tile with its label (the unit's name, "골드", ...) under it, for the result panel.
const Template& NamedRewardCellTemplate();
// The currency and shard pictures the reward views are given.
const Sprite* GoldSprite();
const Sprite* GemSprite();
const Sprite* ShardSprite();

// A tab of a ShopTabBarUI row: a pill that takes the bar's colours, and its caption. `page` is what
// the bar shows while the tab is chosen; null when something else switches the pages.
ShopTabBarUI::Tab LobbyTab(kit::Widget row, const char* name, const char* caption, Vec2 size,
                           SceneObject* page);

// A modal whose component shows and hides it: `close` runs once it has gone, however it went (its
// close button, a tap on the dim). Openers call the component's Open, then the modal's Show.
kit::Modal& LobbyModal(kit::Widget popups, std::string name, std::string title, Vec2 windowSize,
                       std::function<void()> close);

RewardResultCanvasUI& BuildResultPanel();
MailboxPanelUI& BuildMailbox(kit::Widget popups, RewardResultCanvasUI& result, FloatingTextUI& toast);
UnitSelectPanelUI& BuildPrePick(kit::Widget popups);

StageSelectUI& BuildStagePicker(kit::Widget popups, RewardResultCanvasUI& result, FloatingTextUI& toast,
                                UnitSelectPanelUI& prePick);

// The cover both starts show while a run is being prepared: a tip over the keg's backdrop.
struct LoadingCover {
  CanvasGroup& group;
  Label& tip;
};
LoadingCover BuildLoadingCover();

// The home page and what it opens; the scene wires the openers.
struct HomePage {
  kit::Widget canvas;
  Button& stagePickerButton;
  Button& mailButton;
  SceneObject& mailBadge;
  Button& rankingButton;
  Button& attendanceButton;
  Button& questButton;
  SceneObject& questBadge;
  Button& settingsButton;
  Button& guideButton;
  PendingRewardClaimButton& milestone;
};
HomePage BuildHomePage(StageSelectUI& picker, LoadingCover cover);

// What the lobby's pages share: the popup canvas their panels open on, the result panel and the
// toast.
struct LobbyContext {
  kit::Widget popups;
  RewardResultCanvasUI& result;
  FloatingTextUI& toast;
};

// The shop and unit pages beside the home page, each a full-screen canvas whose content slides,
// the bottom bar that switches between the three, and the top bar with the currencies over them.
// `root` holds every canvas of the lobby, so that the in-place start hides them all at once;
// home, shop and unit are the sliding nodes the pages' pieces go under.
struct LobbyPages {
  SceneObject& root;
  kit::Widget home;
  kit::Widget shop;
  kit::Widget unit;
  kit::Widget bottomBar;
  Button& homeButton;  // the bar's, a visit home like the navigator's own
};
LobbyPages BuildLobbyPages(kit::Widget home);
// The shop page: summons, the daily shard shop, and an empty "ProductsTab" page for the store's
// product cards, each behind its tab.
struct ShopPage {
  kit::Widget productsTab;
  GachaManager& gacha;
  DailyShop& dailyShop;
};
ShopPage BuildShopPage(kit::Widget page, const LobbyContext& lobby);
void BuildUnitPage(kit::Widget page, const LobbyContext& lobby);

// The popups the home page's side buttons open: quests, attendance, and the profile (with the
// sound switch, coupons and the withdrawal).
QuestPanelUI& BuildQuestPanel(const LobbyContext& lobby);
AttendanceRewardPageUI& BuildAttendancePage(const LobbyContext& lobby);
ProfileCanvasUI& BuildProfilePanel(const LobbyContext& lobby);

// The guide ("게임 방법"): how to play, the units and the enemies, each a tab of one scrolling page.
// `opener` opens and closes it; its own close button and the dim close it.
void BuildGuidePanel(const LobbyContext& lobby, Button& opener);
// Makes each click of `button` record "button_click" with `buttonId`.
void RecordsClicks(Button& button, std::string buttonId);
// Makes `button` open the game's how-to-play page in the browser, and record its click under
// `analyticsId`.
void OpensHowToPlayPage(Button& button, std::string analyticsId);

}  // namespace keg
