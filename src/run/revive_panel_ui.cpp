/*
 * Drives the revive offer: Awake and Configure settle which widgets it holds, SetCallbacks hangs
 * the caller's functions on the three buttons, and Open fills and shows the panel. Open goes
 * through the same small setters the controller can call later, so SetWave and SetCountdown also
 * work while the panel is up. A missing text, image or button skips its step. Buttons are read
 * when SetCallbacks runs, so Configure has to come first.
 */
#include "run/revive_panel_ui.h"

#include <algorithm>
#include <cmath>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

constexpr const char* kGemLine = "보유젬: {0}";
constexpr const char* kWaveLine = "현재 웨이브 : {0}";

}  // namespace

void RevivePanelUI::Awake() {
  if (!root) root = Ref<SceneObject>(&object());
  if (!juiceTarget) juiceTarget = Ref<RectTransform>(GetComponent<RectTransform>());
  LookUpAdButtonImage();
}

// Runs from Awake, Configure and each refresh, so a button that arrives late still yields its
// image; an image already set is kept.
void RevivePanelUI::LookUpAdButtonImage() {
  if (adReviveButtonImage || !adReviveButton) return;
  adReviveButtonImage = Ref<Image>(adReviveButton->GetComponent<Image>());
}

void RevivePanelUI::Configure(SceneObject* panelRoot, Label* title, Label* countdown, Label* wave,
                              Button* revive, Button* skip, UIJuice* openJuice,
                              RectTransform* openJuiceTarget, Button* adRevive) {
  // Settled before the juice fallbacks below, which look for their components on root.
  root = Ref<SceneObject>(panelRoot ? panelRoot : &object());
  titleText = Ref<Label>(title);
  countdownText = Ref<Label>(countdown);
  waveText = Ref<Label>(wave);
  reviveButton = Ref<Button>(revive);
  skipButton = Ref<Button>(skip);
  if (adRevive) adReviveButton = Ref<Button>(adRevive);
  LookUpAdButtonImage();
  if (openJuice)
    juice = Ref<UIJuice>(openJuice);
  else if (!juice)
    juice = Ref<UIJuice>(root->GetComponent<UIJuice>());
  if (openJuiceTarget)
    juiceTarget = Ref<RectTransform>(openJuiceTarget);
  else if (!juiceTarget)
    juiceTarget = Ref<RectTransform>(root->GetComponent<RectTransform>());
}

// Takes the listener off the button it was added to, which may no longer be the panel's current
// one, then records the new pair. Without the removal, a second SetCallbacks would make one click
// run both the old and the new function. An empty callback just unbinds.
void RevivePanelUI::Rebind(Bound& bound, Button* button, std::function<void()> callback) {
  // The id means something only after a registration, which took both a button and a callback.
  if (Button* old = bound.button.get(); old && bound.callback) old->onClick.RemoveListener(bound.id);
  bound.button = Ref<Button>(button);
  bound.callback = std::move(callback);
  if (button && bound.callback) bound.id = button->onClick.AddListener(bound.callback);
}

void RevivePanelUI::SetCallbacks(std::function<void()> onRevive, std::function<void()> onAdRevive,
                                 std::function<void()> onSkip) {
  Rebind(_onRevive, reviveButton.get(), std::move(onRevive));
  Rebind(_onAdRevive, adReviveButton.get(), std::move(onAdRevive));
  Rebind(_onSkip, skipButton.get(), std::move(onSkip));
}

void RevivePanelUI::Open(int wave, float duration, const std::string& title) {
  // Covers an Open that comes before Awake; PlayOpenJuice also relies on root being set.
  if (!root) root = Ref<SceneObject>(&object());
  root->SetActive(true);
  if (Label* text = titleText.get()) text->SetText(title);
  if (Label* text = gemText.get()) {
    const SaveManager* save = SaveManager::I.get();
    text->SetText(Format(kGemLine, save ? save->GetGem() : 0));
  }
  SetWave(wave);
  SetCountdown(duration);
  RefreshAdReviveButtonVisual();
  PlayOpenJuice();
}

void RevivePanelUI::SetWave(int wave) {
  if (Label* text = waveText.get()) text->SetText(Format(kWaveLine, wave));
}

// Rounds up, so 9.2 shows 10 and 0.3 still shows 1; 0 appears only once no time is left, and a
// negative remainder shows 0 too.
void RevivePanelUI::SetCountdown(float remain) {
  if (Label* text = countdownText.get())
    text->SetText(Format("{0}", static_cast<int>(std::ceil(std::max(remain, 0.0f)))));
}

void RevivePanelUI::RefreshAdReviveButtonVisual() {
  LookUpAdButtonImage();
  Image* image = adReviveButtonImage.get();
  if (!image) return;
  const SaveManager* save = SaveManager::I.get();
  const Sprite* sprite =
      save && save->IsRemoveAdsPurchased() ? removeAdsAdReviveSprite : normalAdReviveSprite;
  // With no sprite for the case, the image keeps what it shows.
  if (sprite) image->SetSprite(sprite);
}

void RevivePanelUI::PlayOpenJuice() {
  if (!playJuiceOnOpen || !juice) return;
  RectTransform* target = juiceTarget ? juiceTarget.get() : root->GetComponent<RectTransform>();
  if (target) juice->Pop(target);
}

// Hides without unbinding: the callbacks stay for the next Open.
void RevivePanelUI::Close() {
  if (SceneObject* panel = root.get()) panel->SetActive(false);
}

void RevivePanelUI::SetAdReviveButtonInteractable(bool on) {
  if (Button* button = adReviveButton.get()) button->SetInteractable(on);
}

void RevivePanelUI::SetGemReviveButtonInteractable(bool on) {
  if (Button* button = reviveButton.get()) button->SetInteractable(on);
}

}  // namespace keg
