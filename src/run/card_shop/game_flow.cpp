// The card-shop run: its phases, points, tower HP, board notices and presentation. The cards
// themselves (pool, draw, purchase) are in game_flow_cards.cpp.
#include "run/card_shop/game_flow.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_flow.h"
#include "battle/feedback/hp_bar.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "battle/waves/wave_spawner.h"
#include "board/links/board_effects.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/card_shop/shop_ui.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/run_exits.h"
#include "run/run_probes.h"
#include "run/side_back_slide.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

// The fallbacks stand in when no spawner is assigned, and are also handed to the spawner's own
// OrFallback getters.
constexpr int kFallbackHp = 20;
constexpr int kFallbackPoints = 10;
constexpr int kFallbackMaxWave = 10;
constexpr int kTestPoints = 2000;

void SetActiveIfSet(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

// The cards on show, a word each, as the live controller words its offers: "id:1:price".
std::string DescribeCards(const std::vector<CardDef>& cards) {
  std::string text;
  for (const CardDef& card : cards) {
    if (!text.empty()) text += ',';
    // Two cards, "a" at 3 and "b" at 0, give "a:1:3,b:1:0"; no cards give an empty text.
    text += Format("{0}:1:{1}", card.id, card.cost);
  }
  return text;
}

}  // namespace

int GameFlow::TotalKilledAllTime() const {
  const KillRewardSystem* rewards = killRewardSystem.get();
  return rewards ? rewards->TotalKilledAllTime() : 0;
}

int GameFlow::NextKillRewardAt() const {
  const KillRewardSystem* rewards = killRewardSystem.get();
  return rewards ? rewards->NextKillRewardAt() : 0;
}

int GameFlow::KillRewardInterval() const {
  const KillRewardSystem* rewards = killRewardSystem.get();
  // Falls back to 1 and not 0, so the interval can still be divided by.
  return rewards ? rewards->KillRewardInterval() : 1;
}

Random& GameFlow::Rng() const {
  // An assigned generator wins over the shared one, which allows a run to draw from its own
  // sequence.
  return random ? *random : GameRandom();
}

UnitPlacer* GameFlow::Board() const {
  return UnitPlacer::I.get();
}

void GameFlow::Awake() {
  // The first instance keeps I. A second one destroys its object and returns before it publishes
  // anything.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<GameFlow>(this);
  Publish();
  PublishProbes();
  if (!unitDatabase) unitDatabase = UnitDatabase::Loaded();
  if (DeviceStorage* storage = Platform().storage) replayCount = storage->GetInt(REPLAY_KEY, 0);
  // The shop positions are taken before any slide has moved the rects; SlideSides works out both
  // ends from them.
  if (RectTransform* left = leftBackRect.get()) leftBackShopPos = left->anchoredPosition();
  if (RectTransform* right = rightBackRect.get()) rightBackShopPos = right->anchoredPosition();
}

// What scripted play reads of a run, as the live controller publishes it, and what the playtest
// bot needs of this shop: the cards on show, the reroll's price, whether a bought unit waits for
// its cell, and the HP the healers on the board have given back with their shots.
void GameFlow::PublishProbes() {
  const auto number = [](int value) { return ProbeValue(static_cast<int64_t>(value)); };
  // This assignment replaces the whole list, so it has to come before the probes added below.
  _probes = PublishRunProbes(*this, [this] { return hp; });
  _probes.push_back(AddProbe("cards", [this] { return ProbeValue(DescribeCards(currentCards)); }));
  _probes.push_back(AddProbe("rerollCost", [this, number] {
    const ShopUI* ui = shopUI.get();
    // An empty value, not 0, when there is no shop UI: 0 would read as a free reroll.
    return ui ? number(ui->RerollPrice()) : ProbeValue();
  }));
  _probes.push_back(AddProbe("placing", [this] { return ProbeValue(isPlacingUnit); }));
  _probes.push_back(AddProbe("healed", [number] {
    int healed = 0;
    for (const Ref<HealerUnit>& healer : HealerUnit::All())
      if (const HealerUnit* h = healer.get()) healed += h->hpRestored;
    return number(healed);
  }));
}

void GameFlow::OnDestroy() {
  // A duplicate destroyed from Awake comes through here too and must not clear the first
  // instance's I.
  if (I.get() == this) I.Reset();
}

void GameFlow::Start() {
  // A game over may have left the world's time scale at 0.
  World::Current().SetTimeScale(1);
  ShowGameOverScreen(false);
  // The pool is built before StartGame, whose OpenShop draws from it.
  BuildCardPool();
  StartGame();
}

void GameFlow::StartGame() {
  // Comes before OpenShop, so the first shop finds no bonuses left from an earlier run.
  ResetRunState();
  if (WaveSpawner* s = spawner.get()) s->StopSpawning();
  OpenShop(true);
  World::Current().SetTimeScale(1);
  ShowGameOverScreen(false);
}

void GameFlow::ResetRunState() {
  wave = 0;
  const WaveSpawner* s = spawner.get();
  // At least 1, so a run never begins with the tower already at 0 HP.
  hp = s ? std::max(s->GetStartHPOrFallback(kFallbackHp), 1) : kFallbackHp;
  points = s ? std::max(s->GetStartPointsOrFallback(kFallbackPoints), 0) : kFallbackPoints;
  ResetGlobalDamageMultSources();
  ResetPendingNextShop();
  activeShopBoostRare = UnitRare::hero;
  activeShopRareWeightMult = 1;
  activeShopRerollDiscountFlat = 0;
  waveKilled = waveTotal = 0;
  isPlacingUnit = false;
  firstShopCardsConsumed = false;
  if (KillRewardSystem* rewards = killRewardSystem.get()) rewards->ResetRun();
}

void GameFlow::OpenShop(bool isFirst) {
  phase = GamePhase::Shop;
  // The pending bonuses become the active ones before the draw and are then cleared, so each lasts
  // for one shop only.
  activeShopBoostRare = pendingNextShopBoostRare;
  activeShopRerollDiscountFlat = std::max(pendingNextShopRerollDiscountFlat, 0);
  const float mult = pendingNextShopRareWeightMult;
  // NaN is tested by itself because NaN <= 0 is false. A multiplier of 1 leaves the weight as it
  // is.
  activeShopRareWeightMult = std::isnan(mult) || mult <= 0 ? 1 : mult;
  ResetPendingNextShop();

  if (WaveSpawner* s = spawner.get()) s->StopSpawning();
  // Cleared before ShowCardsWhenPossible, which shows nothing while a unit is being placed.
  isPlacingUnit = false;
  Generate3Cards(isFirst);
  ShowCardsWhenPossible();
  RecountBoard();
  RecalculateBoardEffects();
  RefreshUI();
  LogInfo(isFirst ? "SHOP (first)" : "SHOP (after wave)");
}

void GameFlow::ResetPendingNextShop() {
  pendingNextShopBoostRare = UnitRare::hero;
  pendingNextShopRareWeightMult = 1;
  pendingNextShopRerollDiscountFlat = 0;
}

void GameFlow::ShowCardsWhenPossible() {
  if (ShopUI* ui = shopUI.get(); ui && !isPlacingUnit) ui->ShowCards(currentCards);
}

void GameFlow::StartNextWave() {
  if (phase != GamePhase::Shop) return;
  WaveSpawner* s = spawner.get();
  // Checked before the wave number rises, so a missing spawner leaves the run in the shop
  // unchanged.
  if (!s) {
    LogError("WaveSpawner missing");
    return;
  }
  // With a maximum of 10, the run is cleared when the player starts the wave after the tenth, not
  // when the tenth ends.
  wave += 1;
  if (wave > s->GetMaxWaveOrFallback(kFallbackMaxWave)) {
    phase = GamePhase::Clear;
    RefreshUI();
    LogInfo("CLEAR");
    return;
  }
  waveKilled = 0;
  waveTotal = s->GetSpawnCount(wave);
  // Set before StartWave, because OnEnemyKilled and OnWaveCleared ignore calls outside Combat.
  phase = GamePhase::Combat;
  RefreshUI();
  s->StartWave(wave);
  LogInfo(Format("COMBAT Wave {0} start", wave));
}

void GameFlow::OnWaveCleared() {
  // A notice that arrives after a game over must not reopen the shop.
  if (phase != GamePhase::Combat) return;
  LogInfo(Format("Wave {0} cleared", wave));
  OpenShop(false);
}

void GameFlow::OnEnemyKilled() {
  if (phase != GamePhase::Combat) return;
  // Capped at the wave's total, so extra kills cannot show more than all; the reward system still
  // counts each one.
  waveKilled = std::min(waveKilled + 1, waveTotal);
  if (KillRewardSystem* rewards = killRewardSystem.get()) rewards->OnKill();
  RefreshUI();
}

void GameFlow::TakeDamage(int dmg) {
  // Ignores damage once the run has ended, and amounts of 0 or less, which would otherwise heal.
  if (phase == GamePhase::GameOver || phase == GamePhase::Clear || dmg <= 0) return;
  // Stops at 0: 5 HP taking 8 leaves 0, so the test below needs only equality.
  hp = std::max(hp - dmg, 0);
  RefreshUI();
  if (hp == 0) EnterGameOver();
}

int GameFlow::GetPlayerMaxHp() const {
  const WaveSpawner* s = spawner.get();
  return s ? std::max(s->GetStartHPOrFallback(kFallbackHp), 1) : kFallbackHp;
}

// Caps to the maximum only when clampHpToMax is set, but never goes below 0. Reaching 0 ends the
// run just as damage does, unless it has already ended.
void GameFlow::SetPlayerHp(int newHp) {
  if (clampHpToMax) newHp = std::min(newHp, GetPlayerMaxHp());
  hp = std::max(newHp, 0);
  RefreshUI();
  if (hp == 0 && phase != GamePhase::GameOver && phase != GamePhase::Clear) EnterGameOver();
}

void GameFlow::EnterGameOver() {
  // Set first, so kills, clears and damage reported from here on are ignored.
  phase = GamePhase::GameOver;
  if (WaveSpawner* s = spawner.get()) s->StopSpawning();
  if (Label* text = gameoverWaveText.get()) text->SetText(Format("{0}", wave));
  ShowGameOverScreen(true);
  AudioFlow::PlayEnd();
  LogInfo(Format("GAME OVER at Wave {0}", wave));
  // The pause holds until something sets the scale again, as Start and StartGame do.
  if (pauseOnGameOver) World::Current().SetTimeScale(0);
  RefreshUI();
}

void GameFlow::ShowGameOverScreen(bool on) {
  SetActiveIfSet(gameoverbackground, on);
}

void GameFlow::AddPoints(int amount) {
  // Negative amounts are ignored, so points can only be taken through TrySpend.
  if (amount <= 0) return;
  points += amount;
  RefreshUI();
}

// Takes the whole cost or nothing. A cost of 0 or less succeeds and changes no points, so a
// negative price never pays out.
bool GameFlow::TrySpend(int cost) {
  if (cost <= 0) return true;
  if (points < cost) return false;
  points -= cost;
  RefreshUI();
  return true;
}

void GameFlow::AddTestPoints2000() {
  points += kTestPoints;
  RefreshUI();
}

void GameFlow::OnUnitPlaced() {
  if (phase != GamePhase::Shop) return;
  // Cleared first: both ShowCardsWhenPossible and RefreshUI read it to decide whether the cards
  // appear.
  isPlacingUnit = false;
  ShowCardsWhenPossible();
  RecountBoard();
  RecalculateBoardEffects();
  RefreshUI();
}

// Unlike OnUnitPlaced, this works in any phase and leaves the placing flag alone.
void GameFlow::NotifyBoardChanged() {
  RecountBoard();
  RecalculateBoardEffects();
  RefreshUI();
}

void GameFlow::RecalculateBoardEffects() {
  if (BoardEffectSystem* effects = boardEffects.get()) effects->RecalculateAndApply();
}

// Rebuilds both maps from nothing. One id in slots 2 and 5 gives a count of 2 and the slot list 2,
// 5, in ascending order.
void GameFlow::RecountBoard() {
  unitCountMap.clear();
  unitSlotMap.clear();
  UnitPlacer* board = Board();
  if (!board) return;
  for (size_t i = 0; i < board->slots.size(); ++i) {
    BuildSlotUI* slot = board->slots[i].get();
    if (!slot || !slot->IsOccupied()) continue;
    slot->ValidateOccupiedReference();
    UnitPlacer::AnyUnit unit;
    if (!UnitPlacer::TryGetAnyUnit(slot->OccupiedUnit(), unit)) continue;
    const std::string id = unit.UnitId();
    if (id.empty()) continue;
    unitCountMap[id] += 1;
    unitSlotMap[id].push_back(static_cast<int>(i));
  }
}

// Gives a single unit the run's HP bonus so far, since AddAllUnitsMaxHpFlat reaches only the units
// present when it is called.
void GameFlow::ApplyRunBonusesTo(SceneObject* unitObject) {
  if (!unitObject) return;
  if (UnitStats* stats = unitObject->GetComponentInChildren<UnitStats>(true))
    stats->SetBonusMaxHpFlat(runBonusUnitMaxHpFlat, false);
}

void GameFlow::HealAllUnits(int amount) {
  if (amount <= 0) return;
  // Units and healers are separate component types, so each needs its own search.
  for (Unit* unit : World::Current().FindObjectsOfType<Unit>()) unit->object().SendMessage("Heal", amount);
  for (HealerUnit* healer : World::Current().FindObjectsOfType<HealerUnit>())
    healer->object().SendMessage("Heal", amount);
}

void GameFlow::AddAllUnitsMaxHpFlat(int add, bool keepRatio) {
  if (add == 0) return;
  // The running total is kept and passed whole, not the increment. It stops at 0: a bonus of 10
  // with -15 added becomes 0.
  runBonusUnitMaxHpFlat = std::max(runBonusUnitMaxHpFlat + add, 0);
  for (UnitStats* stats : World::Current().FindObjectsOfType<UnitStats>())
    stats->SetBonusMaxHpFlat(runBonusUnitMaxHpFlat, keepRatio);
}

// Units read only the live controller's multiplier: under this one the product is kept and logged,
// and changes no damage.
void GameFlow::AddGlobalUnitDamageMult(float add) {
  // globalUnitDamageMult is a copy of _damage's product and has to be refreshed after each change
  // to a source.
  _damage.AddKillReward(add);
  globalUnitDamageMult = _damage.Global();
}

void GameFlow::SetBoardDamageMult(float mult) {
  _damage.SetBoard(mult);
  globalUnitDamageMult = _damage.Global();
}

void GameFlow::RecomputeGlobalDamageMult() {
  globalUnitDamageMult = _damage.Global();
}

void GameFlow::ResetGlobalDamageMultSources() {
  _damage.Reset();
  globalUnitDamageMult = 1;
}

int GameFlow::GetCurrentRerollCost() const {
  // A base of 3 with a discount of 5 costs 0, never less.
  return std::max(baseRerollCost - activeShopRerollDiscountFlat, 0);
}

void GameFlow::SetNextShopRareWeightBoost(UnitRare rare, float weightMult) {
  pendingNextShopBoostRare = rare;
  // Below 1, or NaN, becomes 1, so this can raise a rarity's weight but not lower it. A later call
  // replaces an earlier one, and the next OpenShop picks it up.
  pendingNextShopRareWeightMult = std::isnan(weightMult) || weightMult < 1 ? 1 : weightMult;
}

void GameFlow::SetNextShopHeroWeightMult(float heroWeightMult) {
  SetNextShopRareWeightBoost(UnitRare::hero, heroWeightMult);
}

void GameFlow::SetNextShopRerollDiscountFlat(int discountFlat) {
  pendingNextShopRerollDiscountFlat = std::max(discountFlat, 0);
}

void GameFlow::OnClickRestart() {
  replayCount = RestartActiveScene(replayCount);
}

void GameFlow::OnClickGoToStart() {
  LoadLobbyScene();
}

void GameFlow::OnClickMergeButton() {
  SetActiveIfSet(mergePanel, true);
}

// Works out what is visible from the phase and isPlacingUnit alone, so it must run after either
// changes and may run at any time.
void GameFlow::RefreshUI() {
  const bool shop = phase == GamePhase::Shop;
  const bool combat = phase == GamePhase::Combat;
  if (ShopUI* ui = shopUI.get()) {
    const WaveSpawner* s = spawner.get();
    ui->SetTopInfo(hp, points, wave, s ? s->GetMaxWaveOrFallback(kFallbackMaxWave) : kFallbackMaxWave, phase);
    // While a unit is being placed the cards give way to the hint, and the start button stays
    // visible but cannot be pressed.
    ui->SetCardsPanelActive(shop && !isPlacingUnit);
    ui->SetPlacePanelActive(shop);
    ui->SetStartWaveButtonActive(shop);
    ui->SetStartWaveButtonInteractable(shop && !isPlacingUnit);
    ui->SetPlacingHintActive(shop && isPlacingUnit);
  }
  SetActiveIfSet(house, combat);
  SetActiveIfSet(hpBarUI, combat);
  // These are hidden only in combat, so they also show after a clear or a game over.
  SetActiveIfSet(rerollButton, !combat);
  SetActiveIfSet(mergeButton, !combat);
  SetActiveIfSet(slotRootToToggle, !combat);
  SetActiveIfSet(boardEffectUI, !combat);
  // Slides only when combat begins or ends. RefreshUI also runs on each kill and point change,
  // which would otherwise restart the slide.
  if (combat != lastCombatForSideBack) {
    lastCombatForSideBack = combat;
    SlideSides(combat);
  }
  if (HPbar* bar = hpBar.get())
    bar->SetRatio(static_cast<float>(hp) / static_cast<float>(std::max(GetPlayerMaxHp(), 1)));
  if (Label* text = replayCountText.get()) text->SetText(Format("{0}", replayCount));
}

void GameFlow::SlideSides(bool combat) {
  if (!leftBackRect || !rightBackRect) return;
  // Stops the slide under way, so two routines never move the same rects.
  if (sideBackCo) StopRoutine(sideBackCo);
  const Vec2 out{sideBackSlideX, 0};
  // In combat the left side moves further left and the right side further right. Targets come from
  // the stored shop positions, so a slide cut short leaves no offset behind.
  sideBackCo = StartRoutine(combat ? SlideSideBacks(leftBackRect, rightBackRect, leftBackShopPos - out,
                                                    rightBackShopPos + out, sideBackSlideDuration)
                                   : SlideSideBacks(leftBackRect, rightBackRect, leftBackShopPos,
                                                    rightBackShopPos, sideBackSlideDuration));
}

}  // namespace keg
