#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "battle/feedback/looping_motions.h"
#include "meta/home/pending_reward_claim_button.h"
#include "meta/stages/stage_select_ui.h"
#include "meta/stages/start_button_handler.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr float kSideButton = 140;
constexpr float kSideInset = 40;  // from the screen's edge
// A caption wider than its button, but a margin short of the screen's edge: a longer one shrinks.
constexpr float kSideCaptionWidth = kSideButton + 2 * (kSideInset - theme::kSpacing);
constexpr float kBadge = 40;
// Under the ad button, the last of the left side's column.
constexpr float kGuideFromTop = 1180;
constexpr Vec2 kMainStart{620, 170};
constexpr Vec2 kTab{300, 110};
constexpr Color kBadgeRed = Color::Hex(0xe0463a);
constexpr Color kMilestoneGlow = Color::Hex(0xffd447);
constexpr float kKeeperSize = 420;
// The keepers' idle: a slow sway and a breath, each keeper out of step with the other.
constexpr Vec2 kKeeperBob{4, 7};
constexpr Vec2 kKeeperBobSpeed{0.9f, 1.7f};
constexpr float kKeeperBreath = 0.015f;
constexpr float kKeeperBreathSpeed = 1.7f;
// The clearing stands on the room between the subtitle and the mode tabs, as far over the tabs as
// at 9:16, and grows a little into the extra room of a taller screen, under the side buttons.
constexpr float kRoomTop = 420;
constexpr float kRoomBottom = 605;
constexpr float kRoomAt916 = 1920 - kRoomTop - kRoomBottom;
constexpr float kClearingOverTabs = 105;
constexpr float kClearingGrowth = 1.2f;
constexpr Color kClearingGround = Color::Hex(0xf6e2ae, 0.85f);
constexpr Color kLockVeil = Color::Hex(0x2b1a12, 0.45f);
// Dark enough that the start button's own caption does not show through the lock hint.
constexpr Color kStartLockVeil = Color::Hex(0x4d3526, 0.95f);

// Scales its object with the height of its parent's room past the 9:16 drawing, up to a limit.
class GrowWithRoom : public Component {
 protected:
  void LateUpdate() override {
    RectTransform* rect = object().GetComponent<RectTransform>();
    RectTransform* room = rect ? rect->parentRect() : nullptr;
    if (!room) return;
    const float scale = std::clamp(room->size().y / kRoomAt916, 1.0f, kClearingGrowth);
    if (object().localScale().x != scale) object().SetLocalScale(Vec3(scale, scale, 1));
  }
};

// A round button with its caption under it, down one side of the screen.
ThemedButton& SideButton(Widget screen, const char* name, const char* icon, const char* caption, bool right,
                         float fromTop) {
  ThemedButton& button = IconButton(screen, name, icon, Tone::Blue, kSideButton);
  const float edge = right ? 1.0f : 0.0f;
  const float x = right ? -kSideInset - kSideButton / 2 : kSideInset + kSideButton / 2;
  Widget(button.object()).Anchor({edge, 1}, {edge, 1}).rect().SetAnchoredPosition({x, -fromTop});
  Label& text = Centred(Text(button.object(), "Caption", caption, theme::kSmall));
  text.layout.wrap = false;
  text.layout.minSize = theme::kSmall * 0.8f;
  Widget(text.object()).Size({kSideCaptionWidth, 44}).At(kSideButton / 2, kSideButton + 26);
  return button;
}

Label& ButtonCaption(Button& button) {
  return *button.object().FindChild("Caption")->GetComponent<Label>();
}

// The red dot at a side button's corner that says something is waiting behind it.
SceneObject& Badge(Button& button) {
  Widget badge = Icon(button.object(), "Badge", "ui/knob", {kBadge, kBadge});
  badge.At(kSideButton - 8, 8).Get<Image>().color = kBadgeRed;
  badge.Get<Image>().raycastTarget = false;
  return badge.object();
}

// The best-wave milestones: a gift that glows while one is earned, and the next wave to reach.
PendingRewardClaimButton& BuildMilestoneButton(Widget screen) {
  ThemedButton& button = SideButton(screen, "MilestoneButton", "ui/icons/gift", "", true, 960);
  Label& caption = ButtonCaption(button);
  caption.layout.size = theme::kSmall;
  auto& milestone = button.object().AddComponent<PendingRewardClaimButton>();
  button.onClick.AddAuthored(milestone, &PendingRewardClaimButton::ClaimWaveRewardFromButton);
  milestone.nextRewardWaveText = &caption;
  milestone.badgeRoot = &Badge(button);
  Widget glow = Icon(button.object(), "RewardGlow", "ui/glow", {kSideButton + 90, kSideButton + 90});
  glow.At(kSideButton / 2, kSideButton / 2).Get<Image>().raycastTarget = false;
  glow.Get<Image>().color = kMilestoneGlow;
  glow.object().SetSiblingIndex(0);
  milestone.rewardImage = &glow.Get<Image>();
  return milestone;
}

// A whole character from its parts: every part is drawn on the same canvas, so stacking them at one
// rectangle composes the figure. Characters face left; `mirrored` turns one to face right.
void Keeper(Widget clearing, const char* name, std::string_view folder,
            std::initializer_list<const char*> parts, Vec2 at, bool mirrored) {
  Widget figure = Node(clearing, name).Size({kKeeperSize, kKeeperSize}).At(at.x, at.y);
  if (mirrored) figure.object().SetLocalScale(Vec3(-1, 1, 1));
  // The figure breathes on the spot: the bob moves a filling child, whose place in the figure
  // stays the same however the clearing grows.
  Widget body = Node(figure, "Breath").Fill();
  auto& bob = body.object().AddComponent<GentleBob>();
  bob.amplitude = kKeeperBob;
  bob.speed = kKeeperBobSpeed;
  bob.scaleAmp = kKeeperBreath;
  bob.scaleSpeed = kKeeperBreathSpeed;
  for (const char* part : parts) {
    Widget picture = Icon(body, part, std::string(folder) + "/" + part, {kKeeperSize, kKeeperSize});
    picture.Fill().Get<Image>().raycastTarget = false;
  }
}

// The keg in its clearing with two of its keepers facing it, between the title and the buttons.
void BuildClearing(Widget screen) {
  Widget room = Node(screen, "Room").Fill();
  room.rect().SetOffsets({0, kRoomBottom}, {0, -kRoomTop});
  Widget clearing = Node(room, "Clearing").Size({1000, 620}).Anchor({0.5f, 0}, {0.5f, 0}).Pivot({0.5f, 0});
  clearing.rect().SetAnchoredPosition({0, kClearingOverTabs});
  clearing.object().AddComponent<GrowWithRoom>();
  Widget ground = Icon(clearing, "Ground", "ui/glow", {980, 300}).At(500, 490);
  ground.Get<Image>().color = kClearingGround;
  ground.Get<Image>().preserveAspect = false;
  Icon(clearing, "Keg", "world/keg", {380, 380}).At(500, 300);
  Keeper(clearing, "Viking", "units/NormalViking", {"shadow", "body", "head", "weapon"}, {255, 330}, true);
  Keeper(clearing, "Archer", "units/archer", {"shadow", "back", "body", "head", "weapon"}, {745, 330}, false);
}

// The normal and hard tabs over the main button; a tab's info panel marks it as chosen.
ModeTabUI& BuildModeTabs(Widget screen, Button& mainStart) {
  Widget tabs = Node(screen, "ModeTabs").Size({2 * kTab.x + 40, kTab.y + 60}).Anchor({0.5f, 0}, {0.5f, 0});
  tabs.rect().SetAnchoredPosition({0, 520});
  auto& ui = tabs.object().AddComponent<ModeTabUI>();
  const auto tab = [&](const char* name, const char* text, Tone tone, float x) -> ThemedButton& {
    ThemedButton& button = ActionButton(tabs, name, text, tone, kTab);
    Widget(button.object()).At(x, kTab.y / 2);
    return button;
  };
  ThemedButton& normal = tab("NormalTab", "일반", Tone::Green, kTab.x / 2);
  ThemedButton& hard = tab("HardTab", "하드", Tone::Red, kTab.x * 1.5f + 40);
  normal.onClick.AddAuthored(ui, &ModeTabUI::OnClickNormal);
  hard.onClick.AddAuthored(ui, &ModeTabUI::OnClickHard);
  ui.normalTabButton = &normal;
  ui.hardTabButton = &hard;

  const auto info = [&](const char* name, const char* text, float x) -> SceneObject& {
    Label& label = Centred(Text(tabs, name, text, theme::kSmall, TextLook::Gold));
    Widget(label.object()).Size({kTab.x + 40, 48}).At(x, kTab.y + 34);
    return label.object();
  };
  ui.normalInfoPanel = &info("NormalInfo", "일반 모드", kTab.x / 2);
  ui.hardInfoPanel = &info("HardInfo", "하드 모드", kTab.x * 1.5f + 40);

  Widget lock = Node(hard.object(), "HardLock");
  lock.Fill();
  SlicedImage(lock.object(), theme::kButtonBaseArt, theme::kButtonBorder, kLockVeil);
  Icon(lock, "Lock", "ui/icons/lock", {64, 64}).At(44, kTab.y / 2);
  ui.hardLockObject = &lock.object();

  ui.startButton = &mainStart;
  Widget startLock = Node(mainStart.object(), "HardStartLock");
  startLock.Fill();
  SlicedImage(startLock.object(), theme::kButtonBaseArt, theme::kButtonBorder, kStartLockVeil);
  Label& hint = Centred(Text(startLock, "Hint", "웨이브 60 달성 시 열림", theme::kBody));
  Widget(hint.object()).Fill(12);
  ui.startButtonLockObject = &startLock.object();
  ui.startButtonLockHint = &hint.object();
  return ui;
}

}  // namespace

HomePage BuildHomePage(StageSelectUI& picker, LoadingCover cover) {
  Widget screen = Screen("HomeCanvas", kHomeSortOrder);
  SceneBackdrop(screen, "world/bg_forest");

  Label& best = Centred(Text(screen, "BestStage", "", theme::kHeadline, TextLook::Gold));
  Widget(best.object()).Size({900, 110}).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -290});
  screen.object().AddComponent<HomeBestWaveUI>().bestWaveText = &best;
  Label& subtitle = Centred(Text(screen, "Subtitle", "맥주통을 지켜라!", theme::kTitle));
  Widget(subtitle.object())
      .Size({900, 80})
      .Anchor({0.5f, 1}, {0.5f, 1})
      .rect()
      .SetAnchoredPosition({0, -380});

  ThemedButton& attendance = SideButton(screen, "AttendanceButton", "ui/icons/calendar", "출석", false, 300);
  ThemedButton& quests = SideButton(screen, "QuestButton", "ui/icons/quest", "퀘스트", false, 520);
  SceneObject& questBadge = Badge(quests);
  ThemedButton& stages = SideButton(screen, "StageButton", "ui/icons/flag", "스테이지", false, 740);
  ThemedButton& mail = SideButton(screen, "MailButton", "ui/icons/mail", "우편함", true, 300);
  SceneObject& mailBadge = Badge(mail);
  ThemedButton& ranking = SideButton(screen, "RankingButton", "ui/icons/star", "랭킹", true, 520);
  ThemedButton& settings = SideButton(screen, "SettingsButton", "ui/icons/gear", "설정", true, 740);
  BuildClearing(screen);
  PendingRewardClaimButton& milestone = BuildMilestoneButton(screen);

  ThemedButton& start = ActionButton(screen, "MainStart", "전투 시작", Tone::Gold, kMainStart);
  Widget(start.object()).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, 300});
  ButtonLabel(start).layout.size = theme::kTitle;
  auto& handler = start.object().AddComponent<StartButtonHandler>();
  start.onClick.AddAuthored(handler, &StartButtonHandler::OnClickStart);
  handler.modeTabUI = &BuildModeTabs(screen, start);
  handler.stageSelectUI = &picker;
  handler.loadingCg = &cover.group;
  handler.tipText = &cover.tip;
  handler.loadingTips = picker.loadingTips;

  ThemedButton& guide = SideButton(screen, "GuideButton", "ui/icons/help", "게임 방법", false, kGuideFromTop);

  return {screen, stages,     mail,     mailBadge, ranking,  attendance,
          quests, questBadge, settings, guide,     milestone};
}

}  // namespace keg
