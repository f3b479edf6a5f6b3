#include "run/shop/slot_machine_ui.h"

#include <algorithm>

#include "board/slots/build_slot_ui.h"
#include "engine/core/format.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

constexpr float kNotEnoughRiseSeconds = 0.8f;
constexpr float kNotEnoughRiseUnits = 60;
constexpr const char* kBossApproaching = "BOSS APPROACHING!";

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->SetText(std::move(text));
}

void SetActiveIfSet(SceneObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

const char* PhaseText(GamePhase phase, const std::optional<ResultState>& result) {
  switch (phase) {
    case GamePhase::Combat:
      return "전투 중";
    case GamePhase::RevivePending:
      return "맥주통이 쓰러졌다!";
    case GamePhase::GameOver:
      return result == ResultState::Cleared ? "STAGE CLEAR" : "GAME OVER";
    case GamePhase::Shop:
    case GamePhase::Clear:
      break;
  }
  return "";
}

}  // namespace

void SlotMachineUI::Awake() {
  SetActiveIfSet(notEnoughPointText ? &notEnoughPointText->object() : nullptr, false);
  if (Button* spin = spinButton.get())
    spin->onClick.AddAuthored(*this, [] {
      if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->OnClickSpin();
    });
  if (Button* start = startWaveButton.get())
    start->onClick.AddAuthored(*this, [] {
      if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->StartNextWave();
    });
}

void SlotMachineUI::SyncFromFlow() {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  SetText(pointsText, Format("{0}", flow->Points()));
  SetText(waveText, Format("WAVE {0}", std::max(flow->Wave(), 1)));
  SetText(hpText, Format("{0} / {1}", flow->HP(), flow->GetPlayerMaxHp()));
  SetText(spinCostText, Format("{0}", flow->GetCurrentSpinCost()));
  SetText(stateText, PhaseText(flow->Phase(), flow->lastResult));
  const bool shop = flow->Phase() == GamePhase::Shop;
  if (Button* spin = spinButton.get()) spin->SetInteractable(shop && !flow->IsSpinning());
  if (Button* start = startWaveButton.get())
    start->SetInteractable(shop && !flow->isResolvingSpinLegendPlacement);
  SetActiveIfSet(bossWarningText ? &bossWarningText->object() : nullptr, _bossWarningOn && shop);
  for (size_t i = 0; i < offerCards.size() && i < _shown.size(); ++i)
    if (Label* price = offerCards[i].price.get(); price && _shown[i])
      price->color = _shown[i]->buyPrice > flow->Points() ? Color::Hex(0xd9534f) : Color::White();
}

void SlotMachineUI::ShowSpinChoicePanel(const std::vector<SpinOffer>& offers) {
  _shown = offers;
  SetActiveIfSet(spinChoicePanel.get(), true);
  for (size_t i = 0; i < offerCards.size(); ++i) {
    const OfferCard& card = offerCards[i];
    const SpinOffer offer = i < offers.size() ? offers[i] : nullptr;
    // A used offer keeps its place as an empty card until the set is replaced.
    SetActiveIfSet(card.root.get(), offer && !offer->purchased);
    if (!offer) continue;
    SetText(card.title,
            offer->unitDef && !offer->unitDef->title.empty() ? offer->unitDef->title : offer->unitId);
    SetText(card.price, Format("{0}", offer->buyPrice));
    if (Image* portrait = card.portrait.get(); portrait && offer->unitDef)
      portrait->SetSprite(offer->unitDef->icon);
  }
  SyncFromFlow();
}

void SlotMachineUI::HideSpinChoicePanel() {
  SetActiveIfSet(spinChoicePanel.get(), false);
}

void SlotMachineUI::ShowSpinSlotGruop() {
  SetActiveIfSet(spinChoicePanel.get(), true);
}

SpinOffer SlotMachineUI::OfferOf(int cardIndex) const {
  if (cardIndex < 0 || cardIndex >= static_cast<int>(_shown.size())) return nullptr;
  return _shown[static_cast<size_t>(cardIndex)];
}

void SlotMachineUI::ShowNotEnoughPoint() {
  if (!notEnoughPointText) return;
  if (_floatRoutine) StopRoutine(_floatRoutine);
  _floatRoutine = StartRoutine(CoFloatNotEnough());
}

Routine SlotMachineUI::CoFloatNotEnough() {
  Ref<Label> label = notEnoughPointText;
  RectTransform* rect = label->object().GetComponent<RectTransform>();
  Ref<RectTransform> moved(rect);
  const Vec2 rest = rect ? rect->anchoredPosition() : Vec2{0, 0};
  label->object().SetActive(true);
  co_await Tween(kNotEnoughRiseSeconds, Clock::Real, [label, moved, rest](float t) {
    if (RectTransform* r = moved.get())
      r->SetAnchoredPosition(rest + Vec2{0, kNotEnoughRiseUnits * EaseOutCubic(t)});
    if (Label* l = label.get()) l->color.a = 1 - t * t;
  });
  if (RectTransform* r = moved.get()) r->SetAnchoredPosition(rest);
  label->color.a = 1;
  label->object().SetActive(false);
}

void SlotMachineUI::SetBossWarningPersistent(bool on, std::string_view message) {
  _bossWarningOn = on;
  _bossWarning = message.empty() ? kBossApproaching : std::string(message);
  SetText(bossWarningText, _bossWarning);
  SetActiveIfSet(bossWarningText ? &bossWarningText->object() : nullptr, on);
}

void SlotMachineUI::SetNextWaveSpawnPlanText(std::string_view text) {
  if (Label* label = nextWavePlanText.get()) {
    label->SetText(std::string(text));
    SetActiveIfSet(&label->object(), !text.empty());
  }
}

void SlotMachineUI::SetSpinResultMeta(int level, UnitRole role, bool isSpell, UnitRare rare) {
  _spinLevel = std::clamp(level, 1, 3);
  _spinRole = role;
  _spinIsSpell = isSpell;
  _spinRare = rare;
}

void SlotMachineUI::PlaySpinAnimation(int, int, int, const std::function<void()>& onComplete) {
  if (onComplete) onComplete();
}

void OfferCardDrag::OnBeginDrag(PointerEvent& event) {
  _restPosition = object().GetComponent<RectTransform>()->anchoredPosition();
  const Canvas* canvas = object().GetComponent<RectTransform>()->canvas();
  const Vec2 at = canvas ? canvas->LayoutToWorld(event.position) : event.position;
  _grabOffset = Vec2(object().position()) - at;
  object().SetAsLastSibling();
}

void OfferCardDrag::OnDrag(PointerEvent& event) {
  const Canvas* canvas = object().GetComponent<RectTransform>()->canvas();
  const Vec2 at = canvas ? canvas->LayoutToWorld(event.position) : event.position;
  object().SetPosition(at + _grabOffset);
}

void OfferCardDrag::OnEndDrag(PointerEvent& event) {
  BuildSlotUI* target = nullptr;
  for (const RaycastHit& hit : UiRaycastAll(World::Current(), event.position)) {
    if (!hit.object || hit.object == &object() || hit.object->IsChildOf(object())) continue;
    target = hit.object->GetComponentInParent<BuildSlotUI>();
    if (target) break;
  }
  object().GetComponent<RectTransform>()->SetAnchoredPosition(_restPosition);
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!target || !flow || !panel) return;
  flow->TryPlaceSpinOfferToSlot(cardIndex, target);
}

}  // namespace keg
