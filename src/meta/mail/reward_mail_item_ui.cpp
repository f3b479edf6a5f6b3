/*
 * Fills one mailbox row from its view model and turns each quest reward into the sprite, amount,
 * label and glow that a cell shows. Bind can run again on the same row: it sets the texts and
 * claim state, grows a kept list of cells to fit the rewards, hides the spare ones and rewires the
 * claim button. BuildRewardView changes nothing on the row, and Bind calls it for each cell in
 * use.
 */
#include "meta/mail/reward_mail_item_ui.h"

#include <algorithm>

#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

const Sprite* RewardMailItemUI::ShardSpriteOf(UnitRare rare) const {
  switch (rare) {
    case UnitRare::normal:
      return normalShardSprite;
    case UnitRare::rare:
      return rareShardSprite;
    case UnitRare::hero:
      return heroShardSprite;
    case UnitRare::legend:
      return legendShardSprite;
  }
  // A value outside the four cases gives null, which BuildRewardView handles like an unset sprite.
  return nullptr;
}

RewardView RewardMailItemUI::BuildRewardView(const QuestReward* reward) const {
  if (!reward) return {.amountText = "0"};
  RewardView view = CurrencyRewardView(*reward, {goldSprite, goldLabel}, {gemSprite, gemLabel});
  if (reward->rewardType != QuestRewardType::UnitShard) return view;
  // The rarity's shard picture first, then the generic shard, then the unit's own icon.
  const UnitDef* unit = unitDatabase ? unitDatabase->GetById(reward->unitId) : nullptr;
  view.sprite = unit ? ShardSpriteOf(unit->su) : nullptr;
  if (!view.sprite) view.sprite = shardSprite;
  if (!view.sprite && unit) view.sprite = FindSprite(unit->FusionIconOrIcon());
  if (unit && !unit->title.empty())
    view.label = unit->title;
  else
    view.label = reward->unitId.empty() ? shardFallbackLabel : reward->unitId;
  view.glowType = unit ? GlowOfRarity(unit->su) : RewardGlowType::None;
  return view;
}

void RewardMailItemUI::Bind(const RewardMailViewModel& vm, std::function<void()> onClickClaim) {
  if (Label* text = titleText.get()) text->SetText(vm.title);
  if (Label* text = remainingTimeText.get()) text->SetText(vm.remainingTimeText);
  if (Graphic* tint = stateColorTarget.get()) tint->color = vm.claimed ? claimedColor : claimableColor;
  SceneObject* mark = claimedStateObject.get();
  if (mark) mark->SetActive(vm.claimed);
  Button* button = claimButton.get();
  if (button) {
    // A rebound row still holds the listener of its last Bind; left in place, one tap would run
    // both callbacks.
    button->onClick.RemoveAllListeners();
    button->SetInteractable(vm.canClaim && !vm.claimed);
    // The claimed mark takes the button's place (unless the button is the row itself).
    if (&button->object() != &object()) button->object().SetActive(!(vm.claimed && mark));
  }

  const std::vector<QuestReward> none;
  const std::vector<QuestReward>& rewards = vm.rewards ? *vm.rewards : none;
  RectTransform* root = rewardItemRoot ? rewardItemRoot.get() : object().GetComponent<RectTransform>();
  // Dead cells go first, because the list's size is compared with the rewards and its entries are
  // dereferenced below.
  EraseDead(_rewardItems);
  if (rewardItemPrefab && root)
    while (_rewardItems.size() < rewards.size()) {
      SceneObject* made = rewardItemPrefab->Instantiate(&root->object());
      auto* cell = made ? made->GetComponent<StageSelectRewardItemUI>() : nullptr;
      // Without a cell the list cannot grow, so the loop would not end; rewards past the last cell
      // stay unshown.
      if (!cell) break;
      _rewardItems.emplace_back(cell);
    }
  // Cells are kept for reuse: going from 3 rewards to 1 leaves three cells, with the last two
  // switched off.
  for (size_t i = 0; i < _rewardItems.size(); ++i) {
    StageSelectRewardItemUI& cell = *_rewardItems[i];
    const bool used = i < rewards.size();
    cell.object().SetActive(used);
    if (!used) continue;
    const RewardView view = BuildRewardView(&rewards[i]);
    cell.Bind(view.sprite, view.amountText, view.label, vm.canClaim, vm.claimed, onClickClaim);
    cell.SetGlow(view.glowType);
  }
  // Moved only here, since the loop above still passes the callback to the cells.
  if (button && onClickClaim) button->onClick.AddListener(std::move(onClickClaim));
}

}  // namespace keg
