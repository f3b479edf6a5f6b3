// SlotMachineUI: the slot-machine shop panel. It shows the tower HP, the run points, the wave and
// the enemy count, the next spin's price, the two next-wave buffs with their prices and buys left,
// the boss warning and the next wave's spawn plan; it owns the three offer cards and the three
// reels, wires the spin, start-wave and buff buttons to the live controller, routes each card's
// drop to the legend-shop altar or a board cell, and switches authored groups by phase.
//
// It keeps no game state. It reads SlotMachineFlow::I, polls it once a frame in the shop (a phase
// change, or new points or price), and is pushed by it: full refreshes (SyncFromFlow), the offer
// panel, the not-enough-points float, the standing boss warning and the spawn plan. Every piece of
// wiring may be missing and is then skipped.
//
// SlotProbUI: seven labels with the chance of each offer level and rarity, polled every frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"
#include "run/shop/slot_reel.h"
#include "run/spin_offers.h"

namespace keg {

class BuildSlotUI;
class Button;
class CanvasGroup;
class DropAltar;
class Image;
class Label;
class SceneObject;
class SlotMachineFlow;
class SpinChoiceItemUI;
class WaveSpawner;
enum class GamePhase;

class SlotMachineUI : public Component {
 public:
  static constexpr const char* kBossApproaching = "BOSS APPROACHING!";
  static constexpr float kCardShowStagger = 0.06f;

  Ref<DropAltar> hoveredSacrificeAltar;
  std::vector<Ref<SceneObject>> combatOnlyObjects;
  std::vector<Ref<SceneObject>> shopOnlyObjects;
  Ref<SceneObject> spinChoicePanel;
  std::vector<Ref<SpinChoiceItemUI>> choiceItems;
  std::vector<Ref<SceneObject>> legendShopOnlyObjects;
  std::vector<Ref<SceneObject>> hideInLegendShopObjects;
  // Switched off whenever combat is applied, and never back on by the panel.
  std::vector<Ref<SceneObject>> disableInCombatObjects;
  Ref<CanvasGroup> shopButtonsGroup;
  float shopButtonsFadeOut = 0.15f;
  Ref<Label> hpText, pointText, waveText, enemyCountText, spinCostText;
  std::string spinCostFormat = "COST: {0}";
  Ref<Label> nextWaveAtkBuffCostText, nextWaveHpBuffCostText;
  Ref<Label> nextWaveAtkBuffLabelText, nextWaveHpBuffLabelText;
  Ref<Label> nextWaveAtkBuffCountText, nextWaveHpBuffCountText;
  Ref<Button> nextWaveAtkBuffButton, nextWaveHpBuffButton;
  std::string nextWaveAtkBuffCostFormat = "{0}", nextWaveHpBuffCostFormat = "{0}";
  std::string nextWaveAtkBuffBoughtLabel = "ATK 구매완료", nextWaveHpBuffBoughtLabel = "HP 구매완료";
  Ref<SceneObject> nextWaveAtkBuffActiveIcon, nextWaveHpBuffActiveIcon;
  Ref<Button> startWaveButton, spinButton;
  Ref<SceneObject> spinButtonRoot;
  Ref<SlotReel> levelReel, unitReel, slotReel;
  std::vector<SlotReel::RarityPrefab> rarityPrefabs4;
  Ref<Label> notEnoughPointText;
  float notEnoughPointDuration = 0.6f;
  float notEnoughPointMoveY = 40;
  Ref<Label> debugStateText;
  Ref<SceneObject> bossWarningRoot;
  Ref<Label> bossWarningText;
  float bossWarningDuration = 2;
  Ref<Label> nextWavePlanText;
  Ref<Image> wavePanelImage;
  std::string normalWavePanelSprite, bossWavePanelSprite;
  Ref<WaveSpawner> waveSpawner;
  float pointGainScaleMultiplier = 1.2f;
  float pointGainDuration = 0.3f;

  // Pushed by the controller.
  void SyncFromFlow();
  void RefreshAll();
  void ShowSpinChoicePanel(const std::vector<SpinOffer>& offers);
  void HideSpinChoicePanel();
  void ShowSpinSlotGruop();
  void ShowNotEnoughPoint();
  void ShowBossWarning(std::string_view message);
  void SetBossWarningPersistent(bool on, std::string_view message);
  void SetNextWaveSpawnPlanText(std::string_view text);
  void FadeOutShopButtons();
  void ShowShopButtons();
  void PlayPointGainAnimation();
  // The reels do not turn: the callback comes at once.
  void PlaySpinAnimation(int finalLevelIndex, int finalUnitIndex, int finalSlotIndex,
                         const std::function<void()>& onComplete);
  void SetSpinResultMeta(int level, UnitRole role, bool isSpell, UnitRare rare);

  // The cards' drag handlers.
  void OnOfferBeginDrag(int index, PointerEvent& event);
  void OnOfferDrag(int index, PointerEvent& event);
  void OnOfferEndDrag(int index, PointerEvent& event);
  // What a card dropped over an altar and/or a cell does (either may be null), then the refresh.
  void DropOffer(int index, DropAltar* altar, BuildSlotUI* slot);

  // The buttons' handlers.
  void OnClickStartWave();
  void OnClickSpin();
  void OnClickAtkBuff();
  void OnClickHpBuff();

  // The panel's idea of the wave ahead: a boss or mid-boss wave.
  bool IsBossWavePreview() const;
  bool bossWarningPersistentOn() const { return _bossWarningPersistentOn; }
  const std::string& bossWarningPersistentMessage() const { return _bossWarningPersistentMsg; }
  int spinLevel() const { return _spinLevel; }
  UnitRare spinRare() const { return _spinRare; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void RefreshTopInfo();
  void RefreshButtons();
  void RefreshNextWaveBuffUI();
  void RefreshDebugState();
  void RefreshBossWaveVisual();
  void RefreshCardPrices();
  void ApplyPhaseObjects();
  void ApplyBossWarningVisual();
  void CachePollState();
  void BuildReels();
  void WireButtons();
  void UpdateHoveredAltar(PointerEvent& event);
  void SetHoveredAltar(DropAltar* altar);
  Routine CoStart();
  Routine CoFadeShopButtons();
  Routine CoNotEnoughPoint();
  Routine CoTimedBossWarning(std::string message);
  Routine CoPointPulse();

  RoutineHandle _notEnoughPointCo, _bossWarningCo, _shopFadeCo, _pointAnimationCo;
  Vec2 _notEnoughRest{0, 0};
  bool _bossWarningPersistentOn = false;
  std::string _bossWarningPersistentMsg = kBossApproaching;
  int _prevSpinCost = -1;
  int _prevPoints = -999999;
  int _prevPhase = -1;  // no phase yet
  UnitRare _spinRare = UnitRare::normal;
  UnitRole _spinRole = UnitRole::Melee;
  bool _spinIsSpell = false;
  int _spinLevel = 1;
};

class SlotProbUI : public Component {
 public:
  Ref<SlotMachineFlow> flow;  // empty: SlotMachineFlow::I
  Ref<Label> lv1Text, lv2Text, lv3Text;
  Ref<Label> normalText, rareText, heroText, legendText;
  bool showOnlyInShop = true;
  int decimals = 1;

 protected:
  void Update() override;
};

}  // namespace keg
