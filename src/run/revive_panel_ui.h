// RevivePanelUI: the revive offer shown when the tower first falls in a run: a title, the seconds
// left, the wave, the player's gems, and three buttons (gems, ad, skip) whose listeners the run
// controller sets. A passive view: the controller opens, counts down and closes it.
//
//   panel.Configure(root, title, countdown, wave, revive, skip, nullptr, nullptr, adRevive);
//   panel.SetCallbacks(onRevive, onAdRevive, onSkip);
//   panel.Open(wave, 10, "부활");
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;
struct Sprite;

class RevivePanelUI : public Component {
 public:
  Ref<SceneObject> root;  // its own object when unset
  Ref<Label> titleText, countdownText, waveText, gemText;
  Ref<Button> reviveButton, adReviveButton, skipButton;
  const Sprite* normalAdReviveSprite = nullptr;
  const Sprite* removeAdsAdReviveSprite = nullptr;
  Ref<Image> adReviveButtonImage;  // the ad button's own image when unset
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // its own rectangle when unset
  bool playJuiceOnOpen = true;

  // Takes the controller's references: each given text and button replaces the panel's own, even
  // when it is none, except the ad button, which only a given one replaces; gemText stays.
  void Configure(SceneObject* panelRoot, Label* title, Label* countdown, Label* wave, Button* revive,
                 Button* skip, UIJuice* openJuice, RectTransform* openJuiceTarget, Button* adRevive);
  void SetCallbacks(std::function<void()> onRevive, std::function<void()> onAdRevive,
                    std::function<void()> onSkip);
  void Open(int wave, float duration, const std::string& title);
  void SetWave(int wave);
  void SetCountdown(float remain);
  void RefreshAdReviveButtonVisual();
  void Close();
  void SetAdReviveButtonInteractable(bool on);
  void SetGemReviveButtonInteractable(bool on);

 protected:
  void Awake() override;

 private:
  struct Bound {
    Ref<Button> button;
    std::function<void()> callback;
    ListenerId id = 0;
  };
  void LookUpAdButtonImage();
  void PlayOpenJuice();
  static void Rebind(Bound& bound, Button* button, std::function<void()> callback);

  Bound _onRevive, _onAdRevive, _onSkip;
};

}  // namespace keg
