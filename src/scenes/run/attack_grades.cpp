/*
 * Builds the screen on which attack upgrades are bought by rarity: a side button, the modal it
 * opens, and a row for each of the four grades. BuildRow makes a row's widgets and stores pointers
 * to them in the matching GradeUpgrade of one UpgradePo, which is how that component reaches the
 * button, cost and level. BuildAttackGrades joins the parts: the side button opens the panel, the
 * modal's close action closes it, and a purchase without enough points goes to the flow.
 */
#include "scenes/run/attack_grades.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "run/board_widgets/upgrade_gain_text.h"
#include "run/board_widgets/upgrade_panel_ui.h"
#include "run/board_widgets/upgrade_refusal_tap.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "run/upgrade_po.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

// Above the board's own screen (its side buttons and fusion panel), below the banners.
constexpr int kScreenOrder = 4;
constexpr float kSideButton = 128;  // the size of the board's other side buttons
// At the foot of the left strip, under the links, as the type button stands on the right.
constexpr float kBoardBottom = 1144;
// The centre, half a button above the foot: y is 1144 - 64 = 1080.
constexpr Vec2 kSideButtonAt{82, kBoardBottom - kSideButton / 2};
constexpr Vec2 kWindowSize{940, 1080};
constexpr float kBodyWidth = kWindowSize.x - theme::kPadding * 4;  // the modal's body, inside its margins
constexpr Vec2 kRowSize{kBodyWidth, 196};
// Rows are placed by their centres, at 110, 322, 534 and 746. With a height of 196 and a step of
// 212, 16 units stay free between them.
constexpr float kFirstRowY = 110;
constexpr float kRowStep = 212;
// The 3 is the index of the last row, so it must change with the number of rarities. The note's
// centre is at 896 and its top at 871, below the last row's end at 844.
constexpr float kNoteY = kFirstRowY + kRowStep * 3 + 150;
constexpr Vec2 kBadgeSize{190, 150};
constexpr Vec2 kBuySize{250, 112};

struct RarityLook {
  UnitRare rarity;
  const char* name;
  theme::Rarity colour;
};
// The order must match the rows array in BuildAttackGrades, which is paired with this one by
// index.
constexpr RarityLook kRarities[] = {{UnitRare::normal, "시민", theme::Rarity::Common},
                                    {UnitRare::rare, "전사", theme::Rarity::Rare},
                                    {UnitRare::hero, "영웅", theme::Rarity::Epic},
                                    {UnitRare::legend, "전설", theme::Rarity::Legend}};

// Both box and at are in the parent's units, and at is the box's centre. Taps pass through the
// text to what lies under it.
Label& Caption(SceneObject& parent, std::string name, std::string text, float size, Vec2 box, Vec2 at,
               TextLook look) {
  Label& label = Text(parent, std::move(name), std::move(text), size, look);
  Widget(label.object()).Size(box).At(at);
  label.raycastTarget = false;
  return label;
}

// One grade's row: the rarity in its frame colour, its level and gain, and the buy button.
void BuildRow(Widget body, const RarityLook& look, float y, UpgradePo::GradeUpgrade& grade) {
  Widget row = Panel(body, std::string(UnitRareName(look.rarity)), PanelLook::Navy).Size(kRowSize);
  row.At(kRowSize.x / 2, y);
  const Color colour = theme::RarityColor(look.colour);
  Widget badge = Node(row, "Rarity").Size(kBadgeSize).At(24 + kBadgeSize.x / 2, kRowSize.y / 2);
  SlicedImage(badge.object(), theme::kCardArt, theme::kCardBorder, colour).raycastTarget = false;
  Centred(Caption(badge, "Name", look.name, theme::kTitle, kBadgeSize, {kBadgeSize.x / 2, kBadgeSize.y / 2},
                  TextLook::OverArt));

  // The left margin, the badge, a gap, and half of the captions' width of 340: the centre is at
  // 408, so the text starts at 238.
  const float textX = 24 + kBadgeSize.x + 24 + 170;
  // Level and gain start empty; grade.levelText and the UpgradeGainText below hold the pointers
  // through which they are reached.
  Label& level = Caption(row, "Level", "", theme::kTitle, {340, 70}, {textX, 62}, TextLook::Gold);
  Label& gain = Caption(row, "Gain", "", theme::kBody, {340, 60}, {textX, 138}, TextLook::OverArt);
  auto& gainText = gain.object().AddComponent<UpgradeGainText>();
  gainText.rarity = look.rarity;
  gainText.text = &gain;

  ThemedButton& buy = ActionButton(row, "Buy", "", theme::Tone::Green, kBuySize);
  Widget(buy.object()).At(kRowSize.x - 24 - kBuySize.x / 2, kRowSize.y / 2);
  // The same rarity goes to the gain text, this component and the grade, so that the row's parts
  // speak of one grade.
  buy.object().AddComponent<UpgradeRefusalTap>().rarity = look.rarity;
  grade.rarity = look.rarity;
  grade.button = &buy;
  grade.costText = &ButtonLabel(buy);
  grade.levelText = &level;
}

}  // namespace

void BuildAttackGrades(SlotMachineFlow& flow) {
  World::Current().BuildDormant([&] {
    Widget screen = Screen("AttackGrades", kScreenOrder);
    ThemedButton& open = IconButton(screen, "Upgrade", "ui/icons/sword", theme::Tone::Purple, kSideButton);
    // At has to come first: OnField turns the position it wrote into a distance from the bottom
    // edge.
    Widget(open.object()).At(kSideButtonAt).OnField();
    Label& openLabel = Centred(Text(open.object(), "Label", "강화", theme::kSmall));
    // The label hangs under the button: its centre is at 148 and its height 40, so its top meets
    // the button's lower edge at 128.
    Widget(openLabel.object()).Size({kSideButton, 40}).At(kSideButton / 2, kSideButton + 20);
    if (SlotMachineUI* ui = flow.refs.ui.get()) ui->shopOnlyObjects.emplace_back(&open.object());

    Modal& modal = MakeModal(screen, "UpgradePanel", "공격력 강화", kWindowSize);
    Widget(modal.window->object()).InMiddle();
    auto& panel = modal.object().AddComponent<UpgradePanelUI>();
    panel.panelRoot = &modal.object();  // it wakes only when first opened
    panel.juice = &modal.object().AddComponent<UIJuice>();
    panel.juiceTarget = modal.window;
    // Holds a Ref and tests it on each call, so closing does nothing once the panel is gone. The
    // open listener below does the same.
    modal.close = [ref = Ref<UpgradePanelUI>(&panel)] {
      if (ref) ref->Close();
    };
    open.onClick.AddListener([ref = Ref<UpgradePanelUI>(&panel)] {
      if (ref) ref->Open();
    });

    // Placed on the screen's object and not on the modal's, which stays asleep until it is first
    // opened.
    auto& grades = screen.object().AddComponent<UpgradePo>();
    UpgradePo::GradeUpgrade* rows[] = {&grades.normal, &grades.rare, &grades.hero, &grades.legend};
    Widget body(modal.body());
    for (size_t i = 0; i < std::size(kRarities); ++i)
      BuildRow(body, kRarities[i], kFirstRowY + kRowStep * static_cast<float>(i), *rows[i]);
    Caption(body, "Note", "강화한 등급의 유닛은 이번 판 내내 공격력이 오릅니다.", theme::kSmall,
            {kBodyWidth, 50}, {kBodyWidth / 2, kNoteY}, TextLook::OnPanel);
    // The lambda keeps a plain reference to the flow, so the flow must be alive whenever the
    // signal fires.
    grades.onNotEnoughPoint.Connect(flow, [&flow] { flow.ShowNotEnoughPoints(); });
  });
}

}  // namespace keg
