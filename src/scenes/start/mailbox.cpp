/*
 * Builds the mailbox popup and the template of its mail rows. The panel's component sits on a
 * holder that fills the popup canvas, and the modal under that holder is the part it shows. The
 * component is handed the list's content node and the row template to fill it with, and each row
 * in turn gets a grid and the reward tile template for its own rewards. Hiding the modal calls
 * back into the component's Close, which keeps the two in step.
 */
#include "battle/units/unit_def.h"
#include "engine/scene/template.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/mail/reward_mail_item_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{980, 1400};
constexpr float kRowHeight = 250;
constexpr Vec2 kRewardCell{132, 132};
constexpr Vec2 kClaimButton{200, theme::kButtonHeight};
constexpr Vec2 kClaimedStamp{250, 96};
// The strip kept free under the list for the claim-all button: its height and one padding.
constexpr float kFooter = theme::kButtonHeight + theme::kPadding;
constexpr Color kClaimedTint = Color::Hex(0xb8ad9c);

// Measured on a row 860 x 250, the title takes the upper left, the remaining time the upper right,
// the rewards the lower left and the claim button the lower right.
void BuildMailRow(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget row(root);
  row.Size({860, kRowHeight}).Prefer({860, kRowHeight});
  Widget face = Panel(row, "Face");
  face.Fill();
  auto& item = root.AddComponent<RewardMailItemUI>();
  // The face's image is what takes the claimed tint, so the row's whole background changes with
  // its state.
  item.stateColorTarget = &face.Get<Image>();
  item.claimedColor = kClaimedTint;

  Label& title = Text(face, "Title", "", theme::kBody, TextLook::OnPanel);
  // Ends 250 short of the right edge, at 610 of 860; the remaining time starts at 620, so a long
  // title has to stay clear of it.
  Widget(title.object()).Anchor({0, 1}, {1, 1}).Pivot({0, 1}).rect().SetOffsets({32, -76}, {-250, -20});
  item.titleText = &title;
  Label& days = Text(face, "Remaining", "", theme::kSmall, TextLook::OnPanel);
  Widget(days.object()).Anchor({1, 1}, {1, 1}).Pivot({1, 1}).rect().SetOffsets({-240, -70}, {-28, -22});
  days.layout.hAlign = HAlign::Right;
  item.remainingTimeText = &days;

  // Four columns of 132 with gaps of 12 make a step of 144, hence the width of 4 * 144 = 576. The
  // height is that of a single line, from 22 to 154, below the title's lower edge at 174; a fifth
  // reward would not fit.
  Widget rewards = Grid(face, "Rewards", kRewardCell, {12, 0}, 4);
  rewards.Anchor({0, 0}, {0, 0})
      .Pivot({0, 0})
      .rect()
      .SetOffsets({32, 22}, {32 + 4 * 144, 22 + kRewardCell.y});
  item.rewardItemRoot = &rewards.rect();
  item.rewardItemPrefab = &RewardCellTemplate();
  item.unitDatabase = UnitDatabase::Loaded();
  item.goldSprite = GoldSprite();
  item.gemSprite = GemSprite();
  // Shards look the same whatever the unit's rank: the general sprite and the four ranked ones are
  // one picture.
  item.shardSprite = item.normalShardSprite = item.rareShardSprite = item.heroShardSprite =
      item.legendShardSprite = ShardSprite();

  ThemedButton& claim = ActionButton(face, "Claim", "받기", theme::Tone::Green, kClaimButton);
  // Placed by its centre: half the width plus 28 leaves a margin of 28 on the right. The wider
  // stamp uses the same sum, so both end at the same edge.
  Widget(claim.object()).Anchor({1, 0}, {1, 0}).rect().SetAnchoredPosition({-28 - kClaimButton.x / 2, 90});
  item.claimButton = &claim;

  // In the claim button's place once the mail is claimed.
  Widget claimed = DoneStamp(face, "Claimed", "수령 완료", kClaimedStamp);
  claimed.Anchor({1, 0}, {1, 0}).rect().SetAnchoredPosition({-28 - kClaimedStamp.x / 2, 90});
  item.claimedStateObject = &claimed.object();
}

const Template& MailRowTemplate() {
  static const Template row("lobby/mail_row", BuildMailRow);
  return row;
}

}  // namespace

MailboxPanelUI& BuildMailbox(Widget popups, RewardResultCanvasUI& result, FloatingTextUI& toast) {
  Widget holder = Node(popups, "MailboxPanel");
  holder.Fill();
  // Added before the modal, whose callback holds a reference to it; both live under the holder.
  auto& mailbox = holder.object().AddComponent<MailboxPanelUI>();
  Modal& modal = LobbyModal(holder, "Mailbox", "우편함", kWindow, [&mailbox] { mailbox.Close(); });

  ScrollList list = VerticalList(modal.body(), "Mails", theme::kSpacing);
  // Lifts the list's lower edge by the footer, or the last rows would lie under the claim-all
  // button.
  list.view.Fill().rect().SetOffsets({0, kFooter}, {0, 0});
  Label& empty =
      Centred(Text(modal.body(), "Empty", "받은 메일이 없습니다.", theme::kBody, TextLook::OnPanel));
  Widget(empty.object()).Size({700, 100}).At(kWindow.x / 2 - 2 * theme::kPadding, 400);
  ThemedButton& claimAll = ActionButton(modal.body(), "ClaimAll", "모두 받기", theme::Tone::Gold);
  Widget(claimAll.object()).Pin(Edge::Bottom, 0);

  mailbox.panelRoot = &modal.object();
  mailbox.contentRoot = &list.content.rect();
  mailbox.rewardMailItemPrefab = &MailRowTemplate();
  mailbox.emptyStateObject = &empty.object();
  mailbox.claimAllButton = &claimAll;
  // Lives on the holder, which stays active, while the window it animates is shown and hidden with
  // the modal.
  mailbox.juice = &holder.object().AddComponent<UIJuice>();
  mailbox.juiceTarget = modal.window;
  mailbox.rewardResultCanvas = &result;
  mailbox.floatingTextUI = &toast;
  return mailbox;
}

}  // namespace keg
