/*
 * Runs a countdown in place of a rewarded ad and reports how the viewing went through the callback
 * given to Show. Update lowers _left and reports Watched when it reaches zero; Close then reports
 * Closed, so a full view sends both events and an early close sends Closed alone. The stored
 * callback doubles as the sign that an ad is showing, and is emptied before Closed is sent.
 */
#include "scenes/overlays/ad_placeholder.h"

#include <cmath>

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/overlays/overlay_parts.h"

namespace keg {
namespace {

constexpr const char* kPicture = "units/NormalViking/icon";
constexpr const char* kWatchingCaption = "지금 닫으면 보상을 받을 수 없어요";
constexpr const char* kEarnedCaption = "보상을 받았어요! 닫아 주세요";

const Color kBackdrop = Color::Hex(0x1d1410);
const Color kStage = Color::Hex(0x3a6ea5);
const Color kBarTrack = Color::Hex(0x4a3a30);

}  // namespace

AdPlaceholderOverlay& AdPlaceholderOverlay::Install(RewardedAds& ads) {
  SceneObject& root = overlay::Root("AdPlaceholder");
  auto& placeholder = root.AddComponent<AdPlaceholderOverlay>();
  // A weak handle to the service, so that OnDestroy can tell whether it still exists. Build runs
  // before SetPlaceholder, so a Show from the service finds the labels and the bar in place.
  placeholder._ads = ads.lifetime();
  placeholder.Build();
  ads.SetPlaceholder(&placeholder);
  return placeholder;
}

void AdPlaceholderOverlay::Build() {
  SceneObject& root = object();
  overlay::Panel(root, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kBackdrop);

  Image& badge =
      overlay::Panel(root, "TestBadge", {{0, 1}, {0, 1}, {0, 1}, {48, -60}, {250, 80}}, overlay::kTestRed, 4);
  Label& badgeText = overlay::Text(badge.object(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                   "테스트 광고", 38, Color::White());
  badgeText.style.outlineWidth = 0.25f;
  _close =
      Ref<Button>(overlay::ActionButton(root, "CloseButton", {{1, 1}, {1, 1}, {1, 1}, {-48, -52}, {210, 110}},
                                        "닫기", overlay::kCancelGrey, [this] { Close(); }));

  Image& stage = overlay::Panel(root, "Stage",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {760, 760}}, kStage, 6);
  SceneObject& pictureBox =
      overlay::Box(stage.object(), "Picture", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
  auto& picture = pictureBox.AddComponent<Image>();
  picture.SetSprite(kPicture);
  picture.preserveAspect = true;
  picture.raycastTarget = false;

  // The parts stack below the middle: the stage ends at 220 - 380 = -160, the count spans -225 to
  // -375, the bar -402 to -438, and the caption starts at -475.
  _count = Ref<Label>(overlay::Text(root, "Count", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -300}, {0, 150}},
                                    "", 120, overlay::kGold));
  _count->style.outlineWidth = 0.25f;
  Image& track = overlay::Panel(
      root, "Track", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {760, 36}}, kBarTrack, 4);
  Image& bar =
      overlay::Panel(track.object(), "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, overlay::kGold);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.raycastTarget = false;
  _bar = Ref<Image>(bar);
  _caption = Ref<Label>(overlay::Text(
      root, "Caption", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -520}, {-96, 90}}, "", 40, Color::White()));
}

void AdPlaceholderOverlay::Show(const AdPlaceholderContent& content,
                                std::function<void(AdViewEvent)> report) {
  // One ad plays at a time; a second one closes the first.
  if (_report) Close();
  _report = std::move(report);
  _seconds = std::max(content.seconds, 0.0f);
  _left = _seconds;
  object().SetActive(true);
  ShowCount();
  // A length of zero or less is earned at once; Update skips a finished count and would not report
  // it.
  if (_left <= 0) _report(AdViewEvent::Watched);
}

void AdPlaceholderOverlay::Update() {
  // The second test keeps Watched to one report per showing, as _left stays at 0 until the next
  // Show.
  if (!_report || _left <= 0) return;
  _left = std::max(0.0f, _left - World::Current().clock().unscaledDeltaTime);
  ShowCount();
  if (_left <= 0) _report(AdViewEvent::Watched);
}

// Rounds up, so "1" stays until the very end: with 4.2 of 5 seconds left it shows 5 and the bar is
// at 1 - 4.2 / 5 = 0.16. A zero length counts as a full bar, which avoids dividing by zero.
void AdPlaceholderOverlay::ShowCount() {
  bool earned = _left <= 0;
  _count->SetText(earned ? "완료" : std::to_string(static_cast<int>(std::ceil(_left))));
  _caption->SetText(earned ? kEarnedCaption : kWatchingCaption);
  _bar->fillAmount = _seconds > 0 ? 1 - _left / _seconds : 1;
  overlay::SetButtonFace(*_close, earned ? overlay::kPayGreen : overlay::kCancelGrey);
}

void AdPlaceholderOverlay::Close() {
  if (!_report) return;
  auto report = std::exchange(_report, {});
  // Hidden before the report: if the callback shows another ad, hiding afterwards would take that
  // one off the screen.
  object().SetActive(false);
  report(AdViewEvent::Closed);
}

void AdPlaceholderOverlay::OnDestroy() {
  if (_report) std::exchange(_report, {})(AdViewEvent::Closed);
  auto ads = _ads.lock();
  // Clears the slot if it still holds this object, so a placeholder installed later is left alone.
  if (ads && (*ads)->placeholder() == this) (*ads)->SetPlaceholder(nullptr);
}

}  // namespace keg
