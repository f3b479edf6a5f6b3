// The spin shop inside the run: the pool, a paid spin and the free sets, the odds it shows, the
// boosts, and paying for an offer dropped on the board.
#include <algorithm>
#include <cmath>

#include "account/save_manager.h"
#include "audio/audio_flow.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "run/shop/slot_machine_shaker.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_signals.h"

namespace keg {
namespace {

// How long a shop opened before the save record arrived waits for it: the pool follows the deck.
constexpr double kSaveRecordWaitSeconds = 5;

}  // namespace

// The price grows with each paid spin through spinCostAdded: base 10 with 4 added costs 14.
int SlotMachineFlow::GetCurrentSpinCost() const {
  return SpinCost(Config_SpinBaseCost(), cost.spinCostAdded);
}

const UnitDef* SlotMachineFlow::FindUnitDefById(std::string_view unitId) const {
  // The namespace is spelled out because the plain name would find this method instead of the free
  // function.
  return keg::FindUnitDefById(unitDatabase.get(), unitId);
}

// Reads the deck and the tutorial step afresh on each call, so a change to either reaches the pool
// when it is next built. The odds readout is refreshed afterwards because it is computed from the
// units in the pool.
void SlotMachineFlow::BuildUnitPoolFromDatabase() {
  const TutorialConfig& tutorialRules = EffectiveTutorial();
  const std::optional<int> step = RunningTutorialStep();
  std::vector<std::string> deck;
  SaveManager* save = SaveManager::I.get();
  if (save) deck = save->GetBattleDeck();
  SpinPoolSource source;
  source.catalogue = unitDatabase.get();
  source.hasTemplate = [this](const UnitDef& unit) { return TemplateOf(unit) != nullptr; };
  source.tutorialPoolIds = TutorialPoolIds(tutorialRules, step);
  source.deckOnly = Config_SpinOnlyOwnedUnits();
  source.fallbackToAll = Config_FallbackToAllUnitsWhenOwnedEmpty();
  // Null tells "no save manager" apart from an empty deck. The pointer refers to a local vector,
  // so the source must not outlive this call.
  source.deck = save ? &deck : nullptr;
  source.hasProfile = FlowConfig() != nullptr;
  source.inlineDeckOnly = ownedFilter.spinOnlyOwnedUnits;
  BuildSpinPool(_pool, source);
  UpdateRouletteDebug();
  _uiDirty = true;
}

// The roll and the readout both start from these inputs, so a new boost added here reaches both.
// stageChances stays empty when stage chances are off, and the odds then come from the weights of
// the candidates.
RarityOddsInputs SlotMachineFlow::RarityInputs() const {
  RarityOddsInputs in;
  if (Config_UseStageRarityChance())
    in.stageChances = RarityOdds{Config_StageNormalChance(), Config_StageRareChance(),
                                 Config_StageHeroChance(), Config_StageLegendChance()};
  in.boostRare = runSpin.boostRare;
  in.boostMult = runSpin.rareWeightMult;
  in.boostLevel = rareBoost.level;
  in.boostMaxLevel = Config_RareBoostMaxLevel();
  in.deltas = {Config_RareBoostDeltaNormal(), Config_RareBoostDeltaRare(), Config_RareBoostDeltaHero(),
               Config_RareBoostDeltaLegend()};
  return in;
}

// The legend shop draws from its own weights and skips the tutorial unit, the debug override and
// the rarity odds; those apply only to the normal roll. Either roll may find no unit, and
// MakeSpinOffer then gets null.
SpinOffer SlotMachineFlow::CreateSpinOffer() {
  if (isLegendShopActive) {
    const UnitDef* legend = RollLegendShopUnitByWeight();
    const Template* t = legend ? TemplateOf(*legend) : nullptr;
    return MakeSpinOffer(legend, t != nullptr, IsSpellTemplate(t));
  }
  NormalRollRules rules;
  rules.forcedUnitId = ForcedTutorialUnit(EffectiveTutorial(), RunningTutorialStep());
  if (dbg.overrideEnabled)
    rules.debugOverride = RarityOdds{dbg.overrideProbNormal, dbg.overrideProbRare, dbg.overrideProbHero,
                                     dbg.overrideProbLegend};
  rules.odds = RarityInputs();
  rules.hasTemplate = [this](const UnitDef& unit) { return TemplateOf(unit) != nullptr; };
  const UnitDef* unit = RollNormalOfferUnit(_pool, rules, Rng());
  const Template* t = unit ? TemplateOf(*unit) : nullptr;
  return MakeSpinOffer(unit, t != nullptr, IsSpellTemplate(t));
}

// A legend shop that yields no offers is switched off and the set is filled by the normal roll, so
// the player is not left with nothing. The set can still come out empty, and callers must check
// for that.
void SlotMachineFlow::BuildSpinOffers(int count) {
  _offers.Clear();
  _offers.Fill(count, [this] { return CreateSpinOffer(); });
  if (_offers.empty() && isLegendShopActive) {
    isLegendShopActive = false;
    _offers.Fill(count, [this] { return CreateSpinOffer(); });
  }
}

void SlotMachineFlow::ShowOffers() {
  // This flag opens the set for buying: TryPlaceSpinOfferToSlot refuses every offer while it is
  // false.
  _offers.isWaitingSpinChoice = true;
  if (SlotMachineUI* ui = refs.ui.get()) ui->ShowSpinChoicePanel(_offers.current());
  _uiDirty = true;
}

// The tutorialStep hook, when set, takes precedence over the controller. An empty result means
// that no tutorial is running.
std::optional<int> SlotMachineFlow::RunningTutorialStep() const {
  if (tutorialStep) return tutorialStep();
  if (!TutorialController::IsTutorialActive()) return std::nullopt;
  return TutorialController::CurrentStepIndex();
}

void SlotMachineFlow::OnClickSpin() {
  if (TutorialController::TryBlockAction(TutorialController::BlockedAction::Reroll, true)) return;
  // A spin is also refused while a paid unit waits under its banner, since a new set would replace
  // the one that unit came from.
  if (_isSpinning || phase != GamePhase::Shop || isResolvingSpinLegendPlacement) return;
  CancelPendingPurchasedOffer();
  AudioFlow::PlayClick();
  AudioFlow::PlaySlotRoll();
  StartRoutine(CoSpin());
}

Routine SlotMachineFlow::CoSpin() {
  // The shake shows only when the spin yields nothing: a successful one resets it in this frame.
  if (SlotMachineShaker* shaker = refs.slotShaker.get()) shaker->Play();
  if (phase != GamePhase::Shop) {
    AudioFlow::StopSlotRoll();
    co_return;
  }
  // Rebuilt before the payment, so the roll uses the deck and tutorial step of this moment.
  BuildUnitPoolFromDatabase();
  // Kept in a local because spinCostAdded rises before the roll. With base 10 and step 2, a first
  // spin pays 10 while GetCurrentSpinCost already answers 12; a refund must return the 10.
  const int spinCost = GetCurrentSpinCost();
  if (!TrySpend(spinCost)) {
    if (SlotMachineUI* ui = refs.ui.get()) ui->ShowNotEnoughPoint();
    AudioFlow::StopSlotRoll();
    co_return;
  }
  // Only a paid spin replaces the set on show: a refused one changes nothing.
  CancelSpinChoice(false);
  cost.spinCostAdded += SpinCostStep(Config_SpinCostIncreasePerSpin());
  // From here until the offers are shown, a second spin and the purchase of boosts are refused.
  // Each exit below has to clear the flag, or the shop stays locked.
  _isSpinning = true;
  _uiDirty = true;
  BuildSpinOffers(SpinOfferSet::kOffersPerSpin);
  if (_offers.empty()) {
    AddPoints(spinCost);
    AudioFlow::StopSlotRoll();
    _isSpinning = false;
    _uiDirty = true;
    co_return;
  }
  if (SlotMachineUI* ui = refs.ui.get()) {
    // The set is known not to be empty here, so front() is valid. The reel shows the first offer
    // of the set.
    const SpinOfferEntry& first = *_offers.current().front();
    ui->SetSpinResultMeta(first.level, first.unitDef->role, first.isSpell, first.rare);
    // The callback shares ownership of the flag, so it can still write to it if this routine is
    // gone by then. If the animation reports its end at once, the loop does not wait at all.
    auto done = std::make_shared<bool>(false);
    ui->PlaySpinAnimation(0, 0, 0, [done] { *done = true; });
    while (!*done) co_await NextFrame();
  }
  AudioFlow::StopSlotRoll();
  AudioFlow::PlaySlotComplete();
  if (SlotMachineShaker* shaker = refs.slotShaker.get()) shaker->StopAndReset();
  ShowOffers();
  _isSpinning = false;
  _uiDirty = true;
}

// The pool follows the deck in the save record, unless a tutorial names its own units.
bool SlotMachineFlow::PoolWaitsForSaveRecord() const {
  const SaveManager* save = SaveManager::I.get();
  if (!save || save->IsLoaded() || !Config_SpinOnlyOwnedUnits()) return false;
  const std::optional<std::vector<std::string>> tutorialIds =
      TutorialPoolIds(EffectiveTutorial(), RunningTutorialStep());
  // An empty tutorial list counts as no list, so the pool still depends on the deck and has to
  // wait.
  return !tutorialIds || tutorialIds->empty();
}

// Gives a set without taking points or raising the spin price. If the save record is not there
// after the wait, it goes on with what the pool can offer.
Routine SlotMachineFlow::CoAutoSpinOnce() {
  co_await NextFrame();
  const double until = Time().unscaledTime + kSaveRecordWaitSeconds;
  while (PoolWaitsForSaveRecord() && Time().unscaledTime < until) co_await NextFrame();
  // Tested after the wait, because the player may have left the shop, started a spin or received a
  // set in the meantime.
  if (phase != GamePhase::Shop || _isSpinning || _offers.isWaitingSpinChoice) co_return;
  BuildUnitPoolFromDatabase();
  BuildSpinOffers(SpinOfferSet::kOffersPerSpin);
  if (!_offers.empty()) ShowOffers();
}

// Once the whole set is bought, a new one is rolled for free. The waiting flag stays true while
// the new set is held back for a frame, and is cleared only if nothing could be rolled.
void SlotMachineFlow::RefreshSpinOffersIfAllPurchased() {
  if (phase != GamePhase::Shop || !_offers.isWaitingSpinChoice || _offers.empty()) return;
  if (!_offers.AllPurchased()) return;
  if (SlotMachineUI* ui = refs.ui.get()) ui->HideSpinChoicePanel();
  BuildSpinOffers(SpinOfferSet::kOffersPerSpin);
  if (_offers.empty()) {
    _offers.isWaitingSpinChoice = false;
    return;
  }
  StartRoutine(CoShowRefreshedOffers());
}

Routine SlotMachineFlow::CoShowRefreshedOffers() {
  co_await NextFrame();
  ShowOffers();
}

// Does nothing when no set is open. The refund is worked out backwards from the next price: with a
// next price of 12 and a step of 2, 10 points come back.
void SlotMachineFlow::CancelSpinChoice(bool refund) {
  if (!_offers.isWaitingSpinChoice) return;
  if (refund) AddPoints(LastSpinCost(GetCurrentSpinCost(), Config_SpinCostIncreasePerSpin()));
  _offers.Clear();
  _offers.isWaitingSpinChoice = false;
  if (SlotMachineUI* ui = refs.ui.get()) ui->HideSpinChoicePanel();
  _uiDirty = true;
}

void SlotMachineFlow::ShowSpinSlotGroupUI() {
  if (SlotMachineUI* ui = refs.ui.get()) ui->ShowSpinSlotGruop();
}

// The shown odds are stored values, so this must run after each change to the pool, a boost level
// or a weight multiplier. With the override on, its numbers are scaled to a sum of 1 and nothing
// else counts: rarities 1, 1, 2, 0 show as 0.25, 0.25, 0.5, 0.
void SlotMachineFlow::UpdateRouletteDebug() {
  if (dbg.overrideEnabled) {
    const LevelOdds level =
        Normalized(LevelOdds{dbg.overrideProbLv1, dbg.overrideProbLv2, dbg.overrideProbLv3});
    const RarityOdds rare = Normalized(RarityOdds{dbg.overrideProbNormal, dbg.overrideProbRare,
                                                  dbg.overrideProbHero, dbg.overrideProbLegend});
    dbg.probLv1 = level[0], dbg.probLv2 = level[1], dbg.probLv3 = level[2];
    dbg.probNormal = rare[0], dbg.probRare = rare[1], dbg.probHero = rare[2], dbg.probLegend = rare[3];
    return;
  }
  LevelOddsInputs levels;
  if (Config_UseStageLevelChance())
    levels.stageChances =
        LevelOdds{Config_StageLevel1Chance(), Config_StageLevel2Chance(), Config_StageLevel3Chance()};
  levels.weights = {Config_Level1Weight(), Config_Level2Weight(), Config_Level3Weight()};
  levels.maxUnitLevel = Config_MaxUnitLevel();
  levels.levelWeightMult = runSpin.levelWeightMult;
  levels.boostLevel = levelBoost.level;
  levels.boostMaxLevel = Config_LevelBoostMaxLevel();
  levels.deltas = {Config_LevelBoostDeltaLv1(), Config_LevelBoostDeltaLv2(), Config_LevelBoostDeltaLv3()};
  const LevelOdds level = ComputeLevelOdds(levels);
  dbg.probLv1 = level[0], dbg.probLv2 = level[1], dbg.probLv3 = level[2];

  RarityOddsInputs in = RarityInputs();
  // RarityInputs leaves out what depends on the candidates, so the pool supplies it before the
  // odds are computed.
  FillCandidateOdds(in, _pool.units(), _pool);
  const RarityOdds rare = ReadoutRarityOdds(in);
  dbg.probNormal = rare[0], dbg.probRare = rare[1], dbg.probHero = rare[2], dbg.probLegend = rare[3];
}

// Answers 0 once the boost is at its maximum, which TryBuyBoost reads as not for sale.
int SlotMachineFlow::GetRareBoostCost() const {
  return BoostCost(rareBoost.level, Config_RareBoostMaxLevel(), Config_RareBoostBaseCost(),
                   Config_RareBoostCostStep());
}

int SlotMachineFlow::GetLevelBoostCost() const {
  return BoostCost(levelBoost.level, Config_LevelBoostMaxLevel(), Config_LevelBoostBaseCost(),
                   Config_LevelBoostCostStep());
}

namespace {

// The level is a reference into the flow and changes only after the payment went through. A price
// of 0 or less is refused rather than given away. With a maximum of 3, level 2 can be bought up to
// 3, and the next try fails.
bool TryBuyBoost(SlotMachineFlow& flow, int& level, int maxLevel, int price) {
  if (flow.phase != GamePhase::Shop || flow.IsSpinning() || level >= maxLevel || price <= 0) return false;
  if (!flow.TrySpend(price)) return false;
  level = std::min(level + 1, maxLevel);
  return true;
}

}  // namespace

bool SlotMachineFlow::TryBuyRareBoost() {
  const bool bought = TryBuyBoost(*this, rareBoost.level, Config_RareBoostMaxLevel(), GetRareBoostCost());
  if (bought) UpdateRouletteDebug();
  return bought;
}

bool SlotMachineFlow::TryBuyLevelBoost() {
  const bool bought = TryBuyBoost(*this, levelBoost.level, Config_LevelBoostMaxLevel(), GetLevelBoostCost());
  if (bought) UpdateRouletteDebug();
  return bought;
}

// The level rises for the rest of the run, yet the answer is always false: the kill reward that
// grants it pays extra points on that.
bool SlotMachineFlow::GrantRareBoostPermanent(int addLevels) {
  // A grant is worth at least one level, even for 0 or a negative count, and stops at the maximum:
  // level 4 of 5 becomes 5 with a grant of 0 as well as of 3.
  rareBoost.level = std::clamp(rareBoost.level + std::max(addLevels, 1), 0, Config_RareBoostMaxLevel());
  UpdateRouletteDebug();
  return false;
}

bool SlotMachineFlow::GrantLevelBoostPermanent(int addLevels) {
  // Same rule as for the rare boost: at least one level, never above the maximum.
  levelBoost.level = std::clamp(levelBoost.level + std::max(addLevels, 1), 0, Config_LevelBoostMaxLevel());
  UpdateRouletteDebug();
  return false;
}

// Run boosts play no part here; the chance is only brought into 0 to 1. NaN is tested first
// because comparisons with it are false, so the clamp would let it through.
float SlotMachineFlow::ApplyEvolveChance(float baseChance) const {
  return std::isnan(baseChance) ? 0.0f : std::clamp(baseChance, 0.0f, 1.0f);
}

// There is one multiplier and one boosted rarity, so the accumulated value goes to the rarity
// named last. addPercent is a fraction: 0.5 on a multiplier of 2 gives 3.
void SlotMachineFlow::AddRunRareWeightBoost(UnitRare rare, float addPercent) {
  runSpin.boostRare = rare;
  runSpin.rareWeightMult = AddWeightBoost(runSpin.rareWeightMult, addPercent);
  _uiDirty = true;
  UpdateRouletteDebug();
}

// This multiplier raises levels 2 and 3 together against level 1.
void SlotMachineFlow::AddRunLevelWeightBoost(float addPercent) {
  runSpin.levelWeightMult = AddWeightBoost(runSpin.levelWeightMult, addPercent);
  _uiDirty = true;
  UpdateRouletteDebug();
}

// Replaces the multiplier that AddRunRareWeightBoost builds up instead of multiplying it. NaN or a
// value below 1 becomes 1, which means no boost.
void SlotMachineFlow::SetNextShopRareWeightBoost(UnitRare rare, float weightMult) {
  runSpin.boostRare = rare;
  runSpin.rareWeightMult = WeightMultOrOne(weightMult);
  _uiDirty = true;
  UpdateRouletteDebug();
}

void SlotMachineFlow::SetNextShopHeroWeightMult(float heroWeightMult) {
  SetNextShopRareWeightBoost(UnitRare::hero, heroWeightMult);
}

// Checks everything that can refuse, takes the price, then places the unit at once or after its
// banner. True means the offer was accepted: under a banner the unit is not on the board yet, and
// a later failure is handled by the routine.
bool SlotMachineFlow::TryPlaceSpinOfferToSlot(int offerIndex, BuildSlotUI* slot) {
  LogInfo(Format("[TryPlaceSpinOfferToSlot] index={0} waiting={1} phase={2}", offerIndex,
                 _offers.isWaitingSpinChoice, PhaseName(phase)));
  UnitPlacer* board = Board();
  const auto& offers = _offers.current();
  // The order matters: the slot is tested for null before its fields are read, and both ends of
  // the index range are tested before the offer is fetched.
  if (!_offers.isWaitingSpinChoice || phase != GamePhase::Shop || isResolvingSpinLegendPlacement || !slot ||
      !board || !board->IsKnownSlot(slot) || !slot->isEnabled || offerIndex < 0 || slot->isBlocked ||
      offerIndex >= static_cast<int>(offers.size()))
    return false;
  // Held by value: the placement below may replace the set the offer came from.
  const SpinOffer offer = offers[static_cast<size_t>(offerIndex)];
  if (!offer || !offer->unitDef || offer->purchased) return false;
  // The template, the tutorial block and the merge rule are checked before the payment, so these
  // refusals need no refund.
  const Template* t = TemplateOf(*offer->unitDef);
  bool isEmpty = false;
  if (!t || TutorialController::TryBlockAction(TutorialController::BlockedAction::CardSummon, true) ||
      !board->CanMergeIntoSlot(offer->unitId, offer->level, slot, isEmpty))
    return false;

  // A negative price counts as 0. The same value is charged and refunded, so a free offer moves no
  // points either way.
  const int price = std::max(offer->buyPrice, 0);
  if (price > 0 && !TrySpend(price)) {
    ShowNotEnoughPoints();
    return false;
  }
  const int slotIndex = board->IndexOf(slot);
  if (slotIndex < 0) {
    AddPoints(price);
    return false;
  }
  // The hook may be unset, and it may have no sprite for this unit; in both cases the unit is
  // placed without a banner.
  if (std::optional<std::string> sprite =
          legendBannerSpriteOf ? legendBannerSpriteOf(offer->unitId) : std::nullopt) {
    StartRoutine(CoPlaceSpinOfferAfterLegendBanner(offer, slotIndex, *sprite));
    return true;
  }
  if (!CompleteSpinOfferPlacement(offer, slotIndex)) {
    AddPoints(price);
    return false;
  }
  return true;
}

// A unit with a banner waits for it: the price is paid, and the offers and the buttons hold
// until the unit stands on its cell.
Routine SlotMachineFlow::CoPlaceSpinOfferAfterLegendBanner(SpinOffer offer, int slotIndex,
                                                           std::string sprite) {
  // Blocks spins and further placements while the paid unit waits. Each way out of this routine
  // must clear it.
  isResolvingSpinLegendPlacement = true;
  if (SlotMachineUI* ui = refs.ui.get()) ui->HideSpinChoicePanel();
  _uiDirty = true;
  if (showLegendBanner) showLegendBanner(sprite);
  co_await RealSeconds(std::max(spinLegendBannerDelay, 0.0f));
  // The run may have ended under the banner; nothing is placed behind the result screen.
  if (phase == GamePhase::GameOver) {
    isResolvingSpinLegendPlacement = false;
    co_return;
  }
  // On failure the price goes back and the panel hidden above returns. On success
  // CompleteSpinOfferPlacement shows the panel itself.
  if (!CompleteSpinOfferPlacement(offer, slotIndex)) {
    LogWarning("[Spin] Legend banner placement failed.");
    AddPoints(std::max(offer->buyPrice, 0));
    if (SlotMachineUI* ui = refs.ui.get()) ui->ShowSpinChoicePanel(_offers.current());
  }
  isResolvingSpinLegendPlacement = false;
  _uiDirty = true;
}

// The board's prepared placement and the flow's own record of it are dropped together, so neither
// is left pointing at an offer the other has forgotten.
void SlotMachineFlow::CancelPendingPurchasedOffer() {
  if (UnitPlacer* board = Board()) board->CancelPreparedPlacement();
  pendingPurchasedOffer.reset();
  hasPendingPurchasedOffer = false;
  _uiDirty = true;
}

bool SlotMachineFlow::ConfirmPendingOfferPlacement(int /*slotIndex*/) {
  LogInfo("ConfirmPendingOfferPlacement 호출됨");
  // No unit is ever prepared for a pending offer, so there is nothing to confirm it with.
  if (!hasPendingPurchasedOffer) LogInfo("막힘: hasPendingPurchasedOffer false");
  return false;
}

// Nothing is recorded until the board accepts the unit, so false leaves the offer unbought and the
// caller returns the price. The template is looked up here again because only the offer and the
// slot index are carried through the banner wait.
bool SlotMachineFlow::CompleteSpinOfferPlacement(const SpinOffer& offer, int slotIndex) {
  UnitPlacer* board = Board();
  const Template* t = offer && offer->unitDef ? TemplateOf(*offer->unitDef) : nullptr;
  if (!board || !t ||
      !board->TryPlaceDirectToSlot(slotIndex, offer->unitId, t, offer->level,
                                   [this](SceneObject& o) { ApplyRunBonusesTo(&o); }))
    return false;
  dbg.lastRolledUnitId = offer->unitId;
  dbg.lastRolledLevel = offer->level;
  dbg.lastRolledRare = offer->rare;
  AudioFlow::PlayUnitSpawn();
  PlaySpawnVfx_Public(offer->unitDef, slotIndex, offer->level);
  // Must come before the refresh below, which rolls a new set only when the whole set is marked as
  // purchased.
  offer->purchased = true;
  TutorialSignals::Raise("UNIT_SPAWNED");
  // A summoned legend closes the legend shop, so the set is not refilled in that case.
  if (isLegendShopActive && offer->rare == UnitRare::legend)
    CloseLegendShopAfterLegendSummon();
  else
    RefreshSpinOffersIfAllPurchased();
  if (SlotMachineUI* ui = refs.ui.get()) ui->ShowSpinChoicePanel(_offers.current());
  _boardDirty = _uiDirty = true;
  return true;
}

}  // namespace keg
