// RewardResultCanvasUI: the shared panel that shows what the player has just received, one card
// per reward, revealed one after another (each card kicks in from above, overshoots, recoils and
// shakes into place) and popped as a whole. Every grant road of the lobby shows its results here;
// the summon screens point it at their own parts with Configure. Its animations run on real time.
//
//   panel.ShowRewardResults({RewardResultData::Gold(500), RewardResultData::UnitShard("oak", 10, true)});
//   panel.OnResultPanelClosed.Connect(*this, &Summon::HandleResultClosed);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "account/reward_result_data.h"
#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/widgets/layout.h"
#include "meta/rewards/stage_select_reward_item_ui.h"

namespace keg {

class RectTransform;
class SceneObject;
class Template;
class UIJuice;
struct Sprite;

class RewardResultCanvasUI : public Component {
 public:
  // The look of the cards that are not units.
  struct RewardVisualConfig {
    RewardResultData::RewardType type = RewardResultData::RewardType::Gold;
    const Sprite* icon = nullptr;
    std::string label;
  };
  // One card's resolved look.
  struct RewardView {
    const Sprite* icon = nullptr;
    std::string amountText;
    std::string label;
    RewardGlowType glowType = RewardGlowType::None;
    bool showNewTag = false;
  };

  Signal<> OnResultPanelClosed;

  Ref<SceneObject> resultPanelRoot;
  Ref<RectTransform> resultCardListRoot;
  const Template* rewardItemPrefab = nullptr;  // its root carries a StageSelectRewardItemUI
  std::shared_ptr<const UnitDatabase> unitDatabase;
  std::vector<RewardVisualConfig> visualConfigs = {
      {RewardResultData::RewardType::Gold, nullptr, "Gold"},
      {RewardResultData::RewardType::Gem, nullptr, "Gem"},
      {RewardResultData::RewardType::Custom, nullptr, "Reward"},
  };
  Ref<UIJuice> juice;
  Ref<RectTransform> popTarget;
  bool popOnShow = true;
  bool overrideGridLayout = false;
  Vec2 gridCellSize{240, 240};
  Vec2 gridSpacing{0, 48};
  int gridConstraintCount = 4;
  Alignment gridChildAlignment = Alignment::UpperLeft;
  bool playItemRevealAnimation = true;
  float itemRevealDelay = 0.08f;
  float itemFadeIn = 0.12f;
  float itemSettle = 0.18f;
  float itemStartScale = 0.45f;
  float itemOvershootScale = 1.24f;
  float itemRecoilScale = 0.92f;
  float itemKickY = 42;
  float itemShakeStrength = 10;

  void ShowRewardResults(const std::vector<RewardResultData>& rewards);
  void ShowRewardResult(const RewardResultData& reward) { ShowRewardResults({reward}); }
  void ShowUnitShard(const std::string& unitId, int shards, bool isNew);
  void ShowUnitShards(const std::vector<std::tuple<std::string, int, bool>>& results);
  // Each non-null argument replaces its reference; popOnShow is always set.
  void Configure(SceneObject* panelRoot, RectTransform* cardListRoot, UIJuice* openJuice,
                 RectTransform* openPopTarget, bool shouldPopOnShow);
  void CloseResultPanel();

  RewardView BuildView(const RewardResultData& reward);
  bool isOpen() const { return _isResultPanelOpen; }
  bool revealing() const { return _itemRevealCo.running(); }
  // The cards on the panel, in order.
  std::vector<StageSelectRewardItemUI*> cards() const;

 private:
  const UnitDatabase* Catalog();
  void ApplyGridOverride();
  void ClearCards();
  void StartReveal(const std::vector<StageSelectRewardItemUI*>& items);
  void StopReveal();
  void CompleteRevealAtOnce();
  void RebuildListLayout();
  void StartPop();
  Routine CoPop();
  Routine CoReveal();
  Routine CoRevealOne(Ref<RectTransform> card);

  RoutineHandle _popCo;
  RoutineHandle _itemRevealCo;
  bool _isResultPanelOpen = false;
  std::vector<Ref<StageSelectRewardItemUI>> _revealingItems;
  std::map<InstanceId, Vec2> _revealBasePositions;  // by the card's id
};

}  // namespace keg
