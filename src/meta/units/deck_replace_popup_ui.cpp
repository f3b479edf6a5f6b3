/*
 * Lets the player pick the deck slot that a unit goes into. Open stores the unit id, shows the
 * window, builds one choice per saved deck entry and starts the attention animation. A tap on a
 * choice reaches OnClickReplaceSlot with the slot's index, which writes the save, rebuilds the
 * strip and hides the window. The animation and Hide share _attentionBaseScale, the resting scale
 * that the window has to return to.
 */
#include "meta/units/deck_replace_popup_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "account/save_manager.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "meta/units/battle_deck_panel_ui.h"
#include "meta/units/owned_unit_card_view.h"
#include "meta/units/unit_page_unit_panel_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// A floor for the pop's length, so that a duration of zero or less in the fields still gives the
// tween a positive one.
constexpr float kMinPopSeconds = 0.01f;

}  // namespace

void DeckReplaceSlotUI::Bind(DeckReplacePopupUI& owner, const UnitDatabase* db, const std::string& unitId,
                             int index) {
  _popup = Ref<DeckReplacePopupUI>(&owner);
  _slotIndex = index;
  if (SceneObject* empty = emptyRoot.get()) empty->SetActive(unitId.empty());
  const UnitDef* def = db && !unitId.empty() ? db->GetById(unitId) : nullptr;
  // The override has to be set after BindDeckCard, because binding a card clears it. It ends in
  // the same OnClick as the slot's own button.
  if (OwnedUnitCardView* card = BindDeckCard(object(), def))
    card->onClickOverride = [self = Ref<DeckReplaceSlotUI>(this)] {
      if (self) self->OnClick();
    };
  ShowSlotIcon(iconImage.get(), def);
  if (Button* b = button.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, &DeckReplaceSlotUI::OnClick);
  }
}

void DeckReplaceSlotUI::OnClick() {
  if (_popup) _popup->OnClickReplaceSlot(_slotIndex);
}

void DeckReplacePopupUI::Awake() {
  // The first popup stays the shared one. A later one removes its own object and returns before it
  // touches the shared reference or any button.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<DeckReplacePopupUI>(this);
  if (Button* close = closeButton.get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener(*this, &DeckReplacePopupUI::Hide);
  }
  if (SceneObject* panel = root.get()) panel->SetActive(false);
}

void DeckReplacePopupUI::OnDestroy() {
  // A duplicate removed by Awake also comes through here, and must not clear the reference to the
  // popup that stays.
  if (I.get() == this) I.Reset();
}

void DeckReplacePopupUI::Open(const std::string& unitId) {
  _selectedUnitId = unitId;
  if (UnitPageUnitPanelUI* page = UnitPageUnitPanelUI::I.get()) page->Hide();
  if (SceneObject* panel = root.get()) panel->SetActive(true);
  Refresh();
  PlayOpenAttention();
}

void DeckReplacePopupUI::Hide() {
  if (SceneObject* panel = root.get()) panel->SetActive(false);
  // Closing may cut the animation off at any scale, so the resting scale is put back for the next
  // opening.
  StopOpenAttention(true);
}

void DeckReplacePopupUI::Refresh() {
  DestroySpawned(_spawned);
  SaveManager* save = SaveManager::I.get();
  if (!save || !slotRoot || !slotPrefab || !unitDatabase) return;
  const std::vector<std::string> deck = save->GetBattleDeck();
  // The choices follow the deck's own length, not a slot count, so each index is a valid position
  // in the saved deck.
  for (int index = 0; index < static_cast<int>(deck.size()); ++index) {
    SceneObject* choice = slotPrefab->Instantiate(&slotRoot->object());
    if (!choice) continue;
    _spawned.emplace_back(choice);
    const std::string& id = deck[index];
    if (auto* slot = choice->GetComponent<DeckReplaceSlotUI>()) {
      slot->Bind(*this, unitDatabase.get(), id, index);
      continue;
    }
    // A choice without a slot component is tapped through its card alone. The index is captured by
    // value, so each card reports its own position.
    if (OwnedUnitCardView* card = BindDeckCard(*choice, id.empty() ? nullptr : unitDatabase->GetById(id)))
      card->onClickOverride = [self = Ref<DeckReplacePopupUI>(this), index] {
        if (self) self->OnClickReplaceSlot(index);
      };
  }
}

void DeckReplacePopupUI::OnClickReplaceSlot(int slotIndex) {
  SaveManager* save = SaveManager::I.get();
  if (!save || _selectedUnitId.empty()) return;
  save->SetBattleDeckUnit(slotIndex, _selectedUnitId);
  // The strip reads the deck from the save, so it is rebuilt only after the new unit has been
  // written there.
  if (BattleDeckPanelUI* strip = battleDeckPanelUI.get()) strip->Refresh();
  Hide();
}

RectTransform* DeckReplacePopupUI::GetAttentionScaleTarget() const {
  if (attentionScaleTarget) return attentionScaleTarget.get();
  if (root)
    if (auto* rect = root->GetComponent<RectTransform>()) return rect;
  return GetComponent<RectTransform>();
}

void DeckReplacePopupUI::PlayOpenAttention() {
  RectTransform* target = playScaleAttentionOnOpen ? GetAttentionScaleTarget() : nullptr;
  if (!target) return;
  // Opened again mid-animation, it restarts from its resting scale: the scale of that moment is
  // part of the animation, and taken as the rest it would leave the window off its size for good.
  if (!_attentionCo.running()) _attentionBaseScale = target->object().localScale();
  // Passing false skips the scale reset, as the routine started next writes the scale itself.
  StopOpenAttention(false);
  _attentionCo = StartRoutine(CoOpenAttention(Ref<RectTransform>(target)));
}

void DeckReplacePopupUI::StopOpenAttention(bool resetScale) {
  StopRoutine(_attentionCo);
  if (!resetScale) return;
  if (RectTransform* target = GetAttentionScaleTarget()) target->object().SetLocalScale(_attentionBaseScale);
}

float DeckReplacePopupUI::AttentionPopScale(float p) const {
  return UIJuice::PopScale(p, attentionStartScale, attentionOverScale, attentionUnderScale);
}

float DeckReplacePopupUI::AttentionPulseScale(float elapsed, float duration, double time) const {
  // The fade falls from 1 to 0 over the duration: 0.375 s into 0.75 s it is 0.5. The floor of 0.01
  // avoids a division by zero.
  const float fade = 1 - std::clamp(elapsed / std::max(duration, 0.01f), 0.0f, 1.0f);
  const double wave = std::sin(time * attentionPulseSpeed * 2 * std::numbers::pi);
  // The sine is shifted from -1..1 to 0..1, so the pulse only grows the window. With an amount of
  // 0.035, a full wave gives 1.035 at the start and 1.0175 when the fade is 0.5.
  return 1 + fade * std::max(attentionPulseScaleAmount, 0.0f) * static_cast<float>(wave + 1) * 0.5f;
}

Routine DeckReplacePopupUI::CoOpenAttention(Ref<RectTransform> target) {
  const Vec3 base = _attentionBaseScale;
  auto scaleBy = [target, base](float s) {
    // Scales are relative to the resting one: a window resting at 0.5 starts its pop at 0.5 * 0.92
    // = 0.46.
    if (target) target->object().SetLocalScale(base * s);
  };
  co_await Tween(std::max(attentionPopDuration, kMinPopSeconds), Clock::Real,
                 [this, scaleBy](float p) { scaleBy(AttentionPopScale(p)); });
  const float pulse = std::max(attentionPulseDuration, 0.0f);
  // The tween hands over progress, so t * pulse is the elapsed time in seconds. The wave reads
  // unscaled time, in keeping with the real clock of the tween.
  co_await Tween(pulse, Clock::Real, [this, scaleBy, pulse](float t) {
    scaleBy(AttentionPulseScale(t * pulse, pulse, Time().unscaledTime));
  });
  // Settles on the exact resting scale. With a pulse of zero seconds the fade stays at 1, so the
  // pulse formula alone would not end there.
  scaleBy(1);
}

}  // namespace keg
