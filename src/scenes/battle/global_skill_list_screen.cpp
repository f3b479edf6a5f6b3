#include "scenes/battle/global_skill_list_screen.h"

#include "battle/skills/global_skill_list_ui.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

constexpr int kSlotCount = 5;
constexpr float kSlotSize = 96;
constexpr float kIconSize = 76;
constexpr float kSlotSpacing = 14;
constexpr float kStripPadding = 8;
constexpr Vec2 kPanelSize{640, 300};
// Beside the slot, level with it: the column runs down the screen's left edge.
constexpr Vec2 kPanelOffset{kPanelSize.x / 2 + kSlotSize / 2 + 16, kPanelSize.y / 2};
constexpr float kPanelIcon = 120;
constexpr const char* kEmptyIcon = "ui/skill_empty";
constexpr Color kBackdropShade = Color::Hex(0x120a06, 0.2f);
constexpr Color kSlotTint = theme::kNavy.WithAlpha(0.88f);

// One slot: a navy socket that frames the icon; taps reach its button. The title shows in the
// pop-up, so that the row stays one slot high.
const Template& SlotTemplate() {
  static const Template slot("ui/global_skill_slot", [](SceneObject& root) {
    kit::Widget w(root.AddComponent<RectTransform>().object());
    w.Size({kSlotSize, kSlotSize});
    auto& frame = kit::SlicedImage(root, theme::kPanelArt, theme::kPanelBorder, kSlotTint);
    auto& button = root.AddComponent<Button>();
    button.targetGraphic = &frame;
    kit::Widget icon = kit::Icon(root, "Icon", kEmptyIcon, {kIconSize, kIconSize});
    auto& item = root.AddComponent<GlobalUnlockedSkillIconItemUI>();
    item.iconImage = &icon.Get<Image>();
    item.button = &button;
  });
  return slot;
}

GlobalSkillDetailPanelUI& BuildDetailPanel(SceneObject& screen) {
  kit::Widget holder = kit::Node(screen, "GlobalSkillDetail");
  holder.Fill();
  kit::Widget backdrop = kit::Node(holder, "Backdrop");
  backdrop.Fill();
  auto& shade = backdrop.object().AddComponent<Image>();
  shade.color = kBackdropShade;
  auto& close = backdrop.object().AddComponent<Button>();
  close.targetGraphic = &shade;

  kit::Widget panel = kit::Panel(holder, "Panel");
  panel.Size(kPanelSize).Anchor({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1});
  kit::Widget icon = kit::Icon(panel, "Icon", kEmptyIcon, {kPanelIcon, kPanelIcon});
  icon.At(36 + kPanelIcon / 2, 36 + kPanelIcon / 2);
  auto& title = kit::Text(panel, "Title", "", theme::kBody, kit::TextLook::OnPanel);
  kit::Widget(title.object())
      .Size({kPanelSize.x - kPanelIcon - 96, 64})
      .At(kPanelIcon + 60 + (kPanelSize.x - kPanelIcon - 96) / 2, 70);
  auto& description = kit::Text(panel, "Description", "", theme::kSmall, kit::TextLook::OnPanel);
  kit::Widget(description.object())
      .Size({kPanelSize.x - 72, kPanelSize.y - kPanelIcon - 72})
      .At(kPanelSize.x / 2, kPanelIcon + 36 + (kPanelSize.y - kPanelIcon - 72) / 2 + 12);

  auto& detail = holder.object().AddComponent<GlobalSkillDetailPanelUI>();
  detail.backgroundCloseButton = &close;
  detail.iconImage = &icon.Get<Image>();
  detail.titleText = &title;
  detail.descriptionText = &description;
  detail.panelRect = &panel.rect();
  detail.panelOffset = kPanelOffset;
  return detail;
}

GlobalUnlockedSkillListUI& BuildRow(SceneObject& screen, Vec2 centre) {
  // The pop-up goes first, so that the row stays in front of its backdrop: another slot can be
  // tapped while it is open.
  GlobalSkillDetailPanelUI& detail = BuildDetailPanel(screen);
  const float length = kSlotCount * kSlotSize + (kSlotCount - 1) * kSlotSpacing + 2 * kStripPadding;
  kit::Widget strip = kit::Node(screen, "GlobalSkills");
  strip.Size({kSlotSize + 2 * kStripPadding, length}).At(centre).OnField();
  kit::Widget slots = kit::Column(strip, "Slots", kSlotSpacing);
  slots.Fill(kStripPadding);

  auto& list = strip.object().AddComponent<GlobalUnlockedSkillListUI>();
  list.iconRoot = &slots.object();
  list.detailPanelUI = &detail;
  list.iconItemPrefab = &SlotTemplate();
  list.fixedSlotCount = kSlotCount;
  return list;
}

}  // namespace

GlobalUnlockedSkillListUI& BuildGlobalSkillList(SceneObject& screen, Vec2 centre) {
  GlobalUnlockedSkillListUI* made = nullptr;
  // Dormant until wired: the pop-up hooks its backdrop and hides as it wakes, then the row fills.
  World::Current().BuildDormant([&] { made = &BuildRow(screen, centre); });
  return *made;
}

}  // namespace keg
