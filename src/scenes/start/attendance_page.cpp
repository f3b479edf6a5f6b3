/*
 * Builds the lobby's attendance window: a modal with a heading, the remaining period, a grid of
 * day tiles and a message line. BuildAttendancePage lays out the grid and calls BuildDay for each
 * tile, then AddLegendCard reworks the last one. The texts that change are left empty here; the
 * builders only hand the page and its day buttons pointers to the pieces. Those pieces belong to
 * the scene objects, so the pointers hold only as long as the objects do.
 */
#include <string>

#include "engine/render/sprite_sheet.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "meta/attendance/attendance_reward_page_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "run/shop/spin_choice_item_ui.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/run/shop_panel.h"
#include "scenes/start/lobby_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{980, 1100};
constexpr Vec2 kDay{204, 300};
// Two grid columns and the gap between them: 2 * 204 + 20 = 428. The 20 has to match kGap, or the
// last tile no longer ends flush with the row above.
constexpr Vec2 kLegendDay{2 * kDay.x + 20, kDay.y};
constexpr float kGap = 20;
constexpr float kIcon = 110;
constexpr Vec2 kLegendCard{200, 222};
constexpr float kDayCaptionHeight = 56;
constexpr float kDayCaptionMargin = 10;
constexpr float kGridTop = 150;
constexpr Color kClaimableGreen = Color::Hex(0x4caf50);
constexpr Color kPastShade = Color::Hex(0x2b1a12, 0.55f);

// Builds one tile and wires its parts into the day button component. Children are added back to
// front, glow, icon, amount, pill and shade, because later siblings draw over earlier ones.
AttendanceRewardDayButton& BuildDay(SceneObject& parent, int day, Vec2 size, Vec2 centre) {
  Widget root = Node(parent, "Day" + std::to_string(day));
  root.Size(size).At(centre);
  Image& frame = SlicedImage(root.object(), theme::kCardArt, theme::kCardBorder);
  // The frame takes the taps for the whole tile; the pictures laid over it turn their own raycasts
  // off so they don't swallow them.
  frame.raycastTarget = true;
  auto& button = root.object().AddComponent<AttendanceRewardDayButton>();
  button.button = &root.object().AddComponent<Button>();
  button.frameImage = &frame;

  Label& caption = Centred(Text(root, "DayText", "", theme::kSmall + 4, TextLook::OnPanel));
  Widget(caption.object()).Dock(Edge::Top, kDayCaptionHeight, kDayCaptionMargin);
  button.dayText = &caption;

  const float iconY = size.y * 0.48f;
  Widget glow = Icon(root, "Glow", "ui/glow", {kIcon + 70, kIcon + 70});
  glow.At(size.x / 2, iconY).Get<Image>().raycastTarget = false;
  button.rewardGlowImage = &glow.Get<Image>();
  const Sprite* glowSprite = FindSprite("ui/glow");
  // All three reward kinds share one glow sprite.
  button.goldGlowSprite = button.gemGlowSprite = button.shardsGlowSprite = glowSprite;

  Widget icon = Icon(root, "Icon", "ui/icons/coin", {kIcon, kIcon});
  icon.At(size.x / 2, iconY).Get<Image>().raycastTarget = false;
  button.rewardImage = &icon.Get<Image>();

  Label& amount = Centred(Text(root, "Amount", "", theme::kBody, TextLook::OverArt));
  Widget(amount.object()).Dock(Edge::Bottom, 60, 14);
  button.amountText = &amount;

  Widget claimable = Node(root, "Claimable");
  // Pinned to the middle of the bottom edge and moved 6 down, so the pill hangs slightly out of
  // the tile.
  claimable.Size({150, 48}).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, -6});
  SlicedImage(claimable.object(), theme::kPillArt, theme::kPillBorder, kClaimableGreen).raycastTarget = false;
  Label& take = Centred(Text(claimable, "Text", "받기", theme::kSmall));
  Widget(take.object()).Fill();
  button.claimableStateObject = &claimable.object();

  // Comes after the icon and the amount so that its shade dims them and the check stands on top.
  Widget past = Node(root, "Claimed");
  past.Fill(6);
  past.object().AddComponent<Image>().color = kPastShade;
  past.Get<Image>().raycastTarget = false;
  Icon(past, "Check", "ui/icons/check", {110, 110}).Get<Image>().raycastTarget = false;
  button.claimedMark = &past.object();
  return button;
}

// The seventh day shows the week's legend as its card instead of an icon.
void AddLegendCard(AttendanceRewardDayButton& day, Vec2 size) {
  Widget holder = Node(day.object(), "LegendCard");
  // Below the day's caption, in the middle of what is left.
  const float below = kDayCaptionHeight + kDayCaptionMargin;
  // For a 300 high tile the caption takes 66, so the centre is 66 + 234 / 2 = 183 and the 222 high
  // card runs from 72 to 294.
  holder.Size(kLegendCard).At(size.x / 2, below + (size.y - below) * 0.5f);
  SpinChoiceItemUI& card = BuildOfferCard(holder, "Card", kLegendCard);
  // Only for show: taps go to the day under it.
  card.object().GetComponent<CanvasGroup>()->blocksRaycasts = false;
  day.weeklyLegendCardRoot = &holder.object();
  day.weeklyLegendSpinCardView = &card;
  day.frameColorMode = AttendanceRewardDayButton::FrameColorMode::Legend;
  // The card stands in the middle; the amount moves to its right.
  day.amountText->layout.size = theme::kTitle;
  Widget(day.amountText->object())
      .Size({150, 80})
      .Anchor({1, 0.5f}, {1, 0.5f})
      .rect()
      .SetAnchoredPosition({-70, 0});
}

}  // namespace

// The page component sits on the holder, and the modal is built under it. The page has to exist
// before the modal, whose close callback keeps a reference to it.
AttendanceRewardPageUI& BuildAttendancePage(const LobbyContext& lobby) {
  Widget holder = Node(lobby.popups, "AttendancePage");
  holder.Fill();
  auto& page = holder.object().AddComponent<AttendanceRewardPageUI>();
  Modal& modal = LobbyModal(holder, "Attendance", "출석 보상", kWindow, [&page] { page.Close(); });
  Widget body(modal.body());

  Label& current = Centred(Text(body, "CurrentDay", "", theme::kTitle, TextLook::OnPanel));
  Widget(current.object()).Dock(Edge::Top, 70, 0);
  Label& left = Centred(Text(body, "Remaining", "", theme::kSmall, TextLook::OnPanel));
  // The 74 clears the 70 high line above with 4 to spare.
  Widget(left.object()).Dock(Edge::Top, 44, 0).Nudge({0, 74});
  Label& message = Centred(Text(body, "Message", "", theme::kBody, TextLook::OnPanel));
  Widget(message.object()).Dock(Edge::Bottom, 70, 0);

  Widget grid = Node(body, "Days");
  // Four tiles and three gaps: 4 * 204 + 3 * 20 = 876 wide, and two rows make 620 high.
  const float width = 4 * kDay.x + 3 * kGap;
  grid.Size({width, 2 * kDay.y + kGap}).Anchor({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1});
  grid.rect().SetAnchoredPosition({0, -kGridTop});
  for (int day = 1; day <= AttendanceRewardPageUI::kDays; ++day) {
    const int index = day - 1;
    const bool last = day == AttendanceRewardPageUI::kDays;
    const Vec2 size = last ? kLegendDay : kDay;
    const float row = index < 4 ? 0 : 1;
    const float column = index < 4 ? index : index - 4;
    // Four days fill the first row and the rest the second. Day 7 has index 6, so column 2 of row
    // 1: x = 2 * 224 + 428 / 2 = 662, and its right edge lands on 876, the grid's width.
    const Vec2 centre{column * (kDay.x + kGap) + size.x / 2, row * (kDay.y + kGap) + kDay.y / 2};
    AttendanceRewardDayButton& button = BuildDay(grid, day, size, centre);
    // Must follow BuildDay, since it moves the amount label made there.
    if (last) AddLegendCard(button, size);
    page.weeklyDayButtons[static_cast<size_t>(index)] = &button;
  }

  page.root = &modal.object();
  page.currentDayText = &current;
  page.remainingPeriodText = &left;
  page.messageText = &message;
  page.juice = &holder.object().AddComponent<UIJuice>();
  page.juiceTarget = modal.window;
  page.rewardResultCanvas = &lobby.result;
  page.floatingTextUI = &lobby.toast;
  return page;
}

}  // namespace keg
