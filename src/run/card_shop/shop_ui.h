// ShopUI: the card shop's panel. The top texts (HP, points, wave, enemies left), the card slots,
// the paid reroll, the start-wave button, a toggle that hides the cards, and a not-enough-points
// message that rises and fades. It works through GameFlow::I and does nothing without it.
//
// The reroll costs 5 and 1 more for each earlier reroll in the same shop visit; the count starts
// again whenever the phase turns to Shop. The card panel slides down (linear, real time) to hide;
// every refresh of the controller shows or hides it again, whatever the toggle said.
#pragma once

#include <optional>
#include <vector>

#include "battle/run_controllers.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "run/card_shop/card_def.h"

namespace keg {

class Button;
class Label;
class RectTransform;
class ShopCard;
class Template;

class ShopUI : public Component {
 public:
  Ref<Label> hpText, pointText, waveText, RerollText;
  Ref<Button> startWaveButton;
  Ref<SceneObject> shopPanel;
  Ref<SceneObject> placePanel;
  Ref<SceneObject> startWaveButtonRoot;  // shown and hidden in the button's place when set
  Ref<RectTransform> shopPanelRect;      // none: shopPanel's own
  float slideDuration = 0.18f;
  float slideDownY = -900;
  Ref<SceneObject> cardContainer;
  const Template* cardPrefab = nullptr;  // a ShopCard at its root
  int cardSlots = 3;
  Ref<Label> notEnoughPointText;
  float notEnoughPointDuration = 0.6f;
  float notEnoughPointMoveY = 40;
  Ref<Button> toggleShopPanelButton;
  Ref<SceneObject> toggleShopPanelButtonRoot;
  Ref<Label> enemyCountText;
  // Shown while a bought unit waits for the player to tap its cell.
  Ref<SceneObject> placingHint;

  const std::vector<Ref<ShopCard>>& CardItems() const { return cardItems; }
  int RerollCount() const { return rerollCount; }
  int RerollPrice() const;
  bool UserHideShopPanel() const { return userHideShopPanel; }

  void ShowCards(const std::vector<CardDef>& cards);
  void SetTopInfo(int hp, int points, int wave, int maxWave, GamePhase phase);
  void SetCardsPanelActive(bool on);
  void SetPlacePanelActive(bool on);
  void SetStartWaveButtonActive(bool on);
  void SetStartWaveButtonInteractable(bool on);
  void SetPlacingHintActive(bool on);
  void ShowNotEnoughPoint();
  void ToggleShopPanel();
  void PaidReroll();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void EnsureCardSlots();
  void UpdateRerollText();
  void SetCardButtonsInteractable(bool on);
  Routine CoAppearSequence();
  Routine CoSlidePanel(Vec2 to, bool hideAtEnd);
  Routine CoNotEnoughPoint(Vec2 rest);

  std::vector<Ref<ShopCard>> cardItems;
  bool userHideShopPanel = false;
  int rerollCount = 0;
  std::optional<GamePhase> lastPhase;
  Vec2 shopPanelShownPos{};
  Vec2 notEnoughPointRest{};
  RoutineHandle shopSlideCo, appearSeqCo, notEnoughPointCo;
};

}  // namespace keg
