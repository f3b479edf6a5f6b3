/*
 * Connects the shop panel's widgets to SlotMachineFlow: the flow's phase, points, costs and buffs
 * are drawn into labels, buttons and panels, while clicks and card drops go back to it as
 * requests. Update polls the flow for changes, and SyncFromFlow redraws on demand. Both share the
 * _prev values, and RefreshTopInfo compares the points with them to decide on a pulse, so caching
 * before or after a refresh changes what the player sees. Fades, floats, pulses and timed warnings
 * are coroutines on real time, with handles that are stopped before a restart. SlotProbUI
 * separately polls the odds.
 */
#include "run/shop/slot_machine_ui.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/waves/wave_spawner.h"
#include "board/drag/drop_altar.h"
#include "board/slots/build_slot_ui.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/shop/shop_readouts.h"
#include "run/shop/spin_choice_item_ui.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {
namespace {

// Floors for configured durations, so zero or a negative value still gives a fade, float or
// warning of positive length.
constexpr float kMinFade = 0.01f;
constexpr float kMinFloat = 0.1f;
constexpr float kMinTimedWarning = 0.05f;

void SetActive(SceneObject* object, bool active) {
  // Null objects are ignored and a matching flag is left alone, so refreshes can call this
  // repeatedly with unassigned references.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  SetActive(object.get(), active);
}

template <class T>
void SetActiveOf(const Ref<T>& component, bool active) {
  if (T* c = component.get()) SetActive(&c->object(), active);
}

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->SetText(std::move(text));
}

std::string WithFormat(const std::string& format, int value) {
  // An empty format falls back to the bare number, so the value still shows when no format is
  // configured.
  return format.empty() ? Format("{0}", value) : Format(format, value);
}

// The first object under the pointer, front first, that is or lies under a T.
template <class T>
T* FindUnderPointer(const std::vector<RaycastHit>& hits) {
  for (const RaycastHit& hit : hits)
    if (T* found = hit.object ? hit.object->GetComponentInParent<T>() : nullptr) return found;
  return nullptr;
}

struct BuffView {
  Ref<Label> cost, label, count;
  Ref<Button> button;
  Ref<SceneObject> activeIcon;
  // These two strings are borrowed from the panel, not copied: a BuffView is meant for the length
  // of one ShowBuff call and must not be stored.
  const std::string& costFormat;
  const std::string& boughtLabel;
  const char* labelFormat;
};

struct BuffState {
  int cost;
  float amount;
  bool bought;
  bool atLimit;
  int boughtCount;
  int limit;
};

// Draws one buff row, with missing widgets skipped one by one. The bool named shop does not hide
// the namespace, because a name before :: is looked up only among namespaces, types and templates.
void ShowBuff(const BuffView& view, const BuffState& state, bool shop) {
  if (Label* count = view.count.get()) {
    SetActive(&count->object(), shop);
    count->SetText(shop::BuffCountReadout(state.boughtCount, state.limit));
  }
  if (Label* cost = view.cost.get()) {
    SetActive(&cost->object(), shop);
    // A bought buff shows the Korean word for "applied" in place of its price.
    cost->SetText(state.bought ? std::string("적용") : WithFormat(view.costFormat, state.cost));
  }
  SetText(view.label, state.bought ? view.boughtLabel : shop::BuffLabel(view.labelFormat, state.amount));
  if (Button* button = view.button.get()) {
    SetActive(&button->object(), shop);
    // Points are not checked here, so a buy the player cannot afford still reaches the flow, which
    // decides.
    button->SetInteractable(shop && !state.bought && !state.atLimit);
  }
  SetActive(view.activeIcon, state.bought);
}

}  // namespace

void SlotMachineUI::Start() {
  StartRoutine(CoStart());
}

Routine SlotMachineUI::CoStart() {
  co_await NextFrame();
  BuildReels();
  SetActive(spinChoicePanel, false);
  WireButtons();
  // Drawn before the first caching below, after the reels have their blank faces and the buttons
  // their handlers.
  SyncFromFlow();
  ApplyBossWarningVisual();
  CachePollState();
  ApplyPhaseObjects();
}

void SlotMachineUI::OnEnable() {
  // A hide stops a pulse of the points wherever it was; they show at rest again.
  if (Label* points = pointText.get()) points->object().SetLocalScale(1);
  SyncFromFlow();
  ApplyBossWarningVisual();
  CachePollState();
}

void SlotMachineUI::BuildReels() {
  // One default option per reel gives SnapTo(0) below an entry to land on.
  const std::vector<SlotReel::Option> blank(1);
  for (const Ref<SlotReel>& reel : {slotReel, unitReel, levelReel}) {
    if (SlotReel* r = reel.get()) {
      r->SetRarityPrefabs(rarityPrefabs4, false);
      r->SetOptions(blank, true);
    }
  }
  for (const Ref<SlotReel>& reel : {levelReel, unitReel, slotReel})
    if (SlotReel* r = reel.get()) r->SnapTo(0, SlotReel::CardRarity::Common);
}

void SlotMachineUI::WireButtons() {
  auto wire = [this](const Ref<Button>& button, void (SlotMachineUI::*handler)()) {
    Button* b = button.get();
    if (!b) return;
    // Clearing first keeps a second wiring from firing a handler twice; it also drops listeners
    // added elsewhere, so other code must add its own after this.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, handler);
  };
  wire(startWaveButton, &SlotMachineUI::OnClickStartWave);
  wire(spinButton, &SlotMachineUI::OnClickSpin);
  wire(nextWaveAtkBuffButton, &SlotMachineUI::OnClickAtkBuff);
  wire(nextWaveHpBuffButton, &SlotMachineUI::OnClickHpBuff);
}

// Records what the panel has accounted for. Without a flow the old readings stay. Calling this
// after a refresh lets a rise in points pulse; calling it before suppresses the pulse.
void SlotMachineUI::CachePollState() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  _prevPhase = static_cast<int>(flow->Phase());
  _prevPoints = flow->Points();
  _prevSpinCost = flow->GetCurrentSpinCost();
}

void SlotMachineUI::Update() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  // A phase change redraws the whole panel. Caching first keeps the next frame from seeing the
  // same change again.
  if (static_cast<int>(flow->Phase()) != _prevPhase) {
    CachePollState();
    SyncFromFlow();
    return;
  }
  // Outside the shop, changes in points or cost are not polled; they appear with a pushed refresh
  // or the next phase change.
  if (flow->Phase() != GamePhase::Shop) return;
  const int cost = flow->GetCurrentSpinCost();
  if (cost == _prevSpinCost && flow->Points() == _prevPoints) return;
  // Cached first: the poll's own refresh never pulses the points, only pushed refreshes do.
  _prevSpinCost = cost;
  _prevPoints = flow->Points();
  // This is a narrower set than SyncFromFlow: phase objects and the boss display stay as they are,
  // so a change of isLegendShopActive alone needs a pushed refresh.
  RefreshTopInfo();
  RefreshButtons();
  RefreshNextWaveBuffUI();
  RefreshDebugState();
  RefreshCardPrices();
}

// Redraws everything from the flow but leaves the _prev values alone. Until CachePollState runs,
// another call still sees the same rise in points and restarts the pulse.
void SlotMachineUI::SyncFromFlow() {
  RefreshTopInfo();
  RefreshButtons();
  RefreshNextWaveBuffUI();
  RefreshDebugState();
  ApplyBossWarningVisual();
  ApplyPhaseObjects();
  RefreshBossWaveVisual();
  RefreshCardPrices();
}

void SlotMachineUI::RefreshAll() {
  // The order matters: going from 40 to 55 points, the sync still sees 40 and starts the pulse,
  // then 55 is cached so that Update does not treat it as news.
  SyncFromFlow();
  CachePollState();
}

void SlotMachineUI::RefreshTopInfo() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  SetText(hpText, Format("{0}/{1}", flow->HP(), flow->GetPlayerMaxHp()));
  if (Label* points = pointText.get()) {
    // A negative _prevPoints counts as no reading yet, so nothing pulses. Equal or falling points
    // do not pulse either.
    if (_prevPoints >= 0 && _prevPoints < flow->Points()) PlayPointGainAnimation();
    SetActive(&points->object(), true);
    points->SetText(Format("{0}", flow->Points()));
  }
  SetText(waveText, shop::WaveReadout(shop::ShownWave(flow->Phase(), flow->Wave()), flow->Config_MaxWave()));
  if (WaveSpawner* spawner = waveSpawner.get())
    SetText(enemyCountText, shop::EnemyCountReadout(spawner->plannedTotalThisWave(), spawner->alive));
  if (Label* cost = spinCostText.get()) {
    const bool shop = flow->Phase() == GamePhase::Shop;
    SetActive(&cost->object(), shop);
    if (shop) cost->SetText(WithFormat(spinCostFormat, flow->GetCurrentSpinCost()));
  }
}

// Outside the shop both buttons are hidden. Inside it they are shown, and the placement lock and
// the points decide whether they respond.
void SlotMachineUI::RefreshButtons() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  if (flow->Phase() != GamePhase::Shop) {
    SetActive(spinButtonRoot, false);
    SetActiveOf(spinButton, false);
    SetActiveOf(startWaveButton, false);
    return;
  }
  // Undoes a running or finished fade, so a refresh while the phase is still Shop brings the
  // buttons back at full alpha and with input.
  ShowShopButtons();
  SetActive(spinButtonRoot, true);
  const bool locked = flow->IsSpinPlacementLocked();
  if (Button* start = startWaveButton.get()) {
    SetActive(&start->object(), true);
    start->SetInteractable(!locked);
  }
  if (Button* spin = spinButton.get()) {
    SetActive(&spin->object(), true);
    // Exactly enough is enough: 10 points at a cost of 10 leave the button usable.
    spin->SetInteractable(!locked && flow->Points() >= flow->GetCurrentSpinCost());
  }
}

void SlotMachineUI::RefreshNextWaveBuffUI() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  const bool shop = flow->Phase() == GamePhase::Shop;
  // Both braces fill BuffView and BuffState by position, so the order must follow their fields.
  // Swapping two labels would still compile and put texts in the wrong places.
  ShowBuff(
      {nextWaveAtkBuffCostText, nextWaveAtkBuffLabelText, nextWaveAtkBuffCountText, nextWaveAtkBuffButton,
       nextWaveAtkBuffActiveIcon, nextWaveAtkBuffCostFormat, nextWaveAtkBuffBoughtLabel, "ATK +{0}%"},
      {flow->GetNextWaveAtkBuffCost(), flow->GetNextWaveAtkBuffAmount(), flow->HasBoughtNextWaveAtkBuff(),
       flow->HasReachedNextWaveAtkBuyLimit(), flow->GetNextWaveAtkBoughtCount(),
       flow->GetNextWaveAtkBuyLimit()},
      shop);
  ShowBuff(
      {nextWaveHpBuffCostText, nextWaveHpBuffLabelText, nextWaveHpBuffCountText, nextWaveHpBuffButton,
       nextWaveHpBuffActiveIcon, nextWaveHpBuffCostFormat, nextWaveHpBuffBoughtLabel, "HP +{0}%"},
      {flow->GetNextWaveHpBuffCost(), flow->GetNextWaveHpBuffAmount(), flow->HasBoughtNextWaveHpBuff(),
       flow->HasReachedNextWaveHpBuyLimit(), flow->GetNextWaveHpBoughtCount(), flow->GetNextWaveHpBuyLimit()},
      shop);
}

void SlotMachineUI::RefreshDebugState() {
  Label* text = debugStateText.get();
  if (!text) return;
  // Unlike the other refreshes, this one writes something without a flow too, which makes a
  // missing flow visible on screen.
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  text->SetText(
      flow ? Format("Phase={0} | anim={1} | pts={2}", PhaseName(flow->Phase()), false, flow->Points())
           : std::string("Flow=null"));
}

// Switches the configured object lists by phase. The lists are applied in order, so for an object
// in several of them the last write stands.
void SlotMachineUI::ApplyPhaseObjects() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  const GamePhase phase = flow->Phase();
  const bool legend = phase == GamePhase::Shop && flow->isLegendShopActive;
  for (const Ref<SceneObject>& o : combatOnlyObjects) SetActive(o, phase == GamePhase::Combat);
  for (const Ref<SceneObject>& o : shopOnlyObjects) SetActive(o, phase == GamePhase::Shop);
  // These are only switched off here; leaving combat does not switch them back on in this method.
  if (phase == GamePhase::Combat)
    for (const Ref<SceneObject>& o : disableInCombatObjects) SetActive(o, false);
  for (const Ref<SceneObject>& o : legendShopOnlyObjects) SetActive(o, legend);
  // Outside the legend shop these are switched on in all phases, combat included, even if an
  // earlier list just switched them off.
  for (const Ref<SceneObject>& o : hideInLegendShopObjects) SetActive(o, !legend);
}

// Judges the wave the panel shows, not the flow's raw number. Wave 4 in the shop examines 5, which
// is special by the fallback rule; after the end, wave 1 examines 0 and gives false.
bool SlotMachineUI::IsBossWavePreview() const {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return false;
  const int examined = shop::ShownWave(flow->Phase(), flow->Wave());
  if (examined <= 0) return false;
  // An assigned spawner has the last word; the every-fifth rule applies only without one.
  if (WaveSpawner* spawner = waveSpawner.get()) return spawner->HasSpecialWave(examined);
  return shop::IsSpecialWaveWithoutSpawner(examined);
}

void SlotMachineUI::RefreshBossWaveVisual() {
  const bool on = IsBossWavePreview();
  if (Image* panel = wavePanelImage.get()) {
    const std::string& sprite = on ? bossWavePanelSprite : normalWavePanelSprite;
    // An empty sprite name keeps the current picture.
    if (!sprite.empty()) panel->SetSprite(sprite);
  }
  if (!bossWarningRoot) return;
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  std::string message = kBossApproaching;
  // The spawner is asked for its text only when the warning will show. An empty answer is replaced
  // by the default in SetBossWarningPersistent.
  if (WaveSpawner* spawner = waveSpawner.get(); on && spawner) {
    const int wave = !flow                              ? 1
                     : flow->Phase() == GamePhase::Shop ? flow->Wave() + 1
                                                        : std::max(flow->Wave(), 1);
    message = spawner->GetSpecialWaveWarningMessage(wave);
  }
  SetBossWarningPersistent(on, message);
}

void SlotMachineUI::RefreshCardPrices() {
  // Cards hidden by themselves or by a parent are skipped.
  for (const Ref<SpinChoiceItemUI>& card : choiceItems)
    if (SpinChoiceItemUI* c = card.get(); c && c->object().activeInHierarchy()) c->RefreshCostAffordability();
}

// Stores the state as well as drawing it, so OnEnable and later refreshes can draw the same
// warning again.
void SlotMachineUI::SetBossWarningPersistent(bool on, std::string_view message) {
  _bossWarningPersistentOn = on;
  _bossWarningPersistentMsg = message.empty() ? std::string(kBossApproaching) : std::string(message);
  ApplyBossWarningVisual();
}

void SlotMachineUI::ApplyBossWarningVisual() {
  SetActive(bossWarningRoot, _bossWarningPersistentOn);
  Label* text = bossWarningText.get();
  if (!text) return;
  if (!_bossWarningPersistentOn) {
    text->SetEnabled(false);
    return;
  }
  // A timed warning still waiting would disable the label when it ends and take the persistent
  // message with it, so it is stopped first.
  if (_bossWarningCo.running()) StopRoutine(_bossWarningCo);
  text->SetEnabled(true);
  text->SetText(_bossWarningPersistentMsg);
}

void SlotMachineUI::ShowBossWarning(std::string_view message) {
  if (!bossWarningText) return;
  // The persistent warning wins: the timed message is dropped, not queued.
  if (_bossWarningPersistentOn) {
    ApplyBossWarningVisual();
    return;
  }
  if (_bossWarningCo.running()) StopRoutine(_bossWarningCo);
  // The text is copied because the coroutine outlives this call, and the caller's buffer behind
  // the view may not.
  _bossWarningCo = StartRoutine(CoTimedBossWarning(std::string(message)));
}

Routine SlotMachineUI::CoTimedBossWarning(std::string message) {
  Ref<Label> text = bossWarningText;
  text->SetEnabled(true);
  text->SetText(std::move(message));
  co_await RealSeconds(std::max(bossWarningDuration, kMinTimedWarning));
  // The label may have been destroyed during the wait, so the reference is tested again.
  if (text) text->SetEnabled(false);
}

void SlotMachineUI::SetNextWaveSpawnPlanText(std::string_view text) {
  Label* label = nextWavePlanText.get();
  if (!label) return;
  // An empty plan hides the label instead of leaving a blank one.
  SetActive(&label->object(), !text.empty());
  label->SetText(std::string(text));
}

// Matches cards to offers by position. With three cards and two offers the third card is hidden;
// offers beyond the last card are not shown.
void SlotMachineUI::ShowSpinChoicePanel(const std::vector<SpinOffer>& offers) {
  LogInfo(std::string("[SlotMachineUI] ShowSpinChoicePanel spinChoicePanel=") +
          (spinChoicePanel ? spinChoicePanel->name() : std::string("null")));
  SetActive(spinChoicePanel, true);
  for (size_t i = 0; i < choiceItems.size(); ++i) {
    SpinChoiceItemUI* card = choiceItems[i].get();
    if (!card) continue;
    if (i >= offers.size()) {
      SetActive(&card->object(), false);
      continue;
    }
    const SpinOffer& offer = offers[i];
    SetActive(&card->object(), offer != nullptr);
    // A null offer leaves its card hidden but keeps its place, so the index reported by later
    // cards still matches the offers.
    if (!offer) continue;
    const int index = static_cast<int>(i);
    // The callbacks capture this panel by raw pointer, so it must outlive the cards' bindings.
    card->Bind(
        offer, index, [this](int at, PointerEvent& e) { OnOfferBeginDrag(at, e); },
        [this](int at, PointerEvent& e) { OnOfferDrag(at, e); },
        [this](int at, PointerEvent& e) { OnOfferEndDrag(at, e); });
    // The delay grows with the index, so card 2 waits twice the stagger, even when a card before
    // it is hidden.
    card->PlayShowAnimation(static_cast<float>(index) * kCardShowStagger);
  }
}

void SlotMachineUI::HideSpinChoicePanel() {
  SetActive(spinChoicePanel, false);
}

void SlotMachineUI::ShowSpinSlotGruop() {
  // Only reopens the panel: nothing is bound again, so the cards keep the offers they had.
  SetActive(spinChoicePanel, true);
}

// Keeps at most one altar marked through this panel: the old mark is cleared before the new one is
// set, and null just clears.
void SlotMachineUI::SetHoveredAltar(DropAltar* altar) {
  if (hoveredSacrificeAltar.get() == altar) return;
  if (DropAltar* old = hoveredSacrificeAltar.get()) old->isDragHovering = false;
  hoveredSacrificeAltar = Ref<DropAltar>(altar);
  if (altar) altar->isDragHovering = true;
}

void SlotMachineUI::UpdateHoveredAltar(PointerEvent& event) {
  SetHoveredAltar(FindUnderPointer<DropAltar>(UiRaycastAll(World::Current(), event.position)));
}

void SlotMachineUI::OnOfferBeginDrag(int /*index*/, PointerEvent& event) {
  DropAltar::SetGlobalDragActive(true);
  UpdateHoveredAltar(event);
}

void SlotMachineUI::OnOfferDrag(int /*index*/, PointerEvent& event) {
  UpdateHoveredAltar(event);
}

void SlotMachineUI::OnOfferEndDrag(int index, PointerEvent& event) {
  // The drag flags are cleared before the drop is handled, so no altar stays highlighted whatever
  // the flow does with the offer.
  DropAltar::SetGlobalDragActive(false);
  SetHoveredAltar(nullptr);
  // The release position is cast afresh, since slots are not tracked during the drag. One list of
  // hits serves both searches.
  const std::vector<RaycastHit> hits = UiRaycastAll(World::Current(), event.position);
  DropOffer(index, FindUnderPointer<DropAltar>(hits), FindUnderPointer<BuildSlotUI>(hits));
}

// Hands the drop to the flow, then redraws buttons and top line, also when the drop hit nothing or
// was refused.
void SlotMachineUI::DropOffer(int index, DropAltar* altar, BuildSlotUI* slot) {
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) {
    // The altar comes first: a card dropped over both is sacrificed.
    if (altar) {
      flow->TrySacrificeSpinOfferForLegendShop(index);
    } else if (slot) {
      // An index outside the cards gives no card to mark, but the flow still receives the index.
      SpinChoiceItemUI* card = index >= 0 && index < static_cast<int>(choiceItems.size())
                                   ? choiceItems[static_cast<size_t>(index)].get()
                                   : nullptr;
      // Remembered before the placement, to be compared with what the card holds afterwards.
      const SpinOffer dropped = card ? card->boundOffer() : nullptr;
      // The placement may replace the whole set (the last offer bought): a card that now shows a
      // fresh offer must stay usable.
      if (flow->TryPlaceSpinOfferToSlot(index, slot) && card && card->boundOffer() == dropped)
        card->SetUsedVisual(true);
    }
  }
  RefreshButtons();
  RefreshTopInfo();
  RefreshDebugState();
}

void SlotMachineUI::OnClickStartWave() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  // The tutorial is asked last, so it is not consulted about a click that the missing flow or the
  // lock already rejects.
  if (!flow || flow->IsSpinPlacementLocked() ||
      TutorialController::TryBlockAction(TutorialController::BlockedAction::StartWave, true))
    return;
  // Input is cut before the flow moves on, so a second click during the fade does not reach the
  // grouped buttons.
  FadeOutShopButtons();
  flow->StartNextWave();
}

void SlotMachineUI::OnClickSpin() {
  // A refused spin makes no sound at all.
  if (TutorialController::TryBlockAction(TutorialController::BlockedAction::Reroll, true)) return;
  // Only the tutorial's refusal is silent: a click outside the shop or under the placement lock
  // still sounds, though it does not spin.
  AudioFlow::PlayClick();
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (flow && flow->Phase() == GamePhase::Shop && !flow->IsSpinPlacementLocked()) flow->OnClickSpin();
}

void SlotMachineUI::OnClickAtkBuff() {
  AudioFlow::PlayClick();
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->TryBuyNextWaveAtkBuff();
  // The result of the purchase is not read; the redraw takes the outcome from the flow, bought or
  // refused.
  SyncFromFlow();
}

void SlotMachineUI::OnClickHpBuff() {
  AudioFlow::PlayClick();
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->TryBuyNextWaveHpBuff();
  SyncFromFlow();
}

void SlotMachineUI::FadeOutShopButtons() {
  CanvasGroup* group = shopButtonsGroup.get();
  if (!group) return;
  // Input stops at once, while the alpha takes the length of the fade.
  group->interactable = false;
  group->blocksRaycasts = false;
  if (_shopFadeCo.running()) StopRoutine(_shopFadeCo);
  _shopFadeCo = StartRoutine(CoFadeShopButtons());
}

Routine SlotMachineUI::CoFadeShopButtons() {
  Ref<CanvasGroup> group = shopButtonsGroup;
  // Fading from the current alpha avoids a flash when a fade restarts midway: from 0.5, half the
  // time later gives 0.25.
  const float from = group->alpha;
  co_await Tween(std::max(shopButtonsFadeOut, kMinFade), Clock::Real, [group, from](float t) {
    if (group) group->alpha = from * (1 - t);
  });
}

void SlotMachineUI::ShowShopButtons() {
  // The fade must stop before the alpha is set, or its next step would overwrite the 1 below.
  if (_shopFadeCo.running()) StopRoutine(_shopFadeCo);
  CanvasGroup* group = shopButtonsGroup.get();
  if (!group) return;
  group->alpha = 1;
  group->interactable = true;
  group->blocksRaycasts = true;
}

void SlotMachineUI::ShowNotEnoughPoint() {
  Label* label = notEnoughPointText.get();
  if (!label) return;
  RectTransform* rt = label->object().GetComponent<RectTransform>();
  // A float cut short leaves the label risen: put it back before taking the rest pose again.
  if (_notEnoughPointCo.running()) {
    StopRoutine(_notEnoughPointCo);
    if (rt) rt->SetAnchoredPosition(_notEnoughRest);
  }
  SetActive(&label->object(), true);
  // The previous float ends at alpha 0, or is cut short somewhere above it.
  label->color.a = 1;
  // Read anew each time, so a label moved between two floats rises from its present place.
  if (rt) _notEnoughRest = rt->anchoredPosition();
  _notEnoughPointCo = StartRoutine(CoNotEnoughPoint());
}

Routine SlotMachineUI::CoNotEnoughPoint() {
  Ref<Label> label = notEnoughPointText;
  Ref<RectTransform> rt(label->object().GetComponent<RectTransform>());
  const Vec2 rest = _notEnoughRest;
  const Vec2 target = rest + Vec2{0, notEnoughPointMoveY};
  co_await Tween(std::max(notEnoughPointDuration, kMinFloat), Clock::Real, [=](float p) {
    // The rise is eased while the fade is linear: at p = 0.5 the label has covered 0.875 of the
    // way and its alpha is 0.5.
    if (rt) rt->SetAnchoredPosition(rest + (target - rest) * EaseOutCubic(p));
    if (label) label->color.a = 1 - p;
  });
  // Put back before hiding, because the next ShowNotEnoughPoint takes whatever position it finds
  // as the rest.
  if (rt) rt->SetAnchoredPosition(rest);
  if (label) SetActive(&label->object(), false);
}

void SlotMachineUI::PlayPointGainAnimation() {
  // Points won in a fight, with the shop hidden, show no pulse.
  if (!pointText || !object().activeInHierarchy()) return;
  // A restart needs no scale reset, since the pulse writes absolute scales beginning at 1.
  if (_pointAnimationCo.running()) StopRoutine(_pointAnimationCo);
  _pointAnimationCo = StartRoutine(CoPointPulse());
}

Routine SlotMachineUI::CoPointPulse() {
  Ref<Label> text = pointText;
  const float peak = pointGainScaleMultiplier;
  co_await Tween(pointGainDuration, Clock::Real, [text, peak](float t) {
    if (!text) return;
    // Rises to 1 at half time and falls back. With a multiplier of 1.2, t = 0.25 and t = 0.75 both
    // give a scale of 1.1.
    const float up = t < 0.5f ? t * 2 : (1 - t) * 2;
    text->object().SetLocalScale(1 + (peak - 1) * up);
  });
  if (text) text->object().SetLocalScale(1);
}

// Runs onComplete before returning, so a caller must have its state ready before this call. An
// empty callback is allowed.
void SlotMachineUI::PlaySpinAnimation(int, int, int, const std::function<void()>& onComplete) {
  if (onComplete) onComplete();
}

void SlotMachineUI::SetSpinResultMeta(int level, UnitRole role, bool isSpell, UnitRare rare) {
  _spinRole = role;
  _spinIsSpell = isSpell;
  _spinRare = rare;
  // A level outside 1 to 3 is pulled to the nearer end: 0 is stored as 1 and 5 as 3.
  _spinLevel = std::clamp(level, 1, 3);
}

// Redraws the odds each frame, from the assigned flow if there is one and otherwise from the
// shared instance. Without either, the labels stay as they are.
void SlotProbUI::Update() {
  SlotMachineFlow* f = flow ? flow.get() : SlotMachineFlow::I.get();
  if (!f) return;
  const Ref<Label>* labels[] = {&lv1Text, &lv2Text, &lv3Text, &normalText, &rareText, &heroText, &legendText};
  const bool show = !showOnlyInShop || f->Phase() == GamePhase::Shop;
  // Visibility is applied before the early return, so leaving the shop also hides the labels.
  for (const Ref<Label>* label : labels) SetActiveOf(*label, show);
  if (!show) return;
  const LevelOdds level = f->GetLevelProb01();
  const RarityOdds rare = f->GetRarityProb01();
  const char* names[] = {"Lv1", "Lv2", "Lv3", "시민", "전사", "영웅", "전설"};
  // Labels, names and values share one index: three levels, then four rarities. An entry added to
  // one array must go into all three at the same place.
  const float values[] = {level[0], level[1], level[2], rare[0], rare[1], rare[2], rare[3]};
  for (size_t i = 0; i < std::size(labels); ++i)
    SetText(*labels[i], shop::ChanceLine(names[i], values[i], decimals));
}

}  // namespace keg
