/*
 * Keeps a run's result in pending fields and copies it to the widgets, so values can be set before
 * or after the panel appears. Stats and the name are written as soon as they are set, while reward
 * cards are built only for an active panel or by Show. The double button follows the state, an
 * availability flag and a used flag; Hide clears both flags, so availability has to be set again
 * after hiding and before the next offer.
 */
#include "run/result_canvas_ui.h"

#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/rewards/stage_select_reward_item_ui.h"
#include "ui/ui_juice.h"

namespace keg {

void ResultCanvasUI::Awake() {
  if (!root) root = Ref<SceneObject>(&object());
  if (Button* button = rewardDoubleButton.get()) {
    if (!rewardDoubleButtonImage) rewardDoubleButtonImage = Ref<Image>(button->GetComponent<Image>());
    // Clears every listener, not just this one, so handlers attached to the button before Awake
    // are lost.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &ResultCanvasUI::OnClickDoubleRewardButton);
  }
}

void ResultCanvasUI::Configure(SceneObject* panelRoot, UIJuice* openJuice, RectTransform* openJuiceTarget) {
  // A null root falls back to the panel's own object, while a null juice or target keeps the one
  // already set.
  root = Ref<SceneObject>(panelRoot ? panelRoot : &object());
  if (openJuice) juice = Ref<UIJuice>(openJuice);
  if (openJuiceTarget) juiceTarget = Ref<RectTransform>(openJuiceTarget);
}

void ResultCanvasUI::SetRewards(std::vector<RewardViewData> list) {
  _pendingRewards = std::move(list);
  // While the panel is hidden the list is only stored, and Show builds the cards from it.
  if (root && root->activeInHierarchy()) RebuildRewards();
}

void ResultCanvasUI::SetBattleStats(int wave, int totalKill, int waveTotal) {
  // Negative figures are stored and shown as 0.
  pendingWave = std::max(wave, 0);
  pendingTotalKill = std::max(totalKill, 0);
  pendingWaveTotal = std::max(waveTotal, 0);
  WriteStats();
}

void ResultCanvasUI::SetTopDamageUnitName(const std::string& name) {
  pendingTopDamageUnitName = name.empty() ? "-" : name;
  WriteTopDamageName();
}

void ResultCanvasUI::SetDoubleRewardAvailable(bool available) {
  _doubleRewardAvailable = available;
  RefreshDoubleButton();
}

void ResultCanvasUI::MarkDoubleRewardUsed() {
  _doubleRewardUsed = true;
  RefreshDoubleButton();
}

void ResultCanvasUI::Show(ResultState state) {
  if (!root) root = Ref<SceneObject>(&object());
  _currentState = state;
  // Everything is filled in before the root is switched on, so the panel does not appear with the
  // last run's contents.
  ApplyState();
  WriteStats();
  WriteTopDamageName();
  RebuildRewards();
  RefreshDoubleButton();
  RefreshDoubleButtonImage();
  root->SetActive(true);
  if (!playJuiceOnShow || !juice) return;
  RectTransform* target = juiceTarget ? juiceTarget.get() : root->GetComponent<RectTransform>();
  if (target) juice->Pop(target);
}

void ResultCanvasUI::Hide() {
  if (!root) root = Ref<SceneObject>(&object());
  // Only the two flags and the cards are dropped. The pending rewards, stats and name stay, so
  // another Show without new values presents them again.
  _doubleRewardUsed = false;
  _doubleRewardAvailable = false;
  ClearRewards();
  root->SetActive(false);
}

void ResultCanvasUI::OnClickDoubleRewardButton() {
  // The same flags that disable the button are tested here too. A click does not mark the reward
  // as used; that waits for MarkDoubleRewardUsed, so an attempt that comes to nothing can be
  // repeated.
  if (_doubleRewardUsed || !_doubleRewardAvailable) return;
  if (doubleRewardCallback) doubleRewardCallback();
}

void ResultCanvasUI::ApplyState() {
  const bool cleared = _currentState == ResultState::Cleared;
  if (Label* title = titleText.get()) title->SetText(cleared ? clearedTitle : failedTitle);
  // Without a sprite for this state the picture stays as it was.
  if (Image* image = messageImage.get())
    if (const Sprite* sprite = cleared ? clearedMessageSprite : failedMessageSprite) image->SetSprite(sprite);
  for (const Ref<SceneObject>& shown : clearOnlyObjects)
    if (SceneObject* object = shown.get()) object->SetActive(cleared);
  RefreshDoubleButton();
}

void ResultCanvasUI::WriteStats() {
  if (Label* text = waveText.get()) text->SetText(Format("{0}", pendingWave));
  if (Label* text = totalKillText.get()) text->SetText(Format("{0}", pendingTotalKill));
  if (Label* text = waveTotalText.get()) text->SetText(Format("{0}", pendingWaveTotal));
}

void ResultCanvasUI::WriteTopDamageName() {
  if (Label* text = topDamageUnitNameText.get()) text->SetText(pendingTopDamageUnitName);
}

void ResultCanvasUI::ClearRewards() {
  // A card may already have been destroyed elsewhere, so each reference is tested first.
  for (const Ref<StageSelectRewardItemUI>& item : _spawnedRewardItems)
    if (item) Destroy(item->object());
  _spawnedRewardItems.clear();
}

void ResultCanvasUI::RebuildRewards() {
  // Old cards go even when the content root or prefab is missing, so a rebuild does not add to an
  // earlier set.
  ClearRewards();
  RectTransform* content = rewardContentRoot.get();
  if (!content || !rewardItemPrefab) return;
  for (const RewardViewData& reward : _pendingRewards) {
    if (reward.amount <= 0) continue;
    const Sprite* sprite = reward.sprite;
    // A reward's own sprite wins over the shared gold and gem ones. For type None without a
    // sprite, Bind receives null.
    if (!sprite) {
      if (reward.visualType == RewardVisualType::Gold) sprite = goldRewardSprite;
      if (reward.visualType == RewardVisualType::Gem) sprite = gemRewardSprite;
    }
    SceneObject* card = rewardItemPrefab->Instantiate(&content->object());
    auto* item = card ? card->GetComponent<StageSelectRewardItemUI>() : nullptr;
    if (!item) continue;
    item->Bind(sprite, Format("{0}", reward.amount), reward.label, false, false, nullptr);
    _spawnedRewardItems.emplace_back(item);
  }
}

void ResultCanvasUI::RefreshDoubleButton() {
  Button* button = rewardDoubleButton.get();
  if (!button) return;
  // After a failed run the button shows only if allowDoubleRewardOnFailed is set, and it can then
  // be pressed if the reward is available and unused.
  const bool shown = _currentState == ResultState::Cleared || allowDoubleRewardOnFailed;
  button->object().SetActive(shown);
  button->SetInteractable(shown && _doubleRewardAvailable && !_doubleRewardUsed);
}

void ResultCanvasUI::RefreshDoubleButtonImage() {
  Image* image = rewardDoubleButtonImage.get();
  if (!image) return;
  const SaveManager* save = SaveManager::I.get();
  // Without a save the normal picture is used. This is read in Show alone, so a purchase made
  // while the panel is up appears at the next Show.
  const Sprite* sprite =
      save && save->IsRemoveAdsPurchased() ? removeAdsDoubleRewardSprite : normalDoubleRewardSprite;
  if (sprite) image->SetSprite(sprite);
}

}  // namespace keg
