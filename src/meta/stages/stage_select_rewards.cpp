// The stage picker's reward row and its claims: a cleared stage's unclaimed rewards are all
// claimed by one tap, granted into the save, recorded by claim id and shown on the result panel.
#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "meta/rewards/reward_catalog.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "meta/rewards/stage_select_reward_item_ui.h"
#include "meta/stages/stage_rules.h"
#include "meta/stages/stage_select_ui.h"

namespace keg {

std::string StageSelectUI::GetStageRewardClaimId(std::string_view progressId, int rewardIndex) {
  return StageRewardClaimId(progressId, rewardIndex);
}

// A claim is keyed by the progress id and the reward's position, so reordering a slot's rewards
// would attach old claims to other rewards. No stage or no save manager reads as unclaimed.
bool StageSelectUI::IsRewardClaimed(const RuntimeStageData* stage, int rewardIndex) const {
  return stage && SaveManager::I &&
         SaveManager::I->HasClaimedStageReward(GetStageRewardClaimId(stage->progressId, rewardIndex));
}

// Needs a save manager, a progress id that is not blank, a cleared stage and no earlier claim.
// Without a save manager a reward is therefore neither claimed nor claimable.
bool StageSelectUI::CanClaimReward(const RuntimeStageData* stage, int rewardIndex) const {
  if (!stage || !SaveManager::I || IsRewardClaimed(stage, rewardIndex)) return false;
  return !IsBlank(stage->progressId) && SaveManager::I->HasClearedStage(stage->progressId);
}

void StageSelectUI::ClearRewardItems() {
  for (const Ref<StageSelectRewardItemUI>& cell : _spawnedRewardItems)
    if (cell) {
      // Detached first, so that the new row is laid out without the old cells.
      cell->object().SetParent(nullptr, false);
      Destroy(cell->object());
    }
  _spawnedRewardItems.clear();
}

// Rebuilds the row from scratch. The old cells go before the checks, so a missing stage, root or
// prefab leaves an empty row rather than the previous stage's rewards.
void StageSelectUI::RefreshRewards(const RuntimeStageData* current) {
  ClearRewardItems();
  RectTransform* root = rewardContentRoot.get();
  if (!root || !rewardItemPrefab || !current) return;
  for (size_t i = 0; i < current->rewards.size(); ++i) {
    const RewardConfig& reward = current->rewards[i];
    if (reward.amount <= 0) continue;
    // The index is the position in the full list, not in the visible row, so that it agrees with
    // the claim ids. Amounts {100, 0, 5} make two cells, with indexes 0 and 2.
    const int index = static_cast<int>(i);
    const bool claimed = IsRewardClaimed(current, index);
    const bool claimable = CanClaimReward(current, index);
    SceneObject* made = rewardItemPrefab->Instantiate(&root->object());
    auto* cell = made ? made->GetComponent<StageSelectRewardItemUI>() : nullptr;
    if (!cell) continue;
    // The handler may run long after this call, when current could point into a list that has been
    // rebuilt. It therefore holds a checked reference to the picker and its own copy of the
    // progress id.
    Ref<StageSelectUI> self(this);
    const std::string progressId = current->progressId;
    cell->Bind(GetRewardSprite(reward), GetRewardAmountText(reward), GetRewardLabel(reward), claimable,
               claimed, [self, progressId, index] {
                 if (self) self->OnClickStageReward(progressId, index);
               });
    _spawnedRewardItems.emplace_back(cell);
  }
}

const Sprite* StageSelectUI::GetRewardSprite(const RewardConfig& reward) const {
  switch (reward.rewardType) {
    case StageRewardType::Gold:
      return goldRewardSprite;
    case StageRewardType::Gem:
      return gemRewardSprite;
    case StageRewardType::UnitShard:
      return GetShardRewardSprite(reward.shardRare);
  }
  return nullptr;
}

std::string StageSelectUI::GetRewardAmountText(const RewardConfig& reward) {
  return std::to_string(reward.amount);
}

std::string StageSelectUI::GetRewardLabel(const RewardConfig& reward) {
  switch (reward.rewardType) {
    case StageRewardType::Gold:
      return "Gold";
    case StageRewardType::Gem:
      return "Gem";
    case StageRewardType::UnitShard:
      return GetShardRewardLabel(reward.shardRare);
  }
  return "";
}

// Starts from the normal sprite, so a rarity outside the three tests uses that one. When the
// picked sprite is not set, the icon of a unit of the asked rarity stands in.
const Sprite* StageSelectUI::GetShardRewardSprite(UnitRare rare) const {
  const Sprite* sprite = normalShardRewardSprite;
  if (rare == UnitRare::rare) sprite = rareShardRewardSprite;
  if (rare == UnitRare::hero) sprite = heroShardRewardSprite;
  if (rare == UnitRare::legend) sprite = legendShardRewardSprite;
  return sprite ? sprite : FindUnitIconByRare(rare);
}

const Sprite* StageSelectUI::FindUnitIconByRare(UnitRare rare) const {
  if (!unitDatabase) return nullptr;
  // The first match in database order wins, which keeps the icon the same from one refresh to the
  // next.
  for (const UnitDef& unit : unitDatabase->units)
    if (unit.su == rare && !unit.icon.empty()) return FindSprite(unit.icon);
  return nullptr;
}

std::string StageSelectUI::GetShardRewardLabel(UnitRare rare) {
  switch (rare) {
    case UnitRare::rare:
      return "Rare Shard";
    case UnitRare::hero:
      return "Hero Shard";
    case UnitRare::legend:
      return "Legend Shard";
    default:
      return "Normal Shard";
  }
}

// Collects the usable ids of the rarity and then draws one position among them. An empty result
// means no database or no such unit, and GrantStageReward then refuses the reward.
std::string StageSelectUI::GetRandomUnitIdByRare(UnitRare rare) const {
  if (!unitDatabase) return "";
  std::vector<std::string> ids;
  for (const UnitDef& unit : unitDatabase->units)
    if (unit.su == rare && !IsBlank(unit.id)) ids.emplace_back(Trim(unit.id));
  if (ids.empty()) return "";
  return ids[static_cast<size_t>(GameRandom().Below(static_cast<int>(ids.size())))];
}

// False means the save was not touched, so the caller must not record a claim. The result is reset
// first, so a refused reward does not keep data from an earlier one.
bool StageSelectUI::GrantStageReward(const RewardConfig& reward, RewardResultData& result) {
  result = {};
  SaveManager* save = SaveManager::I.get();
  if (reward.amount <= 0 || !save) return false;
  switch (reward.rewardType) {
    case StageRewardType::Gold:
      save->AddGoldInstant(reward.amount);
      result = RewardResultData::Gold(reward.amount);
      return true;
    case StageRewardType::Gem:
      save->AddGemInstant(reward.amount);
      result = RewardResultData::Gem(reward.amount);
      return true;
    case StageRewardType::UnitShard: {
      const std::string unitId = GetRandomUnitIdByRare(reward.shardRare);
      if (IsBlank(unitId)) return false;
      // Read before AddUnit, which would make the answer true. A unit not owned yet with amount 10
      // is added, gets 10 shards, and its card carries true for !owned.
      const bool owned = save->HasUnit(unitId);
      if (!owned) save->AddUnit(unitId);
      save->AddShards(unitId, reward.amount);
      result = RewardResultData::UnitShard(unitId, reward.amount, !owned);
      return true;
    }
  }
  return false;
}

// The tapped position is not used: a tap on one cell goes through all the stage's rewards. The
// stage is looked up again by progress id, because its place in the list may have changed since
// the cell was made.
void StageSelectUI::OnClickStageReward(const std::string& progressId, int /*rewardIndex*/) {
  auto stage = std::find_if(_runtimeStages.begin(), _runtimeStages.end(),
                            [&](const RuntimeStageData& s) { return SameStageId(s.progressId, progressId); });
  if (stage == _runtimeStages.end()) return;
  // A copy: the grants raise save events that may rebuild the list.
  const RuntimeStageData claimed = *stage;
  std::vector<RewardResultData> cards;
  for (size_t i = 0; i < claimed.rewards.size(); ++i) {
    const int index = static_cast<int>(i);
    RewardResultData card;
    // Claimability is read from the save again for each reward, and the grant runs when that test
    // passes. A second tap after a full claim collects no cards and returns before the panel is
    // shown.
    if (!CanClaimReward(&claimed, index) || !GrantStageReward(claimed.rewards[i], card)) continue;
    // Marked after the grant succeeded. A shard reward that found no unit of its rarity is skipped
    // above and stays claimable.
    if (SaveManager* save = SaveManager::I.get())
      save->MarkStageRewardClaimed(GetStageRewardClaimId(claimed.progressId, index));
    cards.push_back(card);
  }
  if (cards.empty()) return;
  ShowClaimedRewards(cards);
  // Rebuilds the row so that the cells show as claimed. This destroys the tapped cell, whose
  // handler holds the string progressId refers to, so don't read progressId after this call.
  RefreshUI();
}

// Searches the world while the reference is empty and keeps what it finds. Null means there is no
// panel to show the cards on.
RewardResultCanvasUI* StageSelectUI::EnsureRewardResultCanvas() {
  if (!rewardResultCanvas)
    rewardResultCanvas = Ref<RewardResultCanvasUI>(World::Current().FindObjectOfType<RewardResultCanvasUI>());
  return rewardResultCanvas.get();
}

// The grants are already in the save at this point, so a missing panel costs the display and not
// the rewards.
void StageSelectUI::ShowClaimedRewards(const std::vector<RewardResultData>& cards) {
  if (cards.empty()) return;
  if (RewardResultCanvasUI* panel = EnsureRewardResultCanvas()) panel->ShowRewardResults(cards);
}

}  // namespace keg
