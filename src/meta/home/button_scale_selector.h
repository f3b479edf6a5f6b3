// ButtonScaleSelector: the bottom bar's highlight. Of its three buttons (home, shop, third) the
// chosen one is drawn larger; a tap on one chooses it. One per scene: a second destroys its own
// object when it wakes.
//
//   shopButton.onClick.AddAuthored(selector, &ButtonScaleSelector::SelectShop);
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class RectTransform;

class ButtonScaleSelector : public Component {
 public:
  static inline Ref<ButtonScaleSelector> I;

  // The buttons directly under this object, in hierarchy order, fill the slots.
  bool autoCollectFromChildren = true;
  std::array<Ref<Button>, 3> buttons;
  Vec3 selectedScale{1.2f, 1, 1};  // only the width grows
  Vec3 normalScale{1, 1, 1};
  int defaultSelectedIndex = 0;

  void Select(int index, bool force);
  void SelectByIndex(int index);
  void SelectHome() { SelectByIndex(0); }
  void SelectShop() { SelectByIndex(1); }
  void SelectThird() { SelectByIndex(2); }

  int selected() const { return _selected; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void InitIfNeeded();
  void CacheButtonsAndRects();
  void BindClicks();
  void ApplyScale();

  std::array<Ref<RectTransform>, 3> _btnRT;
  int _selected = 0;
  bool _inited = false;
};

}  // namespace keg
