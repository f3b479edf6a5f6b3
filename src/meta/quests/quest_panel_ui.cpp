/*
 * Draws the quest list as pooled rows and turns a tap on a row into a claim, a reward display or a
 * short message. The panel listens to DailyQuestManager's update signal while enabled; each update
 * splits the manager's rows into daily and cumulative lists and binds them to row objects. A row
 * keeps a copy of its last view model and decides from it how to answer a tap. A successful claim
 * signals back into the panel, so the rows are rebound before the click handler has finished.
 */
#include "meta/quests/quest_panel_ui.h"

#include <algorithm>

#include "account/save_manager.h"
#include "battle/units/unit_def.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {

void QuestItemUI::ConfigureServices(RewardResultCanvasUI* rewardCanvas, SceneObject* rewardCanvasObject,
                                    FloatingTextUI* floatingText, SceneObject* floatingObject) {
  _rewardResultCanvas = rewardCanvas;
  _rewardResultCanvasObject = rewardCanvasObject;
  _floatingTextUI = floatingText;
  _floatingTextObject = floatingObject;
}

void QuestItemUI::Bind(const DailyQuestViewModel& vm) {
  _questId = vm.questId;
  _lastVm = vm;
  _bound = true;
  if (questName) questName->SetText(vm.questName);
  if (progressText) progressText->SetText(std::to_string(vm.progress) + "/" + std::to_string(vm.target));

  if (Slider* slider = progressSlider.get()) {
    // A target of 0 would give the slider an empty range, so the maximum is at least 1. Progress 7
    // of 10 sets the value 7 on a range of 0 to 10; a claimed quest can show a full bar whatever
    // its stored progress.
    const float max = static_cast<float>(std::max(1, vm.target));
    slider->minValue = 0;
    slider->maxValue = max;
    const bool full = vm.claimed && fillProgressSliderWhenClaimed;
    slider->SetValueWithoutNotify(full ? max : std::clamp(static_cast<float>(vm.progress), 0.0f, max));
    if (progressSliderReadOnly) {
      slider->readOnly = true;
      slider->SetInteractable(false);
      // With raycasts off, the read-only bar's graphic does not take taps meant for what lies
      // beneath it.
      if (slider->targetGraphic) slider->targetGraphic->raycastTarget = false;
    }
  }
  BindReward(vm);
  if (Graphic* target = stateColorTarget.get())
    target->color = vm.claimed ? claimedColor : (vm.canClaim ? completeColor : incompleteColor);
  if (completePanel) completePanel->SetActive(showCompletePanelWhenClaimed && vm.claimed);
  // The button stays usable for incomplete and claimed quests too, because OnClickQuest answers
  // those taps with a message.
  if (questButton) questButton->SetInteractable(true);
}

RewardView QuestItemUI::BuildRewardView(const QuestReward& reward) const {
  // The shared currency view supplies the amount text for shards as well; below, only the picture,
  // label and glow are replaced.
  RewardView view = CurrencyRewardView(reward, {goldSprite, goldLabel}, {gemSprite, gemLabel});
  if (reward.rewardType != QuestRewardType::UnitShard) return view;
  // The unit's own icon first, then the generic shard picture.
  const UnitDef* unit =
      unitDatabase && !reward.unitId.empty() ? unitDatabase->GetById(reward.unitId) : nullptr;
  if (unit) view.sprite = FindSprite(unit->FusionIconOrIcon());
  if (!view.sprite) view.sprite = shardSprite;
  // The label falls back in steps: the unit's title, then the raw unit id, then the generic text
  // when the reward names no unit.
  view.label = unit && !unit->title.empty() ? unit->title
               : !reward.unitId.empty()     ? reward.unitId
                                            : shardFallbackLabel;
  view.glowType = unit ? GlowOfRarity(unit->su) : RewardGlowType::None;
  return view;
}

void QuestItemUI::SetPlainRewardShown(bool shown) {
  if (rewardText) rewardText->object().SetActive(shown);
  if (rewardImage) rewardImage->object().SetActive(shown);
}

// Creates the reward cell on first use and reuses it on later binds. It returns null when there is
// no prefab or the prefab lacks the component, and BindReward then uses the plain text and image.
StageSelectRewardItemUI* QuestItemUI::RewardCell() {
  if (stageRewardItemInstance) return stageRewardItemInstance.get();
  if (!stageRewardItemPrefab) return nullptr;
  SceneObject& parent = stageRewardItemRoot ? stageRewardItemRoot->object() : object();
  SceneObject* made = stageRewardItemPrefab->Instantiate(&parent);
  stageRewardItemInstance = made ? made->GetComponent<StageSelectRewardItemUI>() : nullptr;
  return stageRewardItemInstance.get();
}

void QuestItemUI::BindReward(const DailyQuestViewModel& vm) {
  if (!vm.rewards || vm.rewards->empty()) {
    SetPlainRewardShown(false);
    if (stageRewardItemInstance) stageRewardItemInstance->object().SetActive(false);
    return;
  }
  // Only the first reward is pictured in the row; a claim still pays the whole list, and the
  // result screen gets a card for each reward with a positive amount.
  const RewardView view = BuildRewardView(vm.rewards->front());
  if (StageSelectRewardItemUI* cell = useStageRewardItem ? RewardCell() : nullptr) {
    cell->object().SetActive(true);
    // The cell's callback holds a checked reference instead of a bare this, so a tap that arrives
    // after the row has gone does nothing.
    Ref<QuestItemUI> self(this);
    cell->Bind(view.sprite, view.amountText, view.label, vm.canClaim, vm.claimed, [self] {
      if (self) self->OnClickQuest();
    });
    cell->SetGlow(view.glowType);
    SetPlainRewardShown(false);
    return;
  }
  SetPlainRewardShown(true);
  if (rewardText) rewardText->SetText(view.amountText);
  if (Image* image = rewardImage.get()) {
    image->SetSprite(view.sprite);
    image->SetEnabled(view.sprite != nullptr);
  }
}

void QuestItemUI::OnClickQuest() {
  DailyQuestManager* manager = DailyQuestManager::I.get();
  if (!manager || !_bound) return;
  if (_lastVm.claimed) {
    ShowFloatingMessage(alreadyClaimedQuestMessage);
    return;
  }
  if (!_lastVm.canClaim) {
    ShowFloatingMessage(incompleteQuestMessage);
    return;
  }
  // The cards come from the binding as it stands before the claim redraws the rows.
  std::vector<RewardResultData> cards;
  // Ownership is asked before the claim pays the shards, so the card's flag reflects whether the
  // player lacked the unit up to now.
  const SaveManager* save = SaveManager::I.get();
  static const QuestRewards kNone;
  for (const QuestReward& reward : _lastVm.rewards ? *_lastVm.rewards : kNone) {
    if (reward.amount <= 0) continue;
    switch (reward.rewardType) {
      case QuestRewardType::UnitShard:
        cards.push_back(
            RewardResultData::UnitShard(reward.unitId, reward.amount, save && !save->HasUnit(reward.unitId)));
        break;
      case QuestRewardType::Gem:
        cards.push_back(RewardResultData::Gem(reward.amount));
        break;
      case QuestRewardType::Gold:
        cards.push_back(RewardResultData::Gold(reward.amount));
        break;
    }
  }
  // The manager checks the live state again and may refuse although the row looked claimable; the
  // prepared cards are then discarded.
  if (!manager->Claim(_questId)) return;
  if (questButton) questButton->SetInteractable(true);
  // Marks the row directly as well, so it looks claimed even if no panel is subscribed to rebind
  // it.
  if (completePanel) completePanel->SetActive(showCompletePanelWhenClaimed);
  if (!showRewardResultOnClaim || cards.empty()) return;
  if (RewardResultCanvasUI* panel = ResultCanvas()) panel->ShowRewardResults(cards);
}

// Looks for the result screen from the most specific source to the widest: the configured
// component, then the configured object's children, then the whole world. Null means the claim
// stands but no cards are shown.
RewardResultCanvasUI* QuestItemUI::ResultCanvas() {
  if (_rewardResultCanvas) return _rewardResultCanvas.get();
  if (_rewardResultCanvasObject)
    if (auto* found = _rewardResultCanvasObject->GetComponentInChildren<RewardResultCanvasUI>(true))
      return found;
  return World::Current().FindObjectOfType<RewardResultCanvasUI>();
}

void QuestItemUI::ShowFloatingMessage(const std::string& message) {
  if (message.empty()) return;
  // A component found through the configured object is kept for later messages; the shared
  // instance is only a fallback and is looked up each time.
  if (!_floatingTextUI && _floatingTextObject)
    _floatingTextUI = _floatingTextObject->GetComponentInChildren<FloatingTextUI>(true);
  FloatingTextUI* toast = _floatingTextUI ? _floatingTextUI.get() : FloatingTextUI::I.get();
  if (toast) toast->Show(message);
}

void QuestPanelUI::Start() {
  if (hideOnStart) SetPanelVisible(false);
  StartRoutine(CoWaitForManager());
}

// OnEnable may run before any manager has woken, and its Subscribe then does nothing. This routine
// waits frame by frame and makes up for the missed subscription and first draw.
Routine QuestPanelUI::CoWaitForManager() {
  while (!DailyQuestManager::I) co_await NextFrame();
  Subscribe();
  RefreshUI();
}

void QuestPanelUI::OnEnable() {
  Subscribe();
  RefreshUI();
  PlayOpenJuice();
}

void QuestPanelUI::OnDisable() {
  Unsubscribe();
  if (_juiceCo.running()) StopRoutine(_juiceCo);
}

// Can be called repeatedly: OnEnable, Open and the waiting routine all do so. The flag stops a
// second pass, and disconnecting before connecting keeps one update from redrawing the panel
// twice.
void QuestPanelUI::Subscribe() {
  DailyQuestManager* manager = DailyQuestManager::I.get();
  if (_subscribed || !manager) return;
  manager->OnQuestDataUpdated.Disconnect(*this, &QuestPanelUI::RefreshUI);
  manager->OnQuestDataUpdated.Connect(*this, &QuestPanelUI::RefreshUI);
  _subscribed = true;
  LogInfo("[QuestPanelUI] subscribed to DailyQuestManager");
}

void QuestPanelUI::Unsubscribe() {
  DailyQuestManager* manager = DailyQuestManager::I.get();
  if (!_subscribed || !manager) return;
  manager->OnQuestDataUpdated.Disconnect(*this, &QuestPanelUI::RefreshUI);
  _subscribed = false;
}

void QuestPanelUI::RefreshUI() {
  // Each list may have its own container or share contentRoot. Since the pools are separate, a
  // shared container still keeps daily and cumulative rows apart in code.
  RectTransform* daily = dailyContentRoot ? dailyContentRoot.get() : contentRoot.get();
  RectTransform* cumulative = cumulativeContentRoot ? cumulativeContentRoot.get() : contentRoot.get();
  if (!daily || !cumulative || !questItemPrefab) {
    LogError("[QuestPanelUI] content root or questItemPrefab is missing");
    return;
  }
  DailyQuestManager* manager = DailyQuestManager::I.get();
  if (!manager) {
    LogWarning("[QuestPanelUI] DailyQuestManager.I is null");
    return;
  }
  std::vector<DailyQuestViewModel> dailyList;
  std::vector<DailyQuestViewModel> cumulativeList;
  // Splitting preserves the manager's order, so each list stays sorted by priority.
  for (DailyQuestViewModel& vm : manager->GetTodayQuestViewModels())
    (vm.resetType == QuestResetType::Cumulative ? cumulativeList : dailyList).push_back(std::move(vm));
  BindList(_dailyItems, *daily, dailyList);
  BindList(_cumulativeItems, *cumulative, cumulativeList);

  const bool claimable = manager->HasAnyClaimableQuest();
  for (const Ref<SceneObject>& indicator : activeWhenAnyQuestClaimable)
    if (indicator) indicator->SetActive(claimable);
}

// Fits a pool of rows to a list: it grows when needed and hides the surplus instead of destroying
// it. With 5 pooled rows and 3 quests, rows 0 to 2 are bound and rows 3 and 4 are switched off.
// Reuse also keeps the tapped row alive while its own claim redraws the panel.
void QuestPanelUI::BindList(std::vector<Ref<QuestItemUI>>& pool, RectTransform& root,
                            const std::vector<DailyQuestViewModel>& list) {
  // Destroyed rows are removed first, because the loop below dereferences every pooled reference.
  EraseDead(pool);
  while (pool.size() < list.size()) {
    SceneObject* row = questItemPrefab->Instantiate(&root.object());
    auto* item = row ? row->GetComponent<QuestItemUI>() : nullptr;
    // A prefab that gives no QuestItemUI would keep this loop running forever. After the break,
    // quests beyond the pool's size are not shown.
    if (!item) break;
    item->ConfigureServices(rewardResultCanvas.get(), rewardResultCanvasObject.get(), floatingTextUI.get(),
                            floatingTextObject.get());
    pool.emplace_back(item);
  }
  for (size_t i = 0; i < pool.size(); ++i) {
    QuestItemUI& item = *pool[i];
    const bool shown = i < list.size();
    item.object().SetActive(shown);
    if (!shown) continue;
    // Reused rows get the services again, so a reference changed on the panel reaches rows created
    // earlier.
    item.ConfigureServices(rewardResultCanvas.get(), rewardResultCanvasObject.get(), floatingTextUI.get(),
                           floatingTextObject.get());
    item.Bind(list[i]);
  }
}

bool QuestPanelUI::GetPanelVisible() const {
  return (panelRoot ? *panelRoot : object()).activeSelf();
}

void QuestPanelUI::SetPanelVisible(bool visible) {
  (panelRoot ? *panelRoot : object()).SetActive(visible);
  if (visible)
    if (RectTransform* target = JuiceTarget()) target->object().SetLocalScale(1);
}

RectTransform* QuestPanelUI::JuiceTarget() const {
  return juiceTarget ? juiceTarget.get() : object().GetComponent<RectTransform>();
}

void QuestPanelUI::Open() {
  SetPanelVisible(true);
  // When panelRoot is a separate object, showing it need not trigger this component's OnEnable, so
  // Open repeats those steps. When it did trigger, Subscribe does nothing and the effect is simply
  // restarted.
  Subscribe();
  RefreshUI();
  PlayOpenJuice();
}

void QuestPanelUI::Close() {
  SetPanelVisible(false);
}

void QuestPanelUI::Toggle() {
  if (GetPanelVisible()) {
    Close();
    return;
  }
  Open();
}

void QuestPanelUI::PlayOpenJuice() {
  if (!playJuiceOnEnable || !juice || !object().activeInHierarchy()) return;
  // A running effect is stopped first, so two routines do not drive the same target at once.
  if (_juiceCo.running()) StopRoutine(_juiceCo);
  _juiceCo = StartRoutine(PopOpened(juice, JuiceTarget(), waitOneFrameBeforeJuice));
}

}  // namespace keg
