/*
 * Shows the attendance calendar and passes taps on its day buttons to the manager. The page
 * numbers its buttons once through InitButtons, and each button then reads its own state from the
 * manager in Refresh. A tap goes from the button to the page's TryClaim, which claims through the
 * manager, shows a card or a message, and refreshes everything. No attendance state is kept here,
 * so the widgets are correct only as of their last refresh. The glow pulse and the opening
 * animation run separately from that data.
 */
#include "meta/attendance/attendance_reward_page_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/attendance/attendance_reward_manager.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "run/shop/spin_choice_item_ui.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

constexpr float kMinGlowLerpSpeed = 0.01f;

AttendanceRewardManager* Manager() {
  return AttendanceRewardManager::I.get();
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Shows the two largest useful units and rounds down: 29 hours gives 1 day and 5 hours, and 90
// minutes gives 1 hour. Below one hour it shows minutes, with at least 1, so 45 seconds does not
// read as zero while time is left.
std::string FormatRemainingPeriod(TimeSpan left) {
  if (left.ticks <= 0) return "0시간";
  const int64_t days = left.Days();
  const int64_t hours = (left.ticks / TimeSpan::kTicksPerHour) % 24;
  if (days >= 1) return Format("{0}일 {1}시간", days, std::max<int64_t>(0, hours));
  if (hours >= 1) return Format("{0}시간", hours);
  const int64_t minutes = (left.ticks / TimeSpan::kTicksPerMinute) % 60;
  return Format("{0}분", std::max<int64_t>(1, minutes));
}

void AttendanceRewardDayButton::Awake() {
  FindMissingParts();
  CaptureBaseGlowScale();
}

// Pairs with OnDisable, which puts the base scale back. Capturing here is sound only because of
// that; otherwise a size from the middle of a pulse would become the new base.
void AttendanceRewardDayButton::OnEnable() {
  CaptureBaseGlowScale();
}

void AttendanceRewardDayButton::OnDisable() {
  RestoreGlowScale();
}

// Fills only empty references, so parts assigned by hand are kept and repeated calls are cheap.
// The day label is found by object name: the first child label whose name contains "day" in any
// letter case.
void AttendanceRewardDayButton::FindMissingParts() {
  if (!button) button = object().GetComponent<Button>();
  if (!frameImage) frameImage = object().GetComponent<Image>();
  if (rewardGlowImage && !_rewardGlowRect)
    _rewardGlowRect = rewardGlowImage->object().GetComponent<RectTransform>();
  if (!dayText)
    for (Label* label : object().GetComponentsInChildren<Label>(true))
      if (Contains(ToLower(label->object().name()), "day")) {
        dayText = label;
        break;
      }
}

void AttendanceRewardDayButton::CaptureBaseGlowScale() {
  if (_rewardGlowRect) _baseRewardGlowScale = _rewardGlowRect->object().localScale();
}

void AttendanceRewardDayButton::RestoreGlowScale() {
  if (_rewardGlowRect) _rewardGlowRect->object().SetLocalScale(_baseRewardGlowScale);
}

void AttendanceRewardDayButton::Init(AttendanceRewardPageUI& owner, int day) {
  _owner = &owner;
  dayIndex = std::max(1, day);
  FindMissingParts();
  if (Button* b = button.get()) {
    // Removing before adding leaves exactly one subscription however often Init runs; two would
    // send one tap to TryClaim twice.
    b->onClick.RemoveListener(*this, &AttendanceRewardDayButton::OnClick);
    b->onClick.AddListener(*this, &AttendanceRewardDayButton::OnClick);
  }
  Refresh();
}

void AttendanceRewardDayButton::OnClick() {
  if (_owner) _owner->TryClaim(*this);
}

// Returns true only when the card is bound and can replace the plain icon. On false, Refresh goes
// on to show the ordinary reward image, so a reward without a usable card still has a picture.
bool AttendanceRewardDayButton::BindLegendCard(bool isWeeklyLegend) {
  AttendanceRewardManager* manager = Manager();
  const UnitDef* unit =
      isWeeklyLegend && useWeeklyLegendCard && manager ? manager->GetRewardUnitDef(dayIndex) : nullptr;
  SetActive(weeklyLegendCardRoot, unit != nullptr);
  if (!unit) return false;
  // The view is searched for once, only when a card is first needed, and then kept.
  if (!weeklyLegendSpinCardView && weeklyLegendCardRoot)
    weeklyLegendSpinCardView = weeklyLegendCardRoot->GetComponentInChildren<SpinChoiceItemUI>(true);
  if (!weeklyLegendSpinCardView) {
    LogWarning("[AttendanceRewardDayButton] Weekly legend card root has no SpinChoiceItemUI.");
    return false;
  }
  weeklyLegendSpinCardView->object().SetActive(true);
  weeklyLegendSpinCardView->BindUnitDefForPanel(unit);
  return true;
}

// Rebuilds the whole look of the button from the manager, so it can be called at any time and in
// any order with the other buttons. Without a manager it leaves the widgets as they were.
void AttendanceRewardDayButton::Refresh() {
  FindMissingParts();
  AttendanceRewardManager* manager = Manager();
  if (!manager) return;
  const int current = manager->GetCurrentAttendanceDay();
  const bool claimedToday = manager->HasClaimedToday();
  const bool claimable = manager->CanClaimDay(dayIndex);

  if (Label* label = dayText.get()) label->SetText(Format("{0}일차", dayIndex));

  const AttendanceRewardData reward = manager->GetRewardData(dayIndex);
  const bool weeklyLegend = IsWeeklyLegend(reward);
  const bool legendCard = BindLegendCard(weeklyLegend);

  if (Image* image = rewardImage.get()) {
    const Sprite* icon = manager->GetRewardIcon(dayIndex);
    image->SetSprite(icon);
    // The legend card takes the icon's place, so the image is hidden while the card is shown, even
    // though its sprite is set.
    const bool shown = icon && !legendCard;
    image->SetEnabled(shown);
    image->object().SetActive(shown);
  }
  if (Label* amount = amountText.get()) {
    amount->SetText(std::to_string(reward.amount));
    switch (reward.rewardType) {
      case AttendanceRewardType::Gold:
        amount->color = goldAmountTextColor;
        break;
      case AttendanceRewardType::Gem:
        amount->color = gemAmountTextColor;
        break;
      case AttendanceRewardType::Shards:
        amount->color = weeklyLegend ? legendShardAmountTextColor : randomHeroShardAmountTextColor;
        break;
    }
  }

  if (Image* glow = rewardGlowImage.get()) {
    const Sprite* sprite = nullptr;
    switch (reward.rewardType) {
      case AttendanceRewardType::Gold:
        sprite = goldGlowSprite;
        break;
      case AttendanceRewardType::Gem:
        sprite = gemGlowSprite;
        break;
      case AttendanceRewardType::Shards:
        sprite = shardsGlowSprite;
        break;
    }
    glow->SetSprite(sprite);
    _rewardGlowActive = sprite != nullptr;
    glow->SetEnabled(_rewardGlowActive);
    glow->object().SetActive(_rewardGlowActive);
    // Update stops animating an inactive glow, so the scale must be put back here or it would stay
    // at its last pulse size.
    if (!_rewardGlowActive) RestoreGlowScale();
  }

  if (Button* b = button.get()) b->SetInteractable(claimable);
  SetActive(claimableStateObject, claimable);
  // With day 4 current, days 1 to 3 are marked before the claim and days 1 to 4 after it. Earlier
  // days are marked whether or not they were claimed.
  const bool past = dayIndex < current || (dayIndex == current && claimedToday);
  SetActive(claimedMark, past);

  if (Image* frame = frameImage.get()) frame->color = FrameColor(past, claimable);
}

// The state outranks the configured mode: a past day looks plain and a claimable one stands out,
// even on a legend or hero button. The mode's color shows only on the remaining days.
Color AttendanceRewardDayButton::FrameColor(bool past, bool claimable) const {
  if (past) return defaultFrameColor;
  if (claimable) return claimableFrameColor;
  switch (frameColorMode) {
    case FrameColorMode::Legend:
      return legendFrameColor;
    case FrameColorMode::RandomHero:
      return randomHeroFrameColor;
    case FrameColorMode::Default:
      break;
  }
  return defaultFrameColor;
}

void AttendanceRewardDayButton::Update() {
  if (!animateRewardGlow || !_rewardGlowActive || !_rewardGlowRect) return;
  // Unscaled time keeps the pulse running when the game's time scale is slowed or set to zero.
  const FrameClock& clock = Time();
  const float t = static_cast<float>(clock.unscaledTime);
  // Maps the sine from -1..1 to 0..1, so the glow grows from its base size and never shrinks below
  // it. With a scale amount of 0.1, the target moves between 1 and 1.1 times the base.
  const float wave = (std::sin(2 * std::numbers::pi_v<float> * glowPulseSpeed * t) + 1) / 2;
  const float s = 1 + std::max(glowPulseScaleAmount, 0.0f) * wave;
  // The share of the remaining distance covered this frame: a speed of 8 at 0.02 seconds gives
  // 0.16. The cap of 1 keeps a long frame from overshooting the target.
  const float k =
      std::clamp(clock.unscaledDeltaTime * std::max(glowScaleLerpSpeed, kMinGlowLerpSpeed), 0.0f, 1.0f);
  SceneObject& glow = _rewardGlowRect->object();
  const Vec3 from = glow.localScale();
  // The target is computed from the stored base, not from the current scale, so the pulse does not
  // build up over time.
  glow.SetLocalScale(from + (_baseRewardGlowScale * s - from) * k);
}

void AttendanceRewardPageUI::Awake() {
  if (Button* close = closeButton.get()) {
    close->onClick.RemoveListener(*this, &AttendanceRewardPageUI::Close);
    close->onClick.AddListener(*this, &AttendanceRewardPageUI::Close);
  }
  InitButtons();
}

void AttendanceRewardPageUI::OnEnable() {
  Refresh();
  PlayOpenJuice();
}

void AttendanceRewardPageUI::OnDisable() {
  if (_juiceCo.running()) StopRoutine(_juiceCo);
}

SceneObject& AttendanceRewardPageUI::Root() const {
  return root ? *root : object();
}

// Reads the root's own active flag, so a page under an inactive parent can still count as open.
bool AttendanceRewardPageUI::IsOpen() const {
  return Root().activeSelf();
}

RectTransform* AttendanceRewardPageUI::JuiceTarget() const {
  if (juiceTarget) return juiceTarget.get();
  if (auto* rect = Root().GetComponent<RectTransform>()) return rect;
  return object().GetComponent<RectTransform>();
}

void AttendanceRewardPageUI::InitButtons() {
  if (_initializedButtons) return;
  _initializedButtons = true;
  // Position decides the day: slot 0 is day 1. An empty slot still uses up its number, so the
  // order of the list must match the calendar.
  for (size_t i = 0; i < weeklyDayButtons.size(); ++i)
    if (AttendanceRewardDayButton* day = weeklyDayButtons[i].get()) day->Init(*this, static_cast<int>(i) + 1);
}

// Refreshes and animates explicitly because OnEnable does not run when the object is already
// active. If both run, PlayOpenJuice stops the first animation before starting another.
void AttendanceRewardPageUI::Open() {
  Root().SetActive(true);
  InitButtons();
  Refresh();
  PlayOpenJuice();
}

void AttendanceRewardPageUI::Close() {
  Root().SetActive(false);
}

void AttendanceRewardPageUI::Refresh() {
  AttendanceRewardManager* manager = Manager();
  if (!manager) return;
  // The buttons need their day numbers before they are refreshed at the end of this method.
  InitButtons();
  manager->EnsureAttendanceDayUpdated();
  const int day = manager->GetCurrentAttendanceDay();
  const bool claimed = manager->HasClaimedToday();
  if (titleText) titleText->SetText("출석 보상");
  if (currentDayText) currentDayText->SetText(Format("현재 {0}일차", day));
  if (remainingPeriodText)
    remainingPeriodText->SetText("남은 기간: " + FormatRemainingPeriod(manager->GetRemainingCycleTime()));
  if (messageText)
    messageText->SetText(claimed ? "오늘 출석 보상은 이미 받았습니다."
                                 : Format("{0}일차 보상을 받을 수 있습니다.", day));
  for (const Ref<AttendanceRewardDayButton>& button : weeklyDayButtons)
    if (button) button->Refresh();
}

void AttendanceRewardPageUI::TryClaim(AttendanceRewardDayButton& dayButton) {
  AttendanceRewardManager* manager = Manager();
  if (!manager) return;
  const int day = dayButton.dayIndex;
  // Checked before claiming so that a refusal can be explained. With day 3 current, tapping 2
  // gives the past message, 4 the future one, and 3 either the already-claimed message or, if its
  // reward cannot be resolved, the unavailable one.
  if (!manager->CanClaimDay(day)) {
    const int current = manager->GetCurrentAttendanceDay();
    if (day == current && manager->HasClaimedToday())
      ShowMessage(alreadyClaimedMessage);
    else if (day < current)
      ShowMessage(pastDayMessage);
    else if (day > current)
      ShowMessage(futureDayMessage);
    else
      ShowMessage(unavailableMessage);
    Refresh();
    return;
  }
  RewardResultData card;
  // The manager repeats its own checks and can still refuse. The card is filled during the claim,
  // so it names the hero actually drawn.
  if (!manager->TryClaimReward(day, card)) {
    ShowMessage(unavailableMessage);
    Refresh();
    return;
  }
  if (!rewardResultCanvas) rewardResultCanvas = World::Current().FindObjectOfType<RewardResultCanvasUI>();
  // The reward is already in the save by now, so a missing panel costs only the display.
  if (RewardResultCanvasUI* panel = rewardResultCanvas.get()) panel->ShowRewardResult(card);
  Refresh();
}

void AttendanceRewardPageUI::ShowMessage(const std::string& message) {
  // An empty configured message turns that notice off.
  if (message.empty()) return;
  if (!floatingTextUI) floatingTextUI = FloatingTextUI::I;
  if (FloatingTextUI* toast = floatingTextUI.get()) toast->Show(message);
}

void AttendanceRewardPageUI::PlayOpenJuice() {
  if (!playJuiceOnOpen || !juice || !object().activeInHierarchy() || !isActiveAndEnabled()) return;
  if (!juice->isActiveAndEnabled()) return;
  if (_juiceCo.running()) StopRoutine(_juiceCo);
  // A stopped animation may leave the target at an in-between scale, so it is reset before the
  // next one starts.
  if (RectTransform* target = JuiceTarget()) target->object().SetLocalScale(1);
  _juiceCo = StartRoutine(PopOpened(juice, JuiceTarget(), waitOneFrameBeforeJuice));
}

}  // namespace keg
