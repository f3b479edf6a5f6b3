// PremiumGachaChoicePopup: asks how to pay a premium single draw, with gems or by watching an ad.
// Each button closes the popup, then runs its action; the ad button can be greyed out for the
// day. Keep the component's own object active and show only `root` below it.
//
//   popup.Open("고급 뽑기", "고급 뽑기 방식을 선택하세요.", "젬 100개 사용", "광고 보고 뽑기", true,
//              [self] { if (self) self->DrawPremiumOnceWithGem(); }, [self] { ... });
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class Button;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;

class PremiumGachaChoicePopup : public Component {
 public:
  Ref<SceneObject> root;
  Ref<UIJuice> juice;            // one on this object or a parent when empty
  Ref<RectTransform> popTarget;  // the root's rectangle when empty
  bool popOnOpen = true;
  Ref<Label> titleText;
  Ref<Label> messageText;
  Ref<Button> gemButton;
  Ref<Button> adButton;
  Ref<Button> closeButton;
  Ref<Label> gemButtonText;
  Ref<Label> adButtonText;

  void Open(std::string title, std::string message, std::string gemText, std::string adText,
            bool adInteractable, std::function<void()> onGem, std::function<void()> onAd);
  void Close();
  void ClickGem();
  void ClickAd();
  void PlayOpenPop();
  void ResolveReferences();

  bool isOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BindButtons(bool bind);

  std::function<void()> _onGem;
  std::function<void()> _onAd;
};

}  // namespace keg
