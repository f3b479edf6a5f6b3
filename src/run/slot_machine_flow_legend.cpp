// The legend shop inside the run: sacrifices at the altar, the attempt that opens a visit, the
// visit's legend offers, and its end when a legend is placed or the next shop begins.
#include <algorithm>

#include "account/save_manager.h"
#include "battle/units/unit.h"
#include "board/drag/unit_drag.h"
#include "board/panel/unit_panel_ui.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "run/legend_shop_sacrifice_altar.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_signals.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

constexpr const char* kNotEnoughPoints = "포인트가 부족합니다!";
constexpr const char* kReady = "전설 상점 준비 완료!";
constexpr const char* kOpened = "전설 상점 개방!";
constexpr const char* kFailed = "전설 소환 실패!";

// All three must hold: the toast exists, its component is enabled, and its object is active
// together with its parents.
bool IsLive(const FloatingTextUI* toast) {
  return toast && toast->enabled() && toast->object().activeInHierarchy();
}

}  // namespace

void SlotMachineFlow::ShowFloatingText(const std::string& message) {
  if (message.empty()) return;
  FloatingTextUI* toast = FloatingTextUI::I.get();
  // The registered instance is preferred. When it is missing or hidden, a search for an active one
  // follows. If that finds nothing, the registered one is kept and still gets the message, so text
  // is dropped only when there is no toast at all or the message is empty.
  if (!IsLive(toast)) {
    FloatingTextUI* active = FloatingTextUI::FindActiveInstance();
    if (active) toast = active;
  }
  if (toast) toast->Show(message);
}

void SlotMachineFlow::ShowNotEnoughPoints() {
  if (SlotMachineUI* ui = refs.ui.get()) ui->ShowNotEnoughPoint();
  ShowFloatingText(kNotEnoughPoints);
}

void SlotMachineFlow::RefreshAltars() {
  LegendShopSacrificeAltar::RefreshActiveAltars();
}

// A required count of 0 or less means never ready, not ready for free. With 5 required, counts of
// 5 and 6 are both ready.
bool SlotMachineFlow::IsLegendShopSacrificeReady() const {
  return legendShopSacrificeRequiredCount > 0 && _sacrifices.count >= legendShopSacrificeRequiredCount;
}

// One sacrifice is enough to try; a partial count lowers the chance instead of blocking the
// attempt.
bool SlotMachineFlow::CanAttemptOpenLegendShopFromSacrifice() const {
  return phase == GamePhase::Shop && enableLegendShopSacrifice && !isLegendShopActive &&
         legendShopSacrificeRequiredCount > 0 && _sacrifices.count > 0;
}

// Stricter than the attempt check: with 3 of 5 sacrifices an attempt is allowed, but this is still
// false.
bool SlotMachineFlow::CanOpenLegendShopFromSacrifice() const {
  return CanAttemptOpenLegendShopFromSacrifice() && IsLegendShopSacrificeReady();
}

// Depends on the current count, so read it before an attempt takes its sacrifices away.
float SlotMachineFlow::GetLegendShopSacrificeSuccessChance() const {
  return SacrificeSuccessChance(_sacrifices.count, legendShopSacrificeRequiredCount,
                                LegendShopSacrificeChanceExponent);
}

// Every refusal comes before the first change, so false means the unit is still on its slot. An
// open legend visit is no reason to refuse: the sacrifice is added and counts towards a later
// attempt.
bool SlotMachineFlow::TrySacrificeUnitForLegendShop(SceneObject* unitObject) {
  if (TutorialController::TryBlockAction(TutorialController::BlockedAction::Sacrifice, true) ||
      phase != GamePhase::Shop || !enableLegendShopSacrifice || !unitObject ||
      legendShopSacrificeRequiredCount <= 0)
    return false;
  UnitDrag* drag = unitObject->GetComponent<UnitDrag>();
  BuildSlotUI* slot = drag ? drag->currentSlot.get() : nullptr;
  if (!slot) return false;
  const Unit* unit = unitObject->GetComponent<Unit>();
  // Spell cards cannot be sacrificed. An object without a Unit component passes this check and
  // goes on with a null definition.
  if (unit && unit->cardType() == Unit::UnitCardType::Spell) return false;

  // The link is cut from both sides, slot to unit and unit to slot, and the object hidden, because
  // Destroy lets it live until the end of the frame. Until then the cell must already read as
  // free. The board is told afterwards, so it sees the freed cell.
  slot->ClearOccupiedIfMatch(unitObject);
  drag->ClearCurrentSlot();
  unitObject->SetActive(false);
  if (UnitPanelUI* panel = UnitPanelUI::I.get()) panel->Hide();
  if (UnitPlacer* board = Board()) board->NotifyBoardStateChangedExternally();

  const UnitDef* def = unit ? unit->unitDef : nullptr;
  // A unit without a direct definition is looked up by its id, so that it can still be valued by
  // its rarity and type.
  if (!def && unit) def = FindUnitDefById(unit->unitId);
  // Spin offers are valued with the same set of weights, so a definition is worth the same from
  // the board or from an offer.
  const SacrificeWeights weights{useLegendShopSacrificeRarityWeight, normalSacrificeWeight,
                                 rareSacrificeWeight, heroSacrificeWeight, legendSacrificeWeight};
  _sacrifices.Add(def, SacrificeValue(def, weights));
  Destroy(*unitObject);

  RefreshAltars();
  _boardDirty = _uiDirty = true;
  if (SlotMachineUI* ui = refs.ui.get()) ui->SyncFromFlow();
  // Comes last because it can open the legend shop at once, which takes sacrifices away and
  // replaces the offers.
  CheckLegendShopReadiness();
  return true;
}

// Buys the offer for the altar: the player pays its price, but no unit is placed on the board. The
// index is checked against the current set before it is used.
bool SlotMachineFlow::TrySacrificeSpinOfferForLegendShop(int offerIndex) {
  const auto& offers = _offers.current();
  if (TutorialController::TryBlockAction(TutorialController::BlockedAction::Sacrifice, true) ||
      phase != GamePhase::Shop || !enableLegendShopSacrifice || offerIndex < 0 ||
      !_offers.isWaitingSpinChoice || offerIndex >= static_cast<int>(offers.size()) ||
      legendShopSacrificeRequiredCount <= 0)
    return false;
  const SpinOffer offer = offers[static_cast<size_t>(offerIndex)];
  // The purchased check keeps one offer from being bought or sacrificed twice.
  if (!offer || !offer->unitDef || !TemplateOf(*offer->unitDef) || offer->purchased || offer->isSpell)
    return false;
  const int price = offer->buyPrice;
  // A price of 0 or less is free. Having exactly the price is enough; with 30 points and a price
  // of 40 the notice appears and the offer stays available.
  if (price > 0) {
    if (points < price) {
      ShowNotEnoughPoints();
      return false;
    }
    TrySpend(price);
  }
  const SacrificeWeights weights{useLegendShopSacrificeRarityWeight, normalSacrificeWeight,
                                 rareSacrificeWeight, heroSacrificeWeight, legendSacrificeWeight};
  _sacrifices.Add(offer->unitDef, SacrificeValue(offer->unitDef, weights));
  // Marked before the refresh below, which has to count this offer as taken. The panel is drawn
  // after that refresh, so it shows whichever set is then current.
  offer->purchased = true;

  RefreshAltars();
  RefreshSpinOffersIfAllPurchased();
  if (SlotMachineUI* ui = refs.ui.get()) ui->ShowSpinChoicePanel(_offers.current());
  _boardDirty = _uiDirty = true;
  if (SlotMachineUI* ui = refs.ui.get()) ui->SyncFromFlow();
  CheckLegendShopReadiness();
  return true;
}

// Every sacrifice made while the count stands at the required one announces it again.
void SlotMachineFlow::CheckLegendShopReadiness() {
  if (phase != GamePhase::Shop || !enableLegendShopSacrifice || isLegendShopActive ||
      !IsLegendShopSacrificeReady())
    return;
  TutorialSignals::Raise("Sacrifice");
  ShowFloatingText(kReady);
  // The count is full at this point, so the automatic attempt cannot fail on the draw.
  if (autoOpenLegendShopOnSacrificeReady) TryOpenLegendShopFromSacrifice();
}

bool SlotMachineFlow::TryOpenLegendShopFromSacrifice() {
  if (phase != GamePhase::Shop || !enableLegendShopSacrifice || isLegendShopActive ||
      legendShopSacrificeRequiredCount <= 0 || _sacrifices.count <= 0)
    return false;
  // Chance and dominant type are both taken before the sacrifices are consumed; afterwards they
  // would describe only what is left.
  const float chance = GetLegendShopSacrificeSuccessChance();
  const std::optional<UnitType> dominant = _sacrifices.DominantType();
  // An attempt takes at most the required number. With 5 required, a count of 7 uses 5 and leaves
  // 2, while a count of 3 uses all 3. The cost is taken before the draw, so a failed attempt pays
  // it too.
  const int used = std::min(_sacrifices.count, legendShopSacrificeRequiredCount);
  _sacrifices.count = std::max(_sacrifices.count - used, 0);
  _sacrifices.Consume(used);

  // An attempt at the full count has a chance of 1, and the draw can be 1: <= keeps it certain.
  const bool success = Rng().Float01() <= chance;
  // A failed draw returns false just as a refused attempt does, and shows no toast.
  // ShowLegendShopSacrificeFailFeedback is there for a caller that wants one.
  if (!success) {
    _sacrifices.hasTargetType = false;
    RefreshAltars();
    _uiDirty = true;
    if (SlotMachineUI* ui = refs.ui.get()) ui->SyncFromFlow();
    return false;
  }
  // The flag and target type must be in place before the offers are rebuilt, since
  // RollLegendShopUnitByWeight reads the type to narrow its candidates. Without a dominant type
  // the roll is not narrowed.
  isLegendShopActive = true;
  _sacrifices.hasTargetType = dominant.has_value();
  if (dominant) _sacrifices.targetType = *dominant;
  if (!legendShopSacrificeSuccessBannerSprite.empty() && showLegendBanner)
    showLegendBanner(legendShopSacrificeSuccessBannerSprite);
  RefreshCurrentShopOffersForLegendShop();
  RefreshAltars();
  _uiDirty = true;
  if (SlotMachineUI* ui = refs.ui.get()) ui->SyncFromFlow();
  ShowFloatingText(kOpened);
  return true;
}

void SlotMachineFlow::ShowLegendShopSacrificeFailFeedback() {
  ShowFloatingText(kFailed);
}

void SlotMachineFlow::RefreshCurrentShopOffersForLegendShop() {
  // During a spin or a legend placement the offers are left alone, even though the visit may
  // already be open.
  if (phase != GamePhase::Shop || _isSpinning || isResolvingSpinLegendPlacement) return;
  // The pending purchase and the open choice belong to the old set, so both are cancelled before
  // the new one is built.
  CancelPendingPurchasedOffer();
  CancelSpinChoice(false);
  BuildUnitPoolFromDatabase();
  BuildSpinOffers(SpinOfferSet::kOffersPerSpin);
  if (_offers.empty()) return;
  ShowOffers();
}

// Returns null when there is no catalogue, no save, no owned unit or no candidate, so callers must
// handle a roll without a result.
const UnitDef* SlotMachineFlow::RollLegendShopUnitByWeight() {
  // A forced unit skips the ownership and type rules, but must still have a template, be a legend
  // and not be a spell. If it fails, a warning is logged and the normal roll goes on.
  if (forceLegendShopUnit && !forcedLegendShopUnitId.empty()) {
    const UnitDef* forced = FindUnitDefById(forcedLegendShopUnitId);
    const Template* t = forced ? TemplateOf(*forced) : nullptr;
    if (t && forced->su == UnitRare::legend && !IsSpellTemplate(t)) return forced;
    LogWarning("[SlotMachineFlow] Forced legend shop unit not found or not legend: " +
               forcedLegendShopUnitId);
  }
  const UnitDatabase* catalogue = unitDatabase.get();
  if (!catalogue) return nullptr;
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[SlotMachineFlow] Legend shop requires owned units, but SaveManager.I is null.");
    return nullptr;
  }
  LegendCandidateRules rules;
  for (const std::string& id : save->GetOwnedUnits())
    if (!id.empty()) rules.owned.insert(id);
  if (rules.owned.empty()) return nullptr;
  rules.hasTemplate = [this](const UnitDef& unit) { return TemplateOf(unit) != nullptr; };
  rules.isSpell = [this](const UnitDef& unit) { return IsSpellTemplate(TemplateOf(unit)); };
  // Narrowing needs both the setting and a target type from a successful attempt; the fallback
  // rule says whether any owned legend may do when that type has none.
  if (filterLegendShopByDominantSacrificeType && _sacrifices.hasTargetType)
    rules.onlyType = _sacrifices.targetType;
  rules.fallbackToAnyType = fallbackToAnyOwnedLegendWhenTypeEmpty;
  const std::vector<const UnitDef*> candidates = LegendShopCandidates(*catalogue, rules);
  if (candidates.empty()) return nullptr;
  // The weights come from the pool, so the pool has to be built before a roll.
  return PickAnyByWeight(
      candidates, [this](const UnitDef& unit) { return _pool.WeightOf(&unit); }, Rng());
}

void SlotMachineFlow::ClearLegendShopSacrificeTypeState() {
  _sacrifices.ClearTypeState();
}

void SlotMachineFlow::PrepareLegendShopForCurrentVisit() {
  // With sacrifices enabled only the target type is dropped, so the sacrifices themselves carry
  // over to the next visit. With them disabled, the whole type state is cleared.
  isLegendShopActive = false;
  if (enableLegendShopSacrifice)
    _sacrifices.hasTargetType = false;
  else
    ClearLegendShopSacrificeTypeState();
}

// One placed legend ends the visit; its other legend offers go, and a free normal set follows.
void SlotMachineFlow::CloseLegendShopAfterLegendSummon() {
  // The visit flag and target type go first, so that the set built below is a normal one.
  isLegendShopActive = false;
  _sacrifices.hasTargetType = false;
  _offers.Clear();
  BuildUnitPoolFromDatabase();
  BuildSpinOffers(SpinOfferSet::kOffersPerSpin);
  // An empty set must not leave the shop waiting for a choice nobody can make. The new set is not
  // shown from here.
  _offers.isWaitingSpinChoice = !_offers.empty();
  RefreshAltars();
}

}  // namespace keg
