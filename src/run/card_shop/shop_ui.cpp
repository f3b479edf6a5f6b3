/*
 * Drives the shop panel: it fills the card slots, slides the panel in and out, and handles rerolls
 * and the top bar. The cards themselves belong to GameFlow; this class reads its current offer,
 * binds one ShopCard per slot and starts their entrances one frame later. SetTopInfo is also where
 * a new shop is noticed, by comparing the given phase with lastPhase, so it must be called on
 * phase changes for the reroll price and panel to reset. Panel, card and message animations each
 * run as a routine, and a new one stops its predecessor.
 */
#include "run/card_shop/shop_ui.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/card_shop/game_flow.h"
#include "run/card_shop/shop_card.h"

namespace keg {
namespace {

constexpr int kBaseRerollPrice = 5;
constexpr float kMinSlideSeconds = 0.01f;
constexpr float kMinMessageSeconds = 0.1f;
constexpr float kAppearStagger = 0.06f;

void SetActiveIfSet(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

// Rises by 1 with each reroll in the same shop: 5, 6, 7 and so on, until SetTopInfo resets the
// count.
int ShopUI::RerollPrice() const {
  return rerollCount + kBaseRerollPrice;
}

void ShopUI::Awake() {
  EnsureCardSlots();
  if (!shopPanelRect && shopPanel)
    shopPanelRect = Ref<RectTransform>(shopPanel->GetComponent<RectTransform>());
  // The shown position must be read here, before Start may move the panel down; later slides take
  // it as their target.
  if (RectTransform* rt = shopPanelRect.get()) shopPanelShownPos = rt->anchoredPosition();
}

void ShopUI::Start() {
  if (Button* start = startWaveButton.get())
    start->onClick.AddListener(*this, [] {
      if (GameFlow* flow = GameFlow::I.get()) flow->StartNextWave();
    });
  if (Button* toggle = toggleShopPanelButton.get())
    toggle->onClick.AddListener(*this, &ShopUI::ToggleShopPanel);
  GameFlow* flow = GameFlow::I.get();
  if (flow) {
    // Taking over the current phase keeps the first SetTopInfo from treating a shop that is
    // already open as a new one.
    lastPhase = flow->Phase();
    if (!flow->CurrentCards().empty()) ShowCards(flow->CurrentCards());
  }
  if (RectTransform* rt = shopPanelRect.get(); rt && flow)
    rt->SetAnchoredPosition(
        {shopPanelShownPos.x, flow->Phase() == GamePhase::Shop ? shopPanelShownPos.y : slideDownY});
  UpdateRerollText();
}

// Returns early when the wanted slots all hold a live card. Otherwise it collects the cards
// already in the container, then adds copies or switches off the surplus. With three slots wanted,
// one existing card gets two copies, numbered 1 and 2; out of five existing cards, the last two
// are deactivated and dropped from the list.
void ShopUI::EnsureCardSlots() {
  SceneObject* container = cardContainer.get();
  if (!container || !cardPrefab) return;
  const auto wanted = static_cast<size_t>(std::max(cardSlots, 0));
  const bool complete = cardItems.size() >= wanted &&
                        std::all_of(cardItems.begin(), cardItems.begin() + static_cast<long>(wanted),
                                    [](const Ref<ShopCard>& card) { return static_cast<bool>(card); });
  if (complete) return;
  cardItems.clear();
  for (SceneObject* child : container->children())
    if (ShopCard* card = child->GetComponent<ShopCard>()) cardItems.emplace_back(card);
  while (cardItems.size() < wanted) {
    const size_t slot = cardItems.size();
    SceneObject* copy = cardPrefab->Instantiate(container);
    copy->SetName(Format("{0}_{1}", cardPrefab->name(), slot));
    cardItems.emplace_back(copy->GetComponent<ShopCard>());
  }
  for (size_t i = 0; i < cardItems.size(); ++i)
    if (ShopCard* card = cardItems[i].get()) card->object().SetActive(i < wanted);
  cardItems.resize(wanted);
}

void ShopUI::ShowCards(const std::vector<CardDef>& cards) {
  EnsureCardSlots();
  // Slots beyond the offer are bound to null, so they show as empty rather than keep an earlier
  // card.
  for (size_t i = 0; i < cardItems.size(); ++i)
    if (ShopCard* card = cardItems[i].get())
      card->Bind(static_cast<int>(i), i < cards.size() ? &cards[i] : nullptr);
  if (appearSeqCo) StopRoutine(appearSeqCo);
  appearSeqCo = StartRoutine(CoAppearSequence());
}

Routine ShopUI::CoAppearSequence() {
  co_await NextFrame();
  // The slots' places come from their layout: settle it before taking them as the rest poses.
  if (SceneObject* container = cardContainer.get())
    if (RectTransform* rt = container->GetComponent<RectTransform>())
      LayoutRebuilder::ForceRebuildImmediate(*rt);
  for (size_t i = 0; i < cardItems.size(); ++i) {
    ShopCard* card = cardItems[i].get();
    if (!card || !card->object().activeInHierarchy()) continue;
    // Bind took a position before the layout was settled, so it is taken again here. The delays
    // then grow by slot: 0, 0.06 and 0.12 seconds.
    card->CaptureBasePos();
    card->PlayAppear(static_cast<float>(i) * kAppearStagger);
  }
}

void ShopUI::SetTopInfo(int hp, int points, int wave, int /*maxWave*/, GamePhase phase) {
  const GameFlow* flow = GameFlow::I.get();
  if (Label* t = hpText.get()) t->SetText(Format("HP: {0}", hp));
  if (Label* t = pointText.get()) t->SetText(Format("{0}", points));
  if (Label* t = waveText.get()) t->SetText(Format("{0}", wave));
  if (Label* t = enemyCountText.get(); t && flow)
    t->SetText(Format("{0}", flow->WaveTotal() - flow->WaveKilled()));

  const bool shop = phase == GamePhase::Shop;
  SceneObject* toggleRoot = toggleShopPanelButtonRoot
                                ? toggleShopPanelButtonRoot.get()
                                : (toggleShopPanelButton ? &toggleShopPanelButton->object() : nullptr);
  SetActiveIfSet(toggleRoot, shop);

  // Runs only on the change into the shop, so repeated calls within one shop keep the reroll count
  // and the player's choice to hide the panel. The cards are shown after the panel is switched on,
  // because that enables all card buttons and binding disables those of empty slots again.
  if (shop && lastPhase != GamePhase::Shop) {
    rerollCount = 0;
    UpdateRerollText();
    userHideShopPanel = false;
    SetCardsPanelActive(true);
    if (flow && !flow->CurrentCards().empty()) ShowCards(flow->CurrentCards());
  }
  lastPhase = phase;
}

void ShopUI::SetCardButtonsInteractable(bool on) {
  for (const Ref<ShopCard>& card : cardItems)
    if (ShopCard* c = card.get(); c && c->button) c->button->SetInteractable(on);
}

// Without a rect the panel is simply switched on or off. With one, it is activated before sliding
// in but deactivated only after sliding out, while the buttons change at once so that a leaving
// card takes no click. The old slide must be stopped first, or its end could hide a panel that was
// just reopened.
void ShopUI::SetCardsPanelActive(bool on) {
  if (!shopPanelRect && shopPanel)
    shopPanelRect = Ref<RectTransform>(shopPanel->GetComponent<RectTransform>());
  if (!shopPanelRect) {
    SetActiveIfSet(shopPanel.get(), on);
    SetCardButtonsInteractable(on);
    return;
  }
  if (shopSlideCo) StopRoutine(shopSlideCo);
  if (on) SetActiveIfSet(shopPanel.get(), true);
  SetCardButtonsInteractable(on);
  shopSlideCo = StartRoutine(CoSlidePanel({shopPanelShownPos.x, on ? shopPanelShownPos.y : slideDownY}, !on));
}

Routine ShopUI::CoSlidePanel(Vec2 to, bool hideAtEnd) {
  Ref<RectTransform> rt = shopPanelRect;
  // Starting from the current position lets a slide that is reversed halfway continue without a
  // jump.
  const Vec2 from = rt->anchoredPosition();
  co_await Tween(std::max(slideDuration, kMinSlideSeconds), Clock::Real, [=](float t) {
    if (rt) rt->SetAnchoredPosition(from + (to - from) * t);
  });
  if (rt) rt->SetAnchoredPosition(to);
  if (hideAtEnd) SetActiveIfSet(shopPanel.get(), false);
}

void ShopUI::ToggleShopPanel() {
  const GameFlow* flow = GameFlow::I.get();
  if (!flow || flow->Phase() != GamePhase::Shop) return;
  userHideShopPanel = !userHideShopPanel;
  SetCardsPanelActive(!userHideShopPanel);
}

void ShopUI::SetPlacePanelActive(bool on) {
  SetActiveIfSet(placePanel.get(), on);
}

void ShopUI::SetStartWaveButtonActive(bool on) {
  if (startWaveButtonRoot)
    startWaveButtonRoot->SetActive(on);
  else if (Button* button = startWaveButton.get())
    button->object().SetActive(on);
}

void ShopUI::SetStartWaveButtonInteractable(bool on) {
  if (Button* button = startWaveButton.get()) button->SetInteractable(on);
}

void ShopUI::SetPlacingHintActive(bool on) {
  SetActiveIfSet(placingHint.get(), on);
}

void ShopUI::UpdateRerollText() {
  if (Label* t = RerollText.get()) t->SetText(Format("{0}", RerollPrice()));
}

void ShopUI::PaidReroll() {
  GameFlow* flow = GameFlow::I.get();
  if (!flow || flow->Phase() != GamePhase::Shop) return;
  // The price is charged before the count rises, so the first reroll costs 5 and the text then
  // shows 6. A refused payment leaves both the offer and the count unchanged.
  if (!flow->TrySpend(RerollPrice())) {
    LogInfo("Not enough points for reroll");
    ShowNotEnoughPoint();
    return;
  }
  AudioFlow::PlayClick();
  rerollCount += 1;
  flow->Generate3Cards(false);
  ShowCards(flow->CurrentCards());
  UpdateRerollText();
}

void ShopUI::ShowNotEnoughPoint() {
  Label* label = notEnoughPointText.get();
  if (!label) return;
  RectTransform* rt = label->object().GetComponent<RectTransform>();
  // A message cut short stands risen: put it back before taking its rest pose again.
  if (notEnoughPointCo.running()) {
    StopRoutine(notEnoughPointCo);
    if (rt) rt->SetAnchoredPosition(notEnoughPointRest);
  }
  label->object().SetActive(true);
  // The previous message faded this to 0, so without the reset the next one would start invisible.
  label->color.a = 1;
  if (rt) notEnoughPointRest = rt->anchoredPosition();
  notEnoughPointCo = StartRoutine(CoNotEnoughPoint(notEnoughPointRest));
}

// The message rises while its opacity falls from 1 to 0; a quarter of the way through it is 0.75.
// Putting the label back at the end matters because the next message takes its position as the
// rest pose.
Routine ShopUI::CoNotEnoughPoint(Vec2 rest) {
  Ref<Label> label = notEnoughPointText;
  Ref<RectTransform> rt(label->object().GetComponent<RectTransform>());
  const Vec2 risen = rest + Vec2{0, notEnoughPointMoveY};
  co_await Tween(std::max(notEnoughPointDuration, kMinMessageSeconds), Clock::Real, [=](float p) {
    if (rt) rt->SetAnchoredPosition(rest + (risen - rest) * EaseOutCubic(p));
    if (label) label->color.a = 1 - p;
  });
  if (rt) rt->SetAnchoredPosition(rest);
  if (label) label->object().SetActive(false);
}

}  // namespace keg
