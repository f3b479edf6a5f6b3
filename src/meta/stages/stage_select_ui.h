// StageSelectUI: the lobby's stage picker. It turns the authored stage slots into the stages the
// wave spawner knows, steps through them with two arrows, shows the current one (picture, chapter
// tag, number, name, difficulty, maximum wave, clear rewards), decides whether it may start, and
// remembers the choice in device storage, where the scene-loaded run reads it. Its own start
// button starts a run in place: the game view beside the lobby gets the stage, the lobby canvas
// gives way to it behind the loading overlay, and the run controller restarts.
//
// A stage may start once the stage listed before it is cleared; locks never limit stepping, so a
// locked stage can be viewed and becomes the stored selection. Its rewards turn claimable once its
// own clear is recorded, and one tap claims them all (stage_select_rewards.cpp).
//
//   picker.targetWaveSpawner = spawner;  picker.stageSlots = catalog.stageSlots;  picker.Open();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "account/reward_result_data.h"
#include "battle/units/unit_def.h"
#include "battle/waves/stage_catalog.h"
#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class Button;
class CanvasGroup;
class FloatingTextUI;
class Graphic;
class Image;
class Label;
class RectTransform;
class RewardResultCanvasUI;
class SceneObject;
class SlotMachineFlow;
class StageSelectRewardItemUI;
class Template;
class UIJuice;
class UnitSelectPanelUI;
class WaveSpawner;
struct Sprite;

class StageSelectUI : public Component {
 public:
  using StageSlotConfig = keg::StageSlotConfig;
  using RewardConfig = StageRewardConfig;

  struct RuntimeStageData {
    std::string progressId;  // never blank
    std::string key;
    std::shared_ptr<const StageDefinition> definition;
    int chapterNumber = 1;
    int stageNumber = 1;
    int sourceOrder = 0;
    std::vector<RewardConfig> rewards;
  };

  static constexpr std::string_view SELECTED_STAGE_KEY = "SELECTED_STAGE_KEY";
  static constexpr std::string_view SELECTED_STAGE_PROGRESS_KEY = "SELECTED_STAGE_PROGRESS_KEY";

  // Stage apply targets.
  Ref<WaveSpawner> targetWaveSpawner;
  Ref<SlotMachineFlow> targetSlotMachineFlow;
  // Panel and pops.
  Ref<SceneObject> panelRoot;  // this object when unset
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;
  bool playJuiceOnOpen = true;
  Ref<RectTransform> stageChangeJuiceTarget;
  bool playJuiceOnStageChange = true;
  // The stage view.
  Ref<Image> centerStageImage;
  Ref<Image> chapterBackgroundImage;
  Ref<Image> chapterTagImage;
  Ref<Graphic> chapterTagGraphic;
  Ref<Label> chapterTagText;
  Ref<Label> stageNameText;
  Ref<Label> stageNumberText;
  Ref<Label> difficultyText;
  Ref<Label> maxWaveText;
  // Stage rewards.
  Ref<RectTransform> rewardContentRoot;
  const Template* rewardItemPrefab = nullptr;
  Ref<RewardResultCanvasUI> rewardResultCanvas;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  const Sprite* goldRewardSprite = nullptr;
  const Sprite* gemRewardSprite = nullptr;
  const Sprite* normalShardRewardSprite = nullptr;
  const Sprite* rareShardRewardSprite = nullptr;
  const Sprite* heroShardRewardSprite = nullptr;
  const Sprite* legendShardRewardSprite = nullptr;
  // Arrows.
  Ref<Button> leftArrowButton;
  Ref<Button> rightArrowButton;
  Ref<Image> leftArrowIcon;
  const Sprite* leftArrowEnabledSprite = nullptr;
  const Sprite* leftArrowDisabledSprite = nullptr;
  Ref<Image> rightArrowIcon;
  const Sprite* rightArrowEnabledSprite = nullptr;
  const Sprite* rightArrowDisabledSprite = nullptr;
  // Start button and its lock.
  Ref<Button> startButton;
  Ref<SceneObject> startButtonLockObject;
  Ref<SceneObject> startButtonLockHint;
  Ref<Label> startButtonLockHintText;
  // Lobby feedback.
  Ref<FloatingTextUI> homeFloatingTextUI;
  std::string defaultLockedStageFeedback = "이전 스테이지를 클리어해야 합니다.";
  Ref<UnitSelectPanelUI> unitSelectPanel;
  // Loading overlay.
  Ref<CanvasGroup> loadingCg;
  float minLoadingTime = 1.5f;
  std::vector<std::string> loadingTips;
  Ref<Label> tipText;
  // Canvas switch.
  Ref<SceneObject> homeCanvas;
  Ref<SceneObject> gameCanvas;
  Ref<SceneObject> popupToClose;
  // Selection and slots.
  int currentStageIndex = 0;
  int stageCount = 3;
  std::vector<StageSlotConfig> stageSlots;
  bool restoreSavedSelectionOnOpen = false;
  bool unlockAllStagesForTest = false;  // a shipped test switch: every listed stage may start

  // The object name whose text becomes chapterTagText when that is unset.
  static constexpr std::string_view kDefaultTextObjectName = "Text";

  void Open();
  void Close();
  void OnClickLeft();
  void OnClickRight();
  void OnClickStart();
  void OnClickLockedStageFeedback();
  void SelectStageById(std::string_view stageId);
  void SelectStageByProgressId(std::string_view progressId);
  void StartGameWithSelectedUnits(const std::vector<const UnitDef*>& selectedUnits);
  void RefreshUI();
  static std::string GetSavedSelectedStageKey();
  static std::string GetSavedSelectedStageProgressId();

  // Lookups and rules.
  const std::vector<RuntimeStageData>& runtimeStages() const { return _runtimeStages; }
  int FindRuntimeStageIndex(std::string_view stageKey) const;
  int FindRuntimeStageIndexByProgressId(std::string_view progressId) const;
  const RuntimeStageData* GetCurrentStage();
  bool IsStageUnlocked(int stageIndex) const;
  bool IsCurrentStageUnlocked();
  std::string GetStageLockHint(int stageIndex) const;
  void SaveSelectedStage();
  bool initializing() const { return _initializing; }
  bool isInitialized() const { return _isInitialized; }

  // Stage rewards.
  static std::string GetStageRewardClaimId(std::string_view progressId, int rewardIndex);
  bool IsRewardClaimed(const RuntimeStageData* stage, int rewardIndex) const;
  bool CanClaimReward(const RuntimeStageData* stage, int rewardIndex) const;
  void OnClickStageReward(const std::string& progressId, int rewardIndex);
  bool GrantStageReward(const RewardConfig& reward, RewardResultData& result);
  std::string GetRandomUnitIdByRare(UnitRare rare) const;
  const Sprite* GetRewardSprite(const RewardConfig& reward) const;
  static std::string GetRewardAmountText(const RewardConfig& reward);
  static std::string GetRewardLabel(const RewardConfig& reward);
  const Sprite* GetShardRewardSprite(UnitRare rare) const;
  const Sprite* FindUnitIconByRare(UnitRare rare) const;
  static std::string GetShardRewardLabel(UnitRare rare);
  const std::vector<Ref<StageSelectRewardItemUI>>& spawnedRewardItems() const { return _spawnedRewardItems; }

  void ShowLoading(bool on);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  SceneObject& PanelRoot() const;
  void InitializeIfNeeded();
  void AutoAssignMissingReferences();
  void EnsurePanelClickBlocker();
  void EnsureButtonBindings();
  void EnsureLockFeedbackBinding();
  void RebuildRuntimeStages();
  void EnsureStageSlotCount();
  void ApplySavedStageOnEnter();
  void ApplyCurrentStageToTargets();
  void Step();
  void PlayStageChangeJuice();
  void ShowLockedStageFeedback();
  void RefreshMainInfo(const RuntimeStageData& current);
  void RefreshRewards(const RuntimeStageData* current);
  void ClearRewardItems();
  void RefreshArrows();
  void RefreshStartButtonLock();
  void ShowClaimedRewards(const std::vector<RewardResultData>& cards);
  RewardResultCanvasUI* EnsureRewardResultCanvas();
  void SetRandomTip();
  void HandleClearedStagesChanged();
  Task<> StartGameAsync();

  std::vector<RuntimeStageData> _runtimeStages;
  std::vector<Ref<StageSelectRewardItemUI>> _spawnedRewardItems;
  bool _initializing = false;
  bool _isInitialized = false;
  Ref<Button> _lockFeedbackButton;
  Task<> _starting;
};

}  // namespace keg
