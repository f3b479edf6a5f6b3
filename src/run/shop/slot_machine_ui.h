// SlotMachineUI: the shop strip under the board. It shows the run's points, wave, tower HP and the
// spin's price, its two buttons spin and start the wave, and its three offer cards are dragged
// onto board cells, where the controller charges their price and places them.
//
// The controller pushes refreshes (SyncFromFlow), the offer panel, the not-enough-points float,
// the standing boss warning and the next wave's spawn plan; the strip only shows what it is told.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/widgets/pointer_events.h"
#include "run/spin_offers.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;

class SlotMachineUI : public Component {
 public:
  // Wiring; each missing piece is skipped.
  Ref<Label> pointsText, waveText, hpText, spinCostText, stateText;
  Ref<Label> notEnoughPointText;
  Ref<Label> bossWarningText, nextWavePlanText;
  Ref<Button> spinButton, startWaveButton;
  Ref<SceneObject> spinChoicePanel;
  // One per offer, in order: the card's root and its two texts.
  struct OfferCard {
    Ref<SceneObject> root;
    Ref<Label> title;
    Ref<Label> price;
    Ref<Image> portrait;
  };
  std::vector<OfferCard> offerCards;

  void SyncFromFlow();
  void ShowSpinChoicePanel(const std::vector<SpinOffer>& offers);
  void HideSpinChoicePanel();
  // Opens the offer group without binding cards.
  void ShowSpinSlotGruop();
  void ShowNotEnoughPoint();
  void SetBossWarningPersistent(bool on, std::string_view message);
  void SetNextWaveSpawnPlanText(std::string_view text);
  void SetSpinResultMeta(int level, UnitRole role, bool isSpell, UnitRare rare);
  // The reels do not turn: the callback comes at once.
  void PlaySpinAnimation(int finalLevelIndex, int finalUnitIndex, int finalSlotIndex,
                         const std::function<void()>& onComplete);

  // The offer a card shows, or none.
  SpinOffer OfferOf(int cardIndex) const;

 protected:
  void Awake() override;

 private:
  Routine CoFloatNotEnough();

  std::vector<SpinOffer> _shown;
  RoutineHandle _floatRoutine;
  bool _bossWarningOn = false;
  std::string _bossWarning;
  int _spinLevel = 1;
  UnitRole _spinRole = UnitRole::Melee;
  bool _spinIsSpell = false;
  UnitRare _spinRare = UnitRare::normal;
};

// An offer card that the player drags onto a board cell. Dropped on a cell, the offer is handed
// to the run controller; anywhere else the card goes back where it was.
class OfferCardDrag : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  Ref<SlotMachineUI> panel;
  int cardIndex = 0;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 private:
  Vec2 _restPosition{0, 0};
  Vec2 _grabOffset{0, 0};
};

}  // namespace keg
