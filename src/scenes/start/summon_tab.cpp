/*
 * Builds the lobby's two summon banners, the ordinary draw above the premium one, and ties both to
 * a single GachaManager. Banner lays out a board and hands back references to the buttons and
 * labels that the manager needs; BuildSummonTab stores them in the manager's fields, writes the
 * fixed prices and routes the clicks. The widgets must therefore exist before the manager is
 * filled in. The premium choice popup goes under the lobby's popup layer rather than into the tab,
 * and the manager is given a pointer to it.
 */
#include <array>

#include "battle/units/unit_def.h"
#include "engine/scene/world.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/gacha/premium_gacha_choice_popup.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/start/shop_tabs.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr Vec2 kBanner{1000, 660};
constexpr float kBannerGap = 40;
constexpr Vec2 kArt{420, 310};
constexpr Vec2 kRates{470, 200};
constexpr float kRatesTop = 95;
constexpr float kPityY = 332;
constexpr float kAdLineY = 380;
constexpr float kPriceY = 452;
constexpr Vec2 kDrawButton{440, theme::kButtonHeight};
constexpr float kPriceWidth = 400;
constexpr Vec2 kChoiceWindow{860, 580};
constexpr Vec2 kChoiceButton{620, theme::kButtonHeight};

// What one banner gives the manager.
struct BannerParts {
  Button& once;
  Button& ten;
  Label& onceCost;
  Label& tenCost;
  Label& rates;
  Label& pity;
  Widget panel;
};

// Three of the kind's units side by side, the rarest in front.
void BannerArt(Widget banner, const std::array<const char*, 3>& units) {
  Widget art = Node(banner, "Art").Size(kArt).At(40 + kArt.x / 2, 90 + kArt.y / 2);
  // The glow is a 420 square in an art box 310 high, so it spills 55 above and below the box. It
  // is made before the units, as is the front unit after its neighbours, because later siblings
  // draw on top.
  Icon(art, "Back", "ui/glow", {kArt.x, kArt.x}).At(kArt.x / 2, kArt.y / 2).Get<Image>().color =
      Color::Hex(0xffe08a, 0.55f);
  Icon(art, "Left", units[0], {210, 210}).At(100, 200);
  Icon(art, "Right", units[1], {210, 210}).At(kArt.x - 100, 200);
  Icon(art, "Front", units[2], {260, 260}).At(kArt.x / 2, 170);
}

// Returns references into the scene tree, valid as long as the banner's objects live. The rate,
// pity and price labels start empty and the caller sees that they get their text. top is the
// banner's upper edge; half the height is added because At places the centre.
BannerParts Banner(Widget tab, const char* name, const char* title, float top,
                   const std::array<const char*, 3>& units, const char* currencyIcon, Tone tone) {
  Widget banner = Panel(tab, name, PanelLook::Wood).Size(kBanner).At(540, top + kBanner.y / 2);
  TitleRibbon(banner, title, 520);
  BannerArt(banner, units);

  // The right column shares one centre line, 1000 - 40 - 235 = 725. The rate card covers 95 to 295
  // and the pity line, centred on 332, covers 304 to 360.
  Widget rateCard =
      Panel(banner, "Rates").Size(kRates).At(kBanner.x - 40 - kRates.x / 2, kRatesTop + kRates.y / 2);
  Label& rates = Text(rateCard, "Text", "", theme::kSmall, TextLook::OnPanel);
  Widget(rates.object()).Fill(16);
  Centred(rates);
  Label& pity = Centred(Text(banner, "Pity", "", theme::kBody, TextLook::Gold));
  Widget(pity.object()).Size({kRates.x, 56}).At(kBanner.x - 40 - kRates.x / 2, kPityY);

  const float buttonY = kBanner.y - 40 - kDrawButton.y / 2;
  const auto drawButton = [&](const char* buttonName, const char* caption, float x) -> Button& {
    ThemedButton& button = ActionButton(banner, buttonName, caption, tone, kDrawButton);
    Widget(button.object()).At(x, buttonY);
    return button;
  };
  // The pill is a plain readout standing just above its draw button, so it gives up raycasts and
  // takes no taps itself.
  const auto price = [&](const char* pillName, float x) -> Label& {
    Counter pill = AmountPill(banner, pillName, currencyIcon, "", kPriceWidth);
    pill.widget.At(x, kPriceY);
    pill.widget.Get<Image>().raycastTarget = false;
    Centred(pill.amount);
    return pill.amount;
  };
  // The pair is centred on the banner with 40 between the buttons: centres at 500 - 220 - 20 = 260
  // and 740. The price pills reuse these positions, so each stays above its own button.
  const float left = kBanner.x / 2 - kDrawButton.x / 2 - 20;
  const float right = kBanner.x / 2 + kDrawButton.x / 2 + 20;
  Button& once = drawButton("Once", "1회 뽑기", left);
  Button& ten = drawButton("Ten", "10회 뽑기", right);
  return {once, ten, price("OnceCost", left), price("TenCost", right), rates, pity, banner};
}

// The popup component sits on a full-size holder and is added before the modal, since the modal's
// close callback refers to it. The two choice buttons are made without captions; their labels go
// to the popup to be filled in.
PremiumGachaChoicePopup& BuildChoicePopup(Widget popups) {
  Widget holder = Node(popups, "PremiumChoicePanel");
  holder.Fill();
  auto& popup = holder.object().AddComponent<PremiumGachaChoicePopup>();
  Modal& modal = LobbyModal(holder, "PremiumChoice", "고급 뽑기", kChoiceWindow, [&popup] { popup.Close(); });
  Label& message = Centred(Text(modal.body(), "Message", "", theme::kBody, TextLook::OnPanel));
  Widget(message.object())
      .Size({kChoiceWindow.x - 120, 100})
      .At(kChoiceWindow.x / 2 - 2 * theme::kPadding, 70);
  ThemedButton& gem = ActionButton(modal.body(), "Gem", "", Tone::Purple, kChoiceButton);
  Widget(gem.object()).At(kChoiceWindow.x / 2 - 2 * theme::kPadding, 230);
  ThemedButton& ad = ActionButton(modal.body(), "Ad", "", Tone::Green, kChoiceButton);
  Widget(ad.object()).At(kChoiceWindow.x / 2 - 2 * theme::kPadding, 390);
  // The icon hangs on the button's inner Face child, found by name, so that child has to exist
  // under this name.
  Icon(*ad.object().FindChild("Face"), "AdIcon", "ui/icons/ad", {72, 72}).At(70, kChoiceButton.y / 2 - 6);

  popup.root = &modal.object();
  popup.popTarget = modal.window;
  popup.juice = &holder.object().AddComponent<UIJuice>();
  // The title label is reached by path, so this line depends on the names the modal gives its
  // title nodes.
  popup.titleText = modal.window->object().Find("Title/Text")->GetComponent<Label>();
  popup.messageText = &message;
  popup.gemButton = &gem;
  popup.adButton = &ad;
  popup.closeButton = modal.closeButton.get();
  popup.gemButtonText = &ButtonLabel(gem);
  popup.adButtonText = &ButtonLabel(ad);
  return popup;
}

}  // namespace

// tab receives the visible banners, while holder carries the manager component. The second banner
// starts at 660 + 40 = 700. The returned manager lets the caller hook other screens up to the same
// instance.
GachaManager& BuildSummonTab(Widget tab, Widget holder, const LobbyContext& lobby, ConfirmPopup* confirm) {
  BannerParts normal = Banner(tab, "NormalSummon", "일반 뽑기", 0,
                              {"units/archer/icon", "units/Shaman/icon", "units/NormalViking/icon"},
                              "ui/icons/coin", Tone::Gold);
  BannerParts premium = Banner(tab, "PremiumSummon", "고급 뽑기", kBanner.y + kBannerGap,
                               {"units/Berserker/icon", "units/Valkyrie/icon", "units/DrunkenLord/icon"},
                               "ui/icons/gem", Tone::Purple);
  Label& adLine = Centred(Text(premium.panel, "AdDraw", "", theme::kSmall, TextLook::OverArt));
  Widget(adLine.object()).Size({kRates.x, 44}).At(kBanner.x - 40 - kRates.x / 2, kAdLineY);

  auto& gacha = holder.object().AddComponent<GachaManager>();
  gacha.unitDatabase = UnitDatabase::Loaded();
  gacha.rewardResultCanvas = &lobby.result;
  gacha.confirmPopup = confirm;
  gacha.floatingTextUI = &lobby.toast;
  gacha.premiumGachaChoicePopup = &BuildChoicePopup(lobby.popups);
  // The single ordinary draw has no fixed price written below: its price label belongs to the
  // manager, which uses it for the daily free draw text.
  gacha.dailyFreeNormalDrawText = &normal.onceCost;
  gacha.rarityProbText = &normal.rates;
  gacha.pityText = &normal.pity;
  gacha.premiumRarityProbText = &premium.rates;
  gacha.premiumPityText = &premium.pity;
  gacha.dailyAdPremiumDrawText = &adLine;
  // These prices are asked of the manager, not repeated here, and are written once while building.
  normal.tenCost.SetText(std::to_string(gacha.GetDrawCost(GachaType::Normal, 10)));
  premium.onceCost.SetText(std::to_string(gacha.GetDrawCost(GachaType::Premium, 1)));
  premium.tenCost.SetText(std::to_string(gacha.GetDrawCost(GachaType::Premium, 10)));

  normal.once.onClick.AddAuthored(gacha, [&gacha] { gacha.DrawOnce(); });
  normal.ten.onClick.AddAuthored(gacha, [&gacha] { gacha.DrawTen(); });
  premium.once.onClick.AddAuthored(gacha, &GachaManager::DrawPremiumOnce);
  premium.ten.onClick.AddAuthored(gacha, &GachaManager::DrawPremiumTen);
  return gacha;
}

}  // namespace keg
