// AttendanceRewardPageUI: the attendance page. Seven day buttons show what each day gives (an icon
// and an amount, or the week's legend as a unit card), mark the days behind the current one and
// light the day that can be claimed; a tap on it claims through AttendanceRewardManager and shows
// the card on the shared result panel. The manager opens it by itself once a date.
//
//   attendanceButton.onClick.AddAuthored(page, &AttendanceRewardPageUI::Open);
//
// AttendanceRewardDayButton: one day. Its glow pulses on real time while it has a picture.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class FloatingTextUI;
class Image;
class Label;
class RectTransform;
class RewardResultCanvasUI;
class SceneObject;
class SpinChoiceItemUI;
class UIJuice;
struct Sprite;

class AttendanceRewardPageUI;

class AttendanceRewardDayButton : public Component {
 public:
  // The idle frame of a day that is neither claimable nor past.
  enum class FrameColorMode { Default = 0, RandomHero = 1, Legend = 2 };

  Ref<Button> button;  // its own when empty
  Ref<Label> dayText;  // the first child text named with "day" when empty
  Ref<Image> rewardImage;
  Ref<Label> amountText;
  bool useWeeklyLegendCard = true;
  Ref<SceneObject> weeklyLegendCardRoot;
  Ref<SpinChoiceItemUI> weeklyLegendSpinCardView;  // the first one under the root when empty
  Color goldAmountTextColor{1, 0.86f, 0.38f, 1};
  Color gemAmountTextColor{0.55f, 0.85f, 1, 1};
  Color randomHeroShardAmountTextColor{0.75f, 0.55f, 1, 1};
  Color legendShardAmountTextColor{1, 0.62f, 0.22f, 1};
  Ref<SceneObject> claimableStateObject;
  Ref<SceneObject> claimedMark;
  Ref<Image> frameImage;  // its own when empty
  FrameColorMode frameColorMode = FrameColorMode::Default;
  Color defaultFrameColor{1, 1, 1, 1};
  Color randomHeroFrameColor{0.55f, 0.85f, 1, 1};
  Color legendFrameColor{1, 0.86f, 0.38f, 1};
  Color claimableFrameColor{0.45f, 1, 0.55f, 1};
  Ref<Image> rewardGlowImage;
  const Sprite* goldGlowSprite = nullptr;
  const Sprite* gemGlowSprite = nullptr;
  const Sprite* shardsGlowSprite = nullptr;
  bool animateRewardGlow = true;
  float glowPulseScaleAmount = 0.08f;
  float glowPulseSpeed = 2.5f;  // pulses a second
  float glowScaleLerpSpeed = 14;
  int dayIndex = 1;

  void Init(AttendanceRewardPageUI& owner, int day);
  void Init(AttendanceRewardPageUI& owner) { Init(owner, dayIndex); }
  void Refresh();
  void OnClick();

  bool rewardGlowActive() const { return _rewardGlowActive; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindMissingParts();
  Color FrameColor(bool past, bool claimable) const;
  void CaptureBaseGlowScale();
  void RestoreGlowScale();
  // Shows the week's legend card; false when the day has none to show.
  bool BindLegendCard(bool isWeeklyLegend);

  Ref<AttendanceRewardPageUI> _owner;
  Ref<RectTransform> _rewardGlowRect;
  Vec3 _baseRewardGlowScale{1, 1, 1};
  bool _rewardGlowActive = false;
};

class AttendanceRewardPageUI : public Component {
 public:
  static constexpr int kDays = 7;

  Ref<SceneObject> root;  // its own object when empty
  std::array<Ref<AttendanceRewardDayButton>, kDays> weeklyDayButtons;
  Ref<Label> titleText;
  Ref<Label> currentDayText;
  Ref<Label> remainingPeriodText;
  Ref<Label> messageText;
  Ref<Button> closeButton;
  Ref<RewardResultCanvasUI> rewardResultCanvas;  // found at first use when empty
  Ref<FloatingTextUI> floatingTextUI;            // FloatingTextUI::I when empty
  std::string alreadyClaimedMessage = "오늘 출석 보상은 이미 받았습니다.";
  std::string pastDayMessage = "이미 지난 출석 보상입니다.";
  std::string futureDayMessage = "아직 받을 수 없는 출석 보상입니다.";
  std::string unavailableMessage = "아직 받을 수 없거나 이미 받은 보상입니다.";
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;
  bool playJuiceOnOpen = true;
  bool waitOneFrameBeforeJuice = true;

  void Open();
  void Close();
  void Refresh();
  void TryClaim(AttendanceRewardDayButton& dayButton);
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  SceneObject& Root() const;
  RectTransform* JuiceTarget() const;
  void InitButtons();
  void ShowMessage(const std::string& message);
  void PlayOpenJuice();

  bool _initializedButtons = false;
  RoutineHandle _juiceCo;
};

// "9일 14시간", "5시간", "1분"; "0시간" once nothing is left.
std::string FormatRemainingPeriod(TimeSpan left);

}  // namespace keg
