/*
 * Small display parts for a unit card: two icon holders, a level and shard badge, and a shard
 * progress bar. They hold no unit state and write the values they are given straight into their
 * widgets, skipping unset ones. The badge alone asks the save manager, for the shard cost of the
 * next level.
 */
#include "meta/units/unit_card_parts.h"

#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"

namespace keg {
namespace {

void SetIcon(Image* image, const Sprite* icon) {
  if (!image) return;
  image->SetSprite(icon);
  image->SetEnabled(icon != nullptr);
}

void Show(Component* part, bool on) {
  if (part) part->object().SetActive(on);
}

// Where a shard bar of `minVisible` at its least stands for `current` of `need` shards.
float ShardBarValue(int current, int need, float minVisible) {
  // The need must be above zero, which SetProgress ensures by handling the other case first.
  // Shards beyond the need are clamped, so 30 of 20 is a full bar.
  const float filled = std::clamp(static_cast<float>(current) / static_cast<float>(need), 0.0f, 1.0f);
  // Squeezes progress into the part above the minimum: with a minimum of 0.1, 5 of 20 shards gives
  // 0.1 + 0.25 * 0.9 = 0.325, and no shards still shows 0.1.
  return minVisible + filled * (1 - minVisible);
}

}  // namespace

void UnitIconBinder::Bind(const Sprite* icon) {
  SetIcon(iconImage.get(), icon);
}

void UnitIconItem::Set(const Sprite* icon) {
  SetIcon(iconImage.get(), icon);
}

void UnitOwnedBadge::Bind(const std::string& /*unitId*/, int level, int shards) {
  if (Label* text = levelText.get()) text->SetText(Format("Lv.{0}", level));
  Label* text = shardsText.get();
  if (!text) return;
  int shardCost = 0, goldCost = 0;
  // Without a save manager or a next level cost, the text is the shard count alone, such as "12"
  // in place of "12 / 20".
  const bool hasCost = SaveManager::I && SaveManager::I->TryGetLevelUpCost(level, shardCost, goldCost);
  text->SetText(hasCost ? Format("{0} / {1}", shards, shardCost) : Format("{0}", shards));
}

void UnitShardProgressUI::SetProgress(int current, int need, bool isOwned) {
  Slider* bar = slider.get();
  Label* text = shardsText.get();
  if (!isOwned && hideWhenUnowned) {
    Show(bar, false);
    Show(text, false);
    return;
  }
  // The label may have been hidden by an earlier call for a unit that was not owned, so it is
  // switched on again.
  Show(text, true);
  current = std::max(0, current);
  if (bar) {
    // The bar works in fractions from 0 to 1, the range ShardBarValue returns, and not in shard
    // counts.
    bar->minValue = 0;
    bar->maxValue = 1;
  }
  // With nothing left to pay for, the bar is full or hidden and the text drops the "/need" part.
  // Returning here also keeps a zero need out of the division.
  if (need <= 0) {
    Show(bar, !hideWhenMaxOrNoCost);
    if (bar) bar->SetValueWithoutNotify(1);
    if (text) text->SetText(Format("{0}", current));
    return;
  }
  Show(bar, true);
  if (bar) bar->SetValueWithoutNotify(ShardBarValue(current, need, minVisibleNormalized));
  if (text) text->SetText(Format("{0}/{1}", current, need));
}

}  // namespace keg
