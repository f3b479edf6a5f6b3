/*
 * Shows a purchase on a sheet that slides up from the bottom edge and passes the player's answer
 * back to the store. Build makes the fixed parts once; Show replaces the product lines, moves the
 * total and resizes the sheet to suit, then starts the slide. Both buttons end in Answer, which
 * takes the stored callback, starts the slide out and replies. A non-empty _answer means that a
 * purchase is waiting, and _slide holds the latest slide so that a new one can stop it.
 */
#include "scenes/overlays/payment_sheet.h"

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "scenes/overlays/overlay_parts.h"

namespace keg {
namespace {

using overlay::Place;

constexpr float kSlideSeconds = 0.25f;
constexpr float kMargin = 56;
constexpr float kHeaderHeight = 170;
constexpr float kLineHeight = 96;
constexpr float kTotalHeight = 150;
constexpr float kButtonsHeight = 150;
constexpr float kBottomMargin = 72;
constexpr float kBackdropAlpha = 0.6f;

const Color kMuted = Color::Hex(0x7a6a5c);
const Color kPriceRed = Color::Hex(0xb8321e);

// The sheet's bands added from top to bottom: one line gives 170 + 96 + 150 + 150 + 72 = 638,
// three give 830. Show places the lines and the total by the same constants, so a band changed
// here moves them too.
float SheetHeight(size_t lines) {
  return kHeaderHeight + kLineHeight * static_cast<float>(lines) + kTotalHeight + kButtonsHeight +
         kBottomMargin;
}

// A place in the sheet, `top` units below its top edge, spanning its width inside the margins.
Place Row(float top, float height) {
  // The pivot is on the top edge and y points up, hence -top. The width is the parent's less 112,
  // which leaves 56 on either side.
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * kMargin, height}};
}

// A quantity of 1 or less shows the bare title; 3 adds " × 3".
std::string LineText(const PurchaseSheetLine& line) {
  if (line.quantity <= 1) return line.title;
  return line.title + " × " + std::to_string(line.quantity);
}

}  // namespace

PaymentSheetOverlay& PaymentSheetOverlay::Install(BillingClient& billing) {
  SceneObject& root = overlay::Root("PaymentSheet");
  auto& sheet = root.AddComponent<PaymentSheetOverlay>();
  sheet._billing = billing.lifetime();
  sheet.Build();
  billing.SetSheet(&sheet);
  return sheet;
}

void PaymentSheetOverlay::Build() {
  SceneObject& root = object();
  // The group sits on the root, so one alpha fades the backdrop and the sheet together and one
  // flag turns off both buttons.
  _group = Ref<CanvasGroup>(root.AddComponent<CanvasGroup>());
  overlay::Panel(root, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                 Color::Black().WithAlpha(kBackdropAlpha));

  // The sheet's top edge is anchored to the screen's bottom: position y 0 hides it wholly below,
  // and y equal to its height shows it in full. CoSlide moves between the two.
  Image& sheet = overlay::Panel(root, "Sheet", {{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, SheetHeight(1)}},
                                overlay::kCream, 6);
  _sheet = Ref<RectTransform>(sheet.rectTransform());
  SceneObject& body = sheet.object();

  Image& badge = overlay::Panel(body, "TestBadge", {{0, 1}, {0, 1}, {0, 1}, {kMargin, -48}, {250, 76}},
                                overlay::kTestRed, 4);
  Label& badgeText = overlay::Text(badge.object(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                   "테스트 결제", 38, Color::White());
  badgeText.style.outlineWidth = 0.25f;
  overlay::Text(body, "NoCharge", {{0, 1}, {1, 1}, {0, 1}, {kMargin + 280, -48}, {-(kMargin * 2 + 280), 76}},
                "실제로 결제되지 않습니다", 32, kMuted, HAlign::Left);

  _lines = Ref<SceneObject>(overlay::Box(body, "Lines", Row(kHeaderHeight, kLineHeight)));
  SceneObject& total = overlay::Box(body, "Total", Row(kHeaderHeight + kLineHeight, kTotalHeight));
  overlay::Panel(total, "Rule", {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -16}, {0, 4}}, kMuted.WithAlpha(0.5f));
  overlay::Text(total, "Caption", {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, "결제 금액", 40,
                overlay::kInk, HAlign::Left);
  _total = Ref<Label>(overlay::Text(total, "Amount", {{0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}}, "", 64,
                                    kPriceRed, HAlign::Right));

  // Hung from the sheet's bottom edge, so the buttons need no moving when Show changes the height.
  SceneObject& buttons = overlay::Box(
      body, "Buttons", {{0, 0}, {1, 0}, {0.5f, 0}, {0, kBottomMargin}, {-2 * kMargin, kButtonsHeight - 20}});
  // The two split the width at 0.36. Each gives up 12 units on its inner side, Cancel by its left
  // pivot and Pay by its right one, which makes a gap of 24.
  overlay::ActionButton(buttons, "CancelButton", {{0, 0}, {0.36f, 1}, {0, 0.5f}, {0, 0}, {-12, 0}}, "취소",
                        overlay::kCancelGrey, [this] { Cancel(); });
  overlay::ActionButton(buttons, "PayButton", {{0.36f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-12, 0}}, "결제하기",
                        overlay::kPayGreen, [this] { Pay(); });
}

void PaymentSheetOverlay::Show(const PurchaseSheetContent& content, std::function<void(SheetAnswer)> answer) {
  // The store shows one purchase at a time; should another come, the first is cancelled.
  if (_answer) Answer(SheetAnswer::Cancel);
  _answer = std::move(answer);

  SceneObject& lines = *_lines;
  // Walks a copy of the child list, since the list may change as rows are destroyed. Each row is
  // hidden first, so it is not drawn among the new ones if its removal comes later.
  for (SceneObject* old : std::vector<SceneObject*>(lines.children())) {
    old->SetActive(false);
    World::Current().Destroy(*old);
  }
  auto count = static_cast<float>(content.lines.size());
  lines.GetComponent<RectTransform>()->SetSizeDelta({-2 * kMargin, kLineHeight * count});
  for (size_t i = 0; i < content.lines.size(); ++i) {
    const PurchaseSheetLine& line = content.lines[i];
    SceneObject& row = overlay::Box(
        lines, "Line", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kLineHeight * float(i)}, {0, kLineHeight}});
    overlay::Text(row, "Title", {{0, 0}, {0.65f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, LineText(line), 44,
                  overlay::kInk, HAlign::Left)
        .layout.autoShrink = true;
    overlay::Text(row, "Price", {{0.65f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}}, line.priceText, 44,
                  overlay::kInk, HAlign::Right);
  }
  // The amount's parent is the "Total" box, which moves down with the lines: three of them put it
  // at -(170 + 288) = -458.
  SceneObject& total = *_total->object().parent();
  total.GetComponent<RectTransform>()->SetAnchoredY(-(kHeaderHeight + kLineHeight * count));
  _total->SetText(content.totalPriceText);
  // Must be set before the slide starts, as CoSlide reads the height once and keeps it.
  _sheet->SetHeight(SheetHeight(content.lines.size()));

  object().SetActive(true);
  // A slide out still running would deactivate the object at its end, with the new purchase on it.
  if (_slide) StopRoutine(_slide);
  _slide = StartRoutine(CoSlide(true));
}

void PaymentSheetOverlay::Answer(SheetAnswer answer) {
  if (!_answer) return;
  // Taken first: the store may show the next purchase from inside the answer.
  auto reply = std::exchange(_answer, {});
  if (_slide) StopRoutine(_slide);
  _slide = StartRoutine(CoSlide(false));
  // Called last, so that a Show made inside the reply stops the slide out started above and runs
  // its own.
  reply(answer);
}

// Buttons go dead as soon as the slide out begins. On the way in the alpha is full by t = 0.5; on
// the way out it falls evenly, while the sheet starts slowly: at t = 0.5 the cubic ease gives
// 0.125, so 0.875 of the height still shows.
Routine PaymentSheetOverlay::CoSlide(bool in) {
  _group->interactable = in;
  float height = _sheet->size().y;
  co_await Tween(kSlideSeconds, Clock::Real, [this, in, height](float t) {
    float shown = in ? EaseOutCubic(t) : 1 - EaseInCubic(t);
    _sheet->SetAnchoredY(height * shown);
    _group->alpha = in ? std::min(1.0f, t * 2) : 1 - t;
  });
  if (!in) object().SetActive(false);
}

void PaymentSheetOverlay::OnDestroy() {
  // A sheet that goes away unanswered is a cancelled purchase, not one that waits for good.
  if (_answer) std::exchange(_answer, {})(SheetAnswer::Cancel);
  // Locking fails once the billing client is gone. The comparison leaves a sheet that was
  // installed later in its place.
  auto billing = _billing.lock();
  if (billing && (*billing)->sheet() == this) (*billing)->SetSheet(nullptr);
}

}  // namespace keg
