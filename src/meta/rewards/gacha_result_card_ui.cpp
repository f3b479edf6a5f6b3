/*
 * Fills a card's texts and icon from one drawn reward. Shards go through BindById, which looks the
 * unit up in the catalogue; BindReward fills in the other types itself, without an icon.
 */
#include "meta/rewards/gacha_result_card_ui.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "meta/rewards/reward_catalog.h"

namespace keg {
namespace {

void ShowIcon(Image* image, const Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  image->SetEnabled(sprite != nullptr);
}

}  // namespace

// Types other than gold and gems get the generic title; GetRewardTag gives them an empty tag.
std::string GachaResultCardUI::GetRewardTitle(const RewardResultData& reward) {
  if (reward.type == RewardResultData::RewardType::Gold) return "Gold";
  if (reward.type == RewardResultData::RewardType::Gem) return "Gem";
  return "Reward";
}

std::string GachaResultCardUI::GetRewardTag(const RewardResultData& reward) {
  if (reward.type == RewardResultData::RewardType::Gold) return "GOLD";
  if (reward.type == RewardResultData::RewardType::Gem) return "GEM";
  return "";
}

void GachaResultCardUI::BindReward(const RewardResultData& reward) {
  if (reward.type == RewardResultData::RewardType::UnitShard) {
    BindById(reward.unitId, reward.amount, reward.isNew);
    return;
  }
  ShowIcon(icon.get(), nullptr);
  if (Label* text = nameText.get()) text->SetText(GetRewardTitle(reward));
  if (Label* text = tagText.get()) text->SetText(GetRewardTag(reward));
  if (Label* text = shardsText.get()) text->SetText(Format("+{0}", std::max(reward.amount, 0)));
}

void GachaResultCardUI::BindById(const std::string& unitId, int shards, bool isNew) {
  // Keeps what was found, so later binds reuse it; a null result is searched for again next time.
  unitDatabase = ResolveUnitCatalog(unitDatabase);
  const UnitDef* unit = unitDatabase && !unitId.empty() ? unitDatabase->GetById(unitId) : nullptr;
  // An id without a catalogue entry, or a unit without a title, shows the raw id.
  if (Label* text = nameText.get()) text->SetText(unit && !unit->title.empty() ? unit->title : unitId);
  ShowIcon(icon.get(), unit && !unit->icon.empty() ? FindSprite(unit->icon) : nullptr);
  if (Label* text = tagText.get()) text->SetText(isNew ? "NEW" : "DUP");
  // A count of 10 shows "+10", a negative one "+0".
  if (Label* text = shardsText.get()) text->SetText(Format("+{0}", std::max(shards, 0)));
}

}  // namespace keg
