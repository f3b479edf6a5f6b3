// PaymentSheetOverlay: the test store's payment sheet. It slides up from the bottom over every
// screen, marked "테스트 결제", with each product's title and won price, the total, and a pay and
// a cancel button. Paying takes no money: it only tells the store that the player said yes.
//
//   PaymentSheetOverlay::Install(services.billing());   // once, after the world exists
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "platform/billing.h"

namespace keg {

class CanvasGroup;
class Label;
class RectTransform;
class SceneObject;

class PaymentSheetOverlay : public Component, public PurchaseSheet {
 public:
  // Builds the sheet, hidden and kept across scene loads, and makes it the one `billing` shows.
  static PaymentSheetOverlay& Install(BillingClient& billing);

  void Show(const PurchaseSheetContent& content, std::function<void(SheetAnswer)> answer) override;
  bool showing() const { return static_cast<bool>(_answer); }
  // What the two buttons do.
  void Pay() { Answer(SheetAnswer::Pay); }
  void Cancel() { Answer(SheetAnswer::Cancel); }

 protected:
  void OnDestroy() override;

 private:
  void Build();
  void Answer(SheetAnswer answer);
  Routine CoSlide(bool in);

  std::weak_ptr<BillingClient*> _billing;
  std::function<void(SheetAnswer)> _answer;
  Ref<CanvasGroup> _group;
  Ref<RectTransform> _sheet;
  Ref<SceneObject> _lines;
  Ref<Label> _total;
  RoutineHandle _slide;
};

}  // namespace keg
