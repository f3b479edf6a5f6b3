// GameFlow: the older run controller, for a scene without the slot machine. The shop offers three
// unit cards drawn by the units' shop weights; a bought unit is placed where the player next clicks
// a board cell; the start button starts the next wave and the spawner's clear report reopens the
// shop. Starting a wave beyond the stage's last wins the run; the tower's HP at 0 loses it.
//
//   Shop --StartNextWave--> Combat --spawner reports the clear--> Shop ... --beyond the last--> Clear
//     \------------------- tower HP 0 (in either phase) -------------------> GameOver
//
// Points come only from the stage's start points and from sales: kills and clears pay nothing, and
// gains take no multiplier. There is no revive, no tutorial gate, no result screen and no save
// write. Never put it beside a SlotMachineFlow: outside callers ask the live controller first.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/run_controllers.h"
#include "engine/core/math.h"
#include "engine/core/probes.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "run/card_shop/card_def.h"
#include "run/run_rules.h"

namespace keg {

class BoardEffectSystem;
class HPbar;
class KillRewardSystem;
class Label;
class Random;
class RectTransform;
class ShopUI;
class UnitPlacer;
class WaveSpawner;

class GameFlow : public RunController {
 public:
  static inline Ref<GameFlow> I;
  static constexpr const char* REPLAY_KEY = "REPLAY_COUNT";

  GameFlow() : RunController(Kind::GameFlow) {}

  // Scene data.
  Ref<WaveSpawner> spawner;
  Ref<ShopUI> shopUI;
  Ref<HPbar> hpBar;
  bool clampHpToMax = true;
  Ref<SceneObject> house;                      // combat only
  Ref<SceneObject> hpBarUI;                    // combat only
  Ref<SceneObject> rerollButton, mergeButton;  // outside combat
  Ref<SceneObject> slotRootToToggle;           // the board's cells: outside combat, as in the live run
  Ref<SceneObject> mergePanel;
  Ref<RectTransform> leftBackRect, rightBackRect;  // slide out sideways in combat
  float sideBackSlideX = 80;
  float sideBackSlideDuration = 0.18f;
  Ref<SceneObject> gameoverbackground;
  Ref<Label> gameoverWaveText;
  bool pauseOnGameOver = true;
  Ref<BoardEffectSystem> boardEffects;
  Ref<SceneObject> boardEffectUI;  // outside combat
  int baseRerollCost = 2;
  std::vector<std::string> fixedFirstShopUnitIds{"NormalViking", "archer", "oak"};
  bool useFixedFirstShopCards = true;
  Ref<KillRewardSystem> killRewardSystem;
  Ref<Label> replayCountText;
  Random* random = nullptr;  // none: the game's generator

  // Read-only views.
  GamePhase Phase() const { return phase; }
  int Wave() const { return wave; }
  int HP() const { return hp; }
  int Points() const { return points; }
  int WaveKilled() const { return waveKilled; }
  int WaveTotal() const { return waveTotal; }
  int RunBonusUnitMaxHpFlat() const { return runBonusUnitMaxHpFlat; }
  int ReplayCount() const { return replayCount; }
  bool IsKillRewardPaused() const { return _isKillRewardPaused; }
  bool IsPlacingUnit() const { return isPlacingUnit; }
  const std::vector<CardDef>& CurrentCards() const { return currentCards; }
  const std::vector<CardDef>& CardPool() const { return cardPool; }
  const std::map<std::string, int>& UnitCountMap() const { return unitCountMap; }
  const std::map<std::string, std::vector<int>>& UnitSlotMap() const { return unitSlotMap; }
  int TotalKilledAllTime() const;
  int NextKillRewardAt() const;
  int KillRewardInterval() const;

  // What battle and board report.
  void OnWaveCleared() override;
  void OnEnemyKilled() override;
  void TakeDamage(int dmg) override;
  void AddPoints(int amount) override;
  bool TrySpend(int cost) override;
  void OnUnitPlaced() override;
  void NotifyBoardChanged() override;
  void ApplyRunBonusesTo(SceneObject* unitObject) override;
  void SetBoardDamageMult(float mult) override;
  void SetKillRewardPaused(bool paused) { _isKillRewardPaused = paused; }

  // The run.
  void StartGame();
  void StartNextWave();
  void BuyCard(int cardIndex);
  void Generate3Cards(bool isFirstShop);
  void OnClickRestart();
  void OnClickGoToStart();
  void OnClickMergeButton();
  void AddTestPoints2000();

  // The live controller's operations of the same names.
  int GetPlayerHp() const { return hp; }
  int GetPlayerMaxHp() const;
  void SetPlayerHp(int newHp);
  void HealAllUnits(int amount);
  void AddAllUnitsMaxHpFlat(int add, bool keepRatio);
  void AddGlobalUnitDamageMult(float add);
  void RecomputeGlobalDamageMult();
  void ResetGlobalDamageMultSources();
  float GetBoardDamageMult() const { return _damage.board; }
  float GetKillRewardDamageMult() const { return _damage.killReward; }
  int GetCurrentRerollCost() const;
  void SetNextShopRareWeightBoost(UnitRare rare, float weightMult);
  void SetNextShopHeroWeightMult(float heroWeightMult);
  void SetNextShopRerollDiscountFlat(int discountFlat);
  void SetCurrentCards(const std::vector<CardDef>& cards) { currentCards = cards; }
  // A card's weight in the draw; 0 for none.
  int GetCardWeight(const CardDef* card) const;
  const CardDef* PickWeightedCardExcludingIds(const std::vector<std::string>& used);
  bool CanBuyUnitCard(const std::string& unitId) const;
  void BuildCardPool();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ResetRunState();
  void OpenShop(bool isFirst);
  void ResetPendingNextShop();
  void ApplyCard(const CardDef& card);
  void ShowCardsWhenPossible();
  void EnterGameOver();
  void RecountBoard();
  void RecalculateBoardEffects();
  void RefreshUI();
  void SlideSides(bool combat);
  void ShowGameOverScreen(bool on);
  Random& Rng() const;
  UnitPlacer* Board() const;
  void PublishProbes();

  int hp = 0;
  int waveKilled = 0, waveTotal = 0;
  int replayCount = 0;
  int runBonusUnitMaxHpFlat = 0;
  bool isPlacingUnit = false;
  bool firstShopCardsConsumed = false;
  bool lastCombatForSideBack = false;
  bool _isKillRewardPaused = false;
  Vec2 leftBackShopPos{}, rightBackShopPos{};
  // The next shop's rarity boost and reroll discount, and those of the shop on show.
  UnitRare pendingNextShopBoostRare = UnitRare::hero;
  float pendingNextShopRareWeightMult = 1;
  int pendingNextShopRerollDiscountFlat = 0;
  UnitRare activeShopBoostRare = UnitRare::hero;
  float activeShopRareWeightMult = 1;
  int activeShopRerollDiscountFlat = 0;
  DamageMultipliers _damage;
  std::vector<CardDef> cardPool;
  std::vector<CardDef> currentCards;
  std::map<std::string, int> unitWeightMap;
  std::map<std::string, int> unitCountMap;
  std::map<std::string, std::vector<int>> unitSlotMap;
  RoutineHandle sideBackCo;
  std::vector<ProbeHandle> _probes;
};

}  // namespace keg
