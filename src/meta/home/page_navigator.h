// The lobby's three full-screen pages and the navigator that switches them. A page slides up
// from below to show and back down to hide, on real time, so it moves while the game is paused;
// a hidden page is transparent and lets taps through. The page the scene opens on stands in place
// from the first frame, so that a tap on arrival lands. Returning home asks for the limited offer
// once the slide is over.
//
//   shopButton.onClick.AddAuthored(navigator, &PageNavigator::ShowShop);
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class RectTransform;

class SlidePage : public Component {
 public:
  Ref<RectTransform> rect;            // its own when empty
  Ref<CanvasGroup> canvasGroup;       // its own when empty
  float fromY = -1200;                // hidden
  float toY = 0;                      // shown
  float duration = 0.25f;             // real seconds; 0 or less jumps
  std::function<float(float)> curve;  // ease-in-out when empty

  void Show();
  void Hide();
  // Shown at once, with no slide: for the page the scene already shows when it opens.
  void Place();
  bool sliding() const { return _co.running(); }

 protected:
  void Awake() override;

 private:
  float Eased(float t) const;
  Routine CoSlide(bool in);
  RoutineHandle _co;
};

class PageNavigator : public Component {
 public:
  Ref<SlidePage> home;
  Ref<SlidePage> shop;
  Ref<SlidePage> unit;

  void ShowHome() { Show(home.get()); }
  void ShowShop() { Show(shop.get()); }
  void ShowUnit() { Show(unit.get()); }
  void Show(SlidePage* next);
  void ScheduleLimitedPackageOfferOnHome();

  SlidePage* current() const { return _current.get(); }

 protected:
  void Start() override;

 private:
  Routine CoOpenLimitedOffer(float wait);

  Ref<SlidePage> _current;
  RoutineHandle _pendingLimitedOfferCo;
};

}  // namespace keg
