// QuestPanelUI: the quest screen. Daily and cumulative quests in two lists, highest priority
// first; each row shows its title, progress as text and bar, its first reward as a reward cell and
// its state by colour and a completion overlay. It redraws on every change the quest model
// announces, and keeps its indicators (the home button's badge) on while any quest can be claimed.
//
//   questButton.onClick.AddAuthored(panel, &QuestPanelUI::Open);
//
// QuestItemUI: one row. A tap on a completed row claims it and shows what it paid on the result
// panel; a tap on any other row floats why not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/quests/daily_quest_types.h"
#include "meta/rewards/stage_select_reward_item_ui.h"

namespace keg {

class Button;
class FloatingTextUI;
class Graphic;
class Image;
class Label;
class RectTransform;
class RewardResultCanvasUI;
class SceneObject;
class Slider;
class Template;
class UIJuice;
class UnitDatabase;
struct Sprite;

class QuestItemUI : public Component {
 public:
  Ref<Label> questName;
  Ref<Label> rewardText;
  Ref<Label> progressText;
  Ref<Slider> progressSlider;
  bool fillProgressSliderWhenClaimed = true;
  bool progressSliderReadOnly = true;
  Ref<Image> rewardImage;
  Ref<Button> questButton;  // always left interactable, so that every tap gets its answer
  Ref<Graphic> stateColorTarget;
  Color incompleteColor{1, 1, 1, 1};
  Color completeColor{1, 1, 1, 1};
  Color claimedColor{0.5f, 0.5f, 0.5f, 1};
  Ref<SceneObject> completePanel;
  bool showCompletePanelWhenClaimed = true;
  const Sprite* goldSprite = nullptr;
  const Sprite* gemSprite = nullptr;
  const Sprite* shardSprite = nullptr;
  bool useStageRewardItem = true;
  Ref<RectTransform> stageRewardItemRoot;  // the row itself when empty
  const Template* stageRewardItemPrefab = nullptr;
  Ref<StageSelectRewardItemUI> stageRewardItemInstance;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  std::string goldLabel = "Gold";
  std::string gemLabel = "Gem";
  std::string shardFallbackLabel = "Shard";
  bool showRewardResultOnClaim = true;
  std::string incompleteQuestMessage = "아직 퀘스트를 달성하지 못했습니다.";
  std::string alreadyClaimedQuestMessage = "이미 받은 보상입니다.";

  void ConfigureServices(RewardResultCanvasUI* rewardCanvas, SceneObject* rewardCanvasObject,
                         FloatingTextUI* floatingText, SceneObject* floatingObject);
  void Bind(const DailyQuestViewModel& vm);
  void OnClickQuest();
  RewardView BuildRewardView(const QuestReward& reward) const;

  const std::string& questId() const { return _questId; }

 private:
  void BindReward(const DailyQuestViewModel& vm);
  StageSelectRewardItemUI* RewardCell();
  void SetPlainRewardShown(bool shown);
  RewardResultCanvasUI* ResultCanvas();
  void ShowFloatingMessage(const std::string& message);

  std::string _questId;
  DailyQuestViewModel _lastVm;
  bool _bound = false;
  Ref<RewardResultCanvasUI> _rewardResultCanvas;
  Ref<SceneObject> _rewardResultCanvasObject;
  Ref<FloatingTextUI> _floatingTextUI;
  Ref<SceneObject> _floatingTextObject;
};

class QuestPanelUI : public Component {
 public:
  Ref<RectTransform> contentRoot;
  Ref<RectTransform> dailyContentRoot;        // contentRoot when empty
  Ref<RectTransform> cumulativeContentRoot;   // contentRoot when empty
  const Template* questItemPrefab = nullptr;  // its root carries a QuestItemUI
  Ref<SceneObject> panelRoot;                 // its own object when empty
  bool hideOnStart = true;
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;
  bool playJuiceOnEnable = true;
  bool waitOneFrameBeforeJuice = true;
  Ref<RewardResultCanvasUI> rewardResultCanvas;
  Ref<SceneObject> rewardResultCanvasObject;
  Ref<FloatingTextUI> floatingTextUI;
  Ref<SceneObject> floatingTextObject;
  std::vector<Ref<SceneObject>> activeWhenAnyQuestClaimable;

  void Open();
  void Close();
  void Toggle();
  void RefreshUI();
  bool GetPanelVisible() const;

  const std::vector<Ref<QuestItemUI>>& dailyItems() const { return _dailyItems; }
  const std::vector<Ref<QuestItemUI>>& cumulativeItems() const { return _cumulativeItems; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetPanelVisible(bool visible);
  RectTransform* JuiceTarget() const;
  void BindList(std::vector<Ref<QuestItemUI>>& pool, RectTransform& root,
                const std::vector<DailyQuestViewModel>& list);
  void Subscribe();
  void Unsubscribe();
  void PlayOpenJuice();
  Routine CoWaitForManager();

  std::vector<Ref<QuestItemUI>> _dailyItems;
  std::vector<Ref<QuestItemUI>> _cumulativeItems;
  bool _subscribed = false;
  RoutineHandle _juiceCo;
};

}  // namespace keg
