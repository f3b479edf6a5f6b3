/*
 * Drives the stage picker: it joins the configured slots with the wave spawner's stages, tracks
 * the chosen one and shows it. _runtimeStages and currentStageIndex are the shared state. The list
 * is built first, then the saved choice is restored into the index, then RefreshUI draws from
 * both. Arrows and the SelectStage calls change the index and then run Step, which passes the
 * stage on, saves it and redraws. Unlocking is read from the save on demand, so a change of
 * cleared stages needs just a redraw.
 */
#include "meta/stages/stage_select_ui.h"

#include <algorithm>
#include <map>

#include "account/save_manager.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/stages/stage_rules.h"
#include "meta/stages/unit_select_panel_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/slot_machine_flow.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// The root's own name is tested before the search below it. Null means either no object of that
// name or one without the component.
template <class T>
T* DescendantComponent(SceneObject& root, std::string_view name) {
  SceneObject* found = root.name() == name ? &root : root.FindDeep(name);
  return found ? found->GetComponent<T>() : nullptr;
}

bool NamedAs(const Label* label, std::string_view name) {
  return label && label->object().name() == name;
}

// Returns an owned string, so a temporary such as a value just read from storage can be passed in.
std::string Trimmed(std::string_view text) {
  return std::string(Trim(text));
}

}  // namespace

// juiceTarget is settled first because it is the last resort for the stage change target, which
// prefers the centre image's rect.
void StageSelectUI::Awake() {
  if (!juiceTarget) juiceTarget = Ref<RectTransform>(object().GetComponent<RectTransform>());
  if (!stageChangeJuiceTarget) {
    if (Image* image = centerStageImage.get())
      stageChangeJuiceTarget = Ref<RectTransform>(image->object().GetComponent<RectTransform>());
    else
      stageChangeJuiceTarget = juiceTarget;
  }
}

void StageSelectUI::Start() {
  InitializeIfNeeded();
}

// On the first enable the picker may not be initialised yet, and InitializeIfNeeded draws it
// later. On later ones the redraw catches clears that happened while the picker was disabled and
// not listening.
void StageSelectUI::OnEnable() {
  if (SaveManager* save = SaveManager::I.get())
    save->OnClearedStagesChanged.Connect(*this, &StageSelectUI::HandleClearedStagesChanged);
  if (_isInitialized) RefreshUI();
}

void StageSelectUI::OnDisable() {
  if (SaveManager* save = SaveManager::I.get())
    save->OnClearedStagesChanged.Disconnect(*this, &StageSelectUI::HandleClearedStagesChanged);
}

void StageSelectUI::HandleClearedStagesChanged() {
  RefreshUI();
}

SceneObject& StageSelectUI::PanelRoot() const {
  return panelRoot ? *panelRoot : object();
}

// Reached from Start and from Open, whichever comes first. References are found before the steps
// that bind to them, and the list is built before the saved stage is looked up in it.
void StageSelectUI::InitializeIfNeeded() {
  if (_isInitialized) return;
  AutoAssignMissingReferences();
  EnsurePanelClickBlocker();
  EnsureButtonBindings();
  EnsureLockFeedbackBinding();
  RebuildRuntimeStages();
  ApplySavedStageOnEnter();
  if (UnitSelectPanelUI* panel = unitSelectPanel.get()) panel->Initialize(this);
  RefreshUI();
  _isInitialized = true;
}

void StageSelectUI::AutoAssignMissingReferences() {
  SceneObject& root = object();
  // A label wired to the wrong one of the two objects counts as missing: a stage number label
  // named "TextMaxWave" is replaced by the one named "TextStage".
  if (!stageNumberText || NamedAs(stageNumberText.get(), "TextMaxWave"))
    stageNumberText = Ref<Label>(DescendantComponent<Label>(root, "TextStage"));
  // Comes after the stage number label is settled, because it also turns down a max wave label
  // that is the same object. Otherwise two texts would share one label.
  if (!maxWaveText || maxWaveText == stageNumberText.get() || NamedAs(maxWaveText.get(), "TextStage"))
    maxWaveText = Ref<Label>(DescendantComponent<Label>(root, "TextMaxWave"));
  if (!chapterTagText) chapterTagText = Ref<Label>(DescendantComponent<Label>(root, kDefaultTextObjectName));
  if (!chapterTagGraphic) chapterTagGraphic = Ref<Graphic>(DescendantComponent<Graphic>(root, "StageTag"));
  if (!startButtonLockObject)
    if (SceneObject* lock = root.name() == "LockPanel" ? &root : root.FindDeep("LockPanel"))
      startButtonLockObject = Ref<SceneObject>(lock);
}

// Puts a transparent, tappable sheet into the panel, so that taps on its empty areas end there.
// Needs an object named "Panel" with a RectTransform and does nothing without one.
void StageSelectUI::EnsurePanelClickBlocker() {
  SceneObject* panel = object().name() == "Panel" ? &object() : object().FindDeep("Panel");
  if (!panel || !panel->GetComponent<RectTransform>()) return;
  SceneObject* blocker = panel->FindChild("PanelClickBlocker");
  // The blocker is looked up by name first, so calling this again, or placing one in the scene,
  // does not produce a second.
  if (!blocker) {
    blocker = SceneObject::Create("PanelClickBlocker", panel);
    blocker->AddComponent<RectTransform>();
    blocker->AddComponent<Image>();
    blocker->AddComponent<Button>();
    // First among the siblings, so the panel's own controls lie over it and keep their taps.
    blocker->SetAsFirstSibling();
  }
  blocker->SetLayer(panel->layer());
  auto* rt = blocker->GetComponent<RectTransform>();
  // A blocker that was found rather than created may lack components, so they are checked one by
  // one from here on.
  if (!rt) rt = &blocker->AddComponent<RectTransform>();
  // Anchors at opposite corners with zero offsets stretch the sheet over the whole panel at any
  // size.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsets({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  auto* image = blocker->GetComponent<Image>();
  if (!image) image = &blocker->AddComponent<Image>();
  // Alpha 0 hides the image, while raycastTarget still lets it catch taps.
  image->color = Color(1, 1, 1, 0);
  image->raycastTarget = true;
  auto* button = blocker->GetComponent<Button>();
  if (!button) button = &blocker->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(image);
  // With no listeners the button takes a tap and does nothing with it.
  button->onClick.RemoveAllListeners();
}

// A handler is added when the button has neither authored nor runtime listeners. A button wired in
// the scene thus keeps its own action and does not run the handler twice.
void StageSelectUI::EnsureButtonBindings() {
  auto bind = [this](Button* button, void (StageSelectUI::*handler)()) {
    if (button && button->onClick.authoredCount() == 0 && button->onClick.runtimeCount() == 0)
      button->onClick.AddListener(*this, handler);
  };
  bind(leftArrowButton.get(), &StageSelectUI::OnClickLeft);
  bind(rightArrowButton.get(), &StageSelectUI::OnClickRight);
  bind(startButton.get(), &StageSelectUI::OnClickStart);
}

// Makes the lock object tappable, so that a tap on it explains why the stage is locked.
// RefreshStartButtonLock shows the object just while the start button is off.
void StageSelectUI::EnsureLockFeedbackBinding() {
  SceneObject* lock = startButtonLockObject.get();
  if (!lock) return;
  Button* button = lock->GetComponent<Button>();
  if (!button) button = &lock->AddComponent<Button>();
  if (Graphic* graphic = lock->GetComponent<Graphic>()) button->targetGraphic = Ref<Graphic>(graphic);
  _lockFeedbackButton = Ref<Button>(button);
  // Removed before it is added, so repeated calls leave a single listener and one tap shows one
  // hint.
  button->onClick.RemoveListener(*this, &StageSelectUI::OnClickLockedStageFeedback);
  button->onClick.AddListener(*this, &StageSelectUI::OnClickLockedStageFeedback);
}

// Resizing cuts slots past stageCount and appends default ones when there are too few. With 10
// slots, a stageCount of 12 adds two and 8 drops the last two. Zero or less still leaves one slot.
void StageSelectUI::EnsureStageSlotCount() {
  stageSlots.resize(static_cast<size_t>(std::max(1, stageCount)));
}

// Slots decide which stages appear and in what order; the spawner supplies their definitions.
// Pointers from GetCurrentStage become invalid here. Without a spawner the list ends up empty.
void StageSelectUI::RebuildRuntimeStages() {
  _runtimeStages.clear();
  WaveSpawner* spawner = targetWaveSpawner.get();
  if (!spawner) {
    LogWarning("[StageSelectUI] targetWaveSpawner is null. Cannot build stage list.");
    return;
  }
  std::vector<WaveSpawner::StageSelectionEntry> entries;
  for (WaveSpawner::StageSelectionEntry& entry : spawner->GetStageSelectionEntries()) {
    if (!entry.definition || IsBlank(entry.key)) continue;
    // Of entries whose keys differ at most in case, the first is kept, so a slot's lookup has one
    // possible answer.
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const auto& e) { return EqualsIgnoreCase(e.key, entry.key); });
    if (!known) entries.push_back(std::move(entry));
  }
  EnsureStageSlotCount();
  for (size_t i = 0; i < stageSlots.size(); ++i) {
    const StageSlotConfig& slot = stageSlots[i];
    // A blank slot is left out but still uses up its position. Slots A, blank, C without progress
    // ids get the ids "1" and "3".
    if (IsBlank(slot.stageId)) continue;
    const std::string key = Trimmed(slot.stageId);
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& e) { return EqualsIgnoreCase(e.key, key); });
    if (entry == entries.end()) {
      LogWarning(Format("[StageSelectUI] stageSlots[{0}] key not found in WaveSpawner: {1}", i, key));
      continue;
    }
    // The slot's own position, not the length of the list so far, so that removing a broken slot
    // does not shift the default progress ids of later ones.
    const int order = static_cast<int>(i);
    RuntimeStageData stage;
    stage.progressId = GetNormalizedProgressId(slot.progressId, order);
    const ChapterAndStage parsed = ParseProgressId(stage.progressId, order);
    stage.chapterNumber = parsed.chapter;
    // Provisional: the numbering at the end of the method replaces it. The parsed chapter stays.
    stage.stageNumber = parsed.stage;
    // Takes the spawner's spelling of the key, which is what is later handed back to it.
    stage.key = entry->key;
    stage.definition = entry->definition;
    stage.sourceOrder = order;
    stage.rewards = slot.rewards;
    _runtimeStages.push_back(std::move(stage));
  }
  std::stable_sort(
      _runtimeStages.begin(), _runtimeStages.end(),
      [](const RuntimeStageData& a, const RuntimeStageData& b) { return a.sourceOrder < b.sourceOrder; });
  std::vector<int> chapters;
  chapters.reserve(_runtimeStages.size());
  for (const RuntimeStageData& stage : _runtimeStages) chapters.push_back(stage.chapterNumber);
  // The count restarts in each chapter: progress ids "1", "2" and "11" have chapters 1, 1 and 2
  // and are numbered 1, 2 and 1.
  const std::vector<int> numbers = DisplayStageNumbers(chapters);
  for (size_t i = 0; i < _runtimeStages.size(); ++i) _runtimeStages[i].stageNumber = numbers[i];
}

// Restores the saved choice and passes the stage on. The progress id has priority because several
// slots may share one key, and a key lookup returns the first of them. The key is used when no
// progress id is saved. A saved progress id that matches no stage leaves the index as it was.
void StageSelectUI::ApplySavedStageOnEnter() {
  if (_runtimeStages.empty()) return;
  if (restoreSavedSelectionOnOpen) {
    const std::string progressId = Trimmed(GetSavedSelectedStageProgressId());
    if (progressId.empty()) {
      const std::string key = Trimmed(GetSavedSelectedStageKey());
      if (const int index = FindRuntimeStageIndex(key); !key.empty() && index >= 0) currentStageIndex = index;
    } else if (const int index = FindRuntimeStageIndexByProgressId(progressId); index >= 0) {
      currentStageIndex = index;
    }
  }
  // The list may have become shorter since the index was set: 7 with five stages becomes 4.
  currentStageIndex = std::clamp(currentStageIndex, 0, static_cast<int>(_runtimeStages.size()) - 1);
  ApplyCurrentStageToTargets();
}

// Accepts the spawner key or the definition's own stageId. Both are tested on one stage before the
// next, so an earlier stage matching by stageId wins over a later one matching by key. Returns -1
// when nothing matches.
int StageSelectUI::FindRuntimeStageIndex(std::string_view stageKey) const {
  if (IsBlank(stageKey)) return -1;
  for (size_t i = 0; i < _runtimeStages.size(); ++i) {
    const RuntimeStageData& stage = _runtimeStages[i];
    if (SameStageId(stage.key, stageKey)) return static_cast<int>(i);
    if (stage.definition && !IsBlank(stage.definition->stageId) &&
        SameStageId(stage.definition->stageId, stageKey))
      return static_cast<int>(i);
  }
  return -1;
}

int StageSelectUI::FindRuntimeStageIndexByProgressId(std::string_view progressId) const {
  if (IsBlank(progressId)) return -1;
  for (size_t i = 0; i < _runtimeStages.size(); ++i)
    if (SameStageId(_runtimeStages[i].progressId, progressId)) return static_cast<int>(i);
  return -1;
}

// Also pulls currentStageIndex back into range, which is why it is not const. The pointer holds
// until the next rebuild; copy what must outlive that.
const StageSelectUI::RuntimeStageData* StageSelectUI::GetCurrentStage() {
  if (_runtimeStages.empty()) return nullptr;
  currentStageIndex = std::clamp(currentStageIndex, 0, static_cast<int>(_runtimeStages.size()) - 1);
  return &_runtimeStages[static_cast<size_t>(currentStageIndex)];
}

void StageSelectUI::ApplyCurrentStageToTargets() {
  const RuntimeStageData* current = GetCurrentStage();
  if (!current) return;
  if (WaveSpawner* spawner = targetWaveSpawner.get()) spawner->SetStageDefinitionByKey(current->key);
  if (SlotMachineFlow* flow = targetSlotMachineFlow.get()) {
    // The flow receives the spawner before the key, so it already has the picker's spawner when
    // the stage is set.
    if (WaveSpawner* spawner = targetWaveSpawner.get()) flow->SetWaveSpawner(spawner);
    flow->SetStageDefinitionByKey(current->key);
  }
}

// The shared end of a selection change. Callers set currentStageIndex to a valid position first,
// as the steps here read the stage from it.
void StageSelectUI::Step() {
  ApplyCurrentStageToTargets();
  SaveSelectedStage();
  RefreshUI();
  PlayStageChangeJuice();
}

// Stops at the first stage without wrapping around. At the edge nothing is saved or animated.
void StageSelectUI::OnClickLeft() {
  if (_runtimeStages.empty() || currentStageIndex <= 0) return;
  --currentStageIndex;
  Step();
}

void StageSelectUI::OnClickRight() {
  if (_runtimeStages.empty() || currentStageIndex >= static_cast<int>(_runtimeStages.size()) - 1) return;
  ++currentStageIndex;
  Step();
}

// Does not ask whether the stage is unlocked: a locked one can be shown, and starting it is
// refused later. An unknown id leaves the selection alone.
void StageSelectUI::SelectStageById(std::string_view stageId) {
  const int index = FindRuntimeStageIndex(stageId);
  if (index < 0) {
    LogWarning("[StageSelectUI] SelectStageById: not found -> " + std::string(stageId));
    return;
  }
  currentStageIndex = index;
  Step();
}

void StageSelectUI::SelectStageByProgressId(std::string_view progressId) {
  const int index = FindRuntimeStageIndexByProgressId(progressId);
  if (index < 0) {
    LogWarning("[StageSelectUI] SelectStageByProgressId: not found -> " + std::string(progressId));
    return;
  }
  currentStageIndex = index;
  Step();
}

// Writes the key and the progress id together, so that the pair describes one stage when
// ApplySavedStageOnEnter reads it back.
void StageSelectUI::SaveSelectedStage() {
  const RuntimeStageData* current = GetCurrentStage();
  DeviceStorage* storage = Platform().storage;
  if (!current || !storage) return;
  storage->SetString(SELECTED_STAGE_KEY, current->key);
  storage->SetString(SELECTED_STAGE_PROGRESS_KEY, current->progressId);
  storage->Save();
}

// Without storage this gives an empty string, which the restore treats as nothing saved.
std::string StageSelectUI::GetSavedSelectedStageKey() {
  DeviceStorage* storage = Platform().storage;
  return storage ? storage->GetString(SELECTED_STAGE_KEY) : "";
}

std::string StageSelectUI::GetSavedSelectedStageProgressId() {
  DeviceStorage* storage = Platform().storage;
  return storage ? storage->GetString(SELECTED_STAGE_PROGRESS_KEY) : "";
}

void StageSelectUI::PlayStageChangeJuice() {
  if (!playJuiceOnStageChange || !juice) return;
  RectTransform* target = stageChangeJuiceTarget.get();
  // The target is resolved again at this point, since the reference set in Awake may be empty by
  // now.
  if (!target && centerStageImage) target = centerStageImage->object().GetComponent<RectTransform>();
  if (!target) target = juiceTarget.get();
  if (target) juice->Pop(target);
}

// A stage depends on the one directly before it in the list: index 3 asks whether the progress id
// at index 2 is cleared. Without a save manager nothing counts as cleared, so just the first stage
// is open unless unlockAllStagesForTest is set.
bool StageSelectUI::IsStageUnlocked(int stageIndex) const {
  const int count = static_cast<int>(_runtimeStages.size());
  bool previousCleared = false;
  if (stageIndex > 0 && stageIndex < count && SaveManager::I) {
    const std::string& previous = _runtimeStages[static_cast<size_t>(stageIndex - 1)].progressId;
    previousCleared = !IsBlank(previous) && SaveManager::I->HasClearedStage(previous);
  }
  return StageUnlocked(stageIndex, count, unlockAllStagesForTest, previousCleared);
}

bool StageSelectUI::IsCurrentStageUnlocked() {
  // The order matters: GetCurrentStage clamps currentStageIndex before IsStageUnlocked reads it,
  // and an empty list ends the test with false.
  return GetCurrentStage() && IsStageUnlocked(currentStageIndex);
}

// An empty hint means the stage is unlocked. Otherwise it names the stage to clear: a previous
// progress id "4" gives "스테이지 4 클리어 필요".
std::string StageSelectUI::GetStageLockHint(int stageIndex) const {
  if (IsStageUnlocked(stageIndex)) return "";
  const int count = static_cast<int>(_runtimeStages.size());
  if (stageIndex > 0 && stageIndex < count) {
    const RuntimeStageData& previous = _runtimeStages[static_cast<size_t>(stageIndex - 1)];
    return LockHintAfter(StageNumberLabel(previous.progressId, previous.stageNumber));
  }
  // Reached for an empty list or an index past its end, where there is no previous stage to name.
  return std::string(kDefaultLockedStageFeedback);
}

void StageSelectUI::ShowLockedStageFeedback() {
  if (IsCurrentStageUnlocked()) return;
  // The picker's own toast is preferred, and the shared one is the fallback. With neither, no hint
  // appears.
  FloatingTextUI* toast = homeFloatingTextUI ? homeFloatingTextUI.get() : FloatingTextUI::I.get();
  if (!toast) return;
  const std::string hint = GetStageLockHint(currentStageIndex);
  toast->Show(IsBlank(hint) ? defaultLockedStageFeedback : hint);
}

void StageSelectUI::OnClickLockedStageFeedback() {
  ShowLockedStageFeedback();
}

// Redraws everything from the current stage. With an empty list it logs and leaves the screen as
// it was, so the arrows and the lock keep their last state.
void StageSelectUI::RefreshUI() {
  const RuntimeStageData* current = GetCurrentStage();
  if (!current || !current->definition) {
    LogWarning("[StageSelectUI] No runtime stages available.");
    return;
  }
  RefreshMainInfo(*current);
  RefreshRewards(current);
  RefreshArrows();
  RefreshStartButtonLock();
}

void StageSelectUI::RefreshMainInfo(const RuntimeStageData& current) {
  const StageDefinition& def = *current.definition;
  // A stage without a sprite clears the centre image, so the previous stage's picture does not
  // stay. The background below behaves differently: with both names empty it keeps what it shows.
  if (Image* image = centerStageImage.get())
    image->SetSprite(def.stageSprite.empty() ? nullptr : FindSprite(def.stageSprite));
  if (Image* image = chapterBackgroundImage.get()) {
    const std::string& name =
        !def.chapterBackgroundSprite.empty() ? def.chapterBackgroundSprite : def.leftBackSprite;
    if (!name.empty()) image->SetSprite(FindSprite(name));
  }
  if (Graphic* tag = chapterTagGraphic.get()) tag->color = def.chapterTagColor;
  if (Label* text = chapterTagText.get()) {
    // The first text that is not blank wins: the chapter label, the background sprite's name, then
    // the stage name. With none of them the label is emptied.
    std::string label;
    if (!IsBlank(def.chapterLabel))
      label = Trimmed(def.chapterLabel);
    else if (!IsBlank(def.chapterBackgroundSprite))
      label = def.chapterBackgroundSprite;
    else if (!IsBlank(def.stageName))
      label = Trimmed(def.stageName);
    text->SetText(label);
  }
  if (Label* text = stageNameText.get(); text && text != stageNumberText.get())
    text->SetText(!IsBlank(def.stageName) ? Trimmed(def.stageName) : Trimmed(def.stageId));
  if (Label* text = stageNumberText.get())
    text->SetText(StageNumberLabel(current.progressId, current.stageNumber));
  // A blank difficulty clears the text, as otherwise the last stage's value would remain.
  if (Label* text = difficultyText.get())
    text->SetText(IsBlank(def.difficultyText) ? std::string() : "난이도: " + Trimmed(def.difficultyText));
  // Written after the stage number, so without the comparison a label shared by both fields would
  // end up showing the wave count. A missing wave stage or a negative maximum shows 0.
  if (Label* text = maxWaveText.get(); text && text != stageNumberText.get()) {
    const int maxWave = def.waveStage.get() ? std::max(def.waveStage.get()->maxWave, 0) : 0;
    text->SetText(Format("최대 웨이브: {0}", maxWave));
  }
  if (Image* tag = chapterTagImage.get()) tag->object().SetActive(tag->sprite() != nullptr);
}

// The buttons and their icons follow the same limits. With three stages and index 2, left is on
// and right is off; with a single stage both are off.
void StageSelectUI::RefreshArrows() {
  const int count = static_cast<int>(_runtimeStages.size());
  const int i = currentStageIndex;
  const bool canRight = count > 0 && i < count - 1;
  if (Button* button = leftArrowButton.get()) button->SetInteractable(i > 0);
  if (Button* button = rightArrowButton.get()) button->SetInteractable(canRight);
  if (Image* icon = leftArrowIcon.get())
    icon->SetSprite(i >= 1 ? leftArrowEnabledSprite : leftArrowDisabledSprite);
  if (Image* icon = rightArrowIcon.get())
    icon->SetSprite(canRight ? rightArrowEnabledSprite : rightArrowDisabledSprite);
}

// The start button and the lock object are opposites: while locked, the button takes no taps and
// the lock object is there to take them. Unlocking also empties the hint text.
void StageSelectUI::RefreshStartButtonLock() {
  const bool unlocked = IsCurrentStageUnlocked();
  if (Button* button = startButton.get()) button->SetInteractable(unlocked);
  if (SceneObject* lock = startButtonLockObject.get()) lock->SetActive(!unlocked);
  if (SceneObject* hint = startButtonLockHint.get()) hint->SetActive(!unlocked);
  if (Label* text = startButtonLockHintText.get()) text->SetText(GetStageLockHint(currentStageIndex));
}

void StageSelectUI::Open() {
  PanelRoot().SetActive(true);
  // Does its work once, so the list and the saved choice are redone below for each later opening,
  // after slots or storage may have changed.
  InitializeIfNeeded();
  RebuildRuntimeStages();
  ApplySavedStageOnEnter();
  RefreshUI();
  if (playJuiceOnOpen && juice && juiceTarget) juice->Pop(juiceTarget.get());
}

void StageSelectUI::Close() {
  // Closed along with the picker, so that the unit panel is not still open when the picker is next
  // shown.
  if (UnitSelectPanelUI* panel = unitSelectPanel.get()) panel->CloseImmediate();
  PanelRoot().SetActive(false);
}

}  // namespace keg
