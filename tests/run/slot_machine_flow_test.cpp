/*
 * Runs the live controller through whole stretches of a game: shop, spins and purchases, the slide
 * into combat, kills or damage, and then the next shop or the result. StartRun brings up the
 * board, spawner and controller; StartWave and KillWave carry a test across the phase changes.
 * Stage settings that shape the start are written before StartRun, while direct writes to points,
 * hp, wave or phase afterwards set up a situation without playing up to it. Much of what is pinned
 * is order and repetition: late reports, double calls and restarts must not count twice.
 */
#include "run/slot_machine_flow.h"

#include "account/account_fixture.h"
#include "battle/feedback/damage_popup.h"
#include "run/run_fixture.h"

namespace keg::test {
namespace {

using SlotMachineFlowTest = RunTest;

TEST_F(SlotMachineFlowTest, ARunStartsInTheShopWithAStarterAndThreeFreeOffers) {
  SlotMachineFlow& run = StartRun();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(run.Wave(), 0);
  EXPECT_EQ(run.HP(), 20);
  EXPECT_EQ(run.Points(), 10) << "the free offers cost nothing";
  EXPECT_EQ(run.GetCurrentSpinCost(), 2);
  // The gate stands open in the shop; it closes only once a wave has begun and both sides are
  // awaited.
  EXPECT_TRUE(run.CombatEngaged());
  ASSERT_EQ(OccupiedCells(), 1);
  ASSERT_TRUE(run.IsWaitingSpinChoice());
  ASSERT_EQ(run.CurrentSpinOffers().size(), 3u);
  for (const SpinOffer& offer : run.CurrentSpinOffers()) {
    EXPECT_EQ(offer->level, 1);
    EXPECT_NE(offer->rare, UnitRare::legend) << "a normal spin never offers a legend";
    EXPECT_EQ(offer->buyPrice, 3);
  }
}

// A run opened straight away, before the backend has answered: the free offers wait for the
// record and then come from its deck, not from the whole catalogue.
TEST_F(SlotMachineFlowTest, TheFirstOffersComeFromTheDeckOnceTheSaveRecordArrives) {
  auto backend = std::make_shared<FakeSaveBackend>();
  // The backend keeps the load pending, so the run starts while the record is still unknown.
  backend->holdLoads = true;
  SaveManager* save = nullptr;
  // Built dormant so that the manager already has this backend when it wakes.
  world.BuildDormant([&] {
    save = &SceneObject::Create("Save")->AddComponent<SaveManager>();
    save->backend = backend;
  });
  SlotMachineFlow& run = StartRun();
  ASSERT_FALSE(save->IsLoaded());
  EXPECT_FALSE(run.IsWaitingSpinChoice());
  EXPECT_TRUE(run.CurrentSpinOffers().empty());

  SaveData record;
  // A deck of one unit repeated makes the source visible: a draw from the whole catalogue could
  // bring other units.
  record.battleDeck.assign(8, "champion");
  save->SetLoadedRecord(record);
  Step();
  Step();
  ASSERT_EQ(run.CurrentSpinOffers().size(), 3u);
  for (const SpinOffer& offer : run.CurrentSpinOffers()) EXPECT_EQ(offer->unitId, "champion");
}

TEST_F(SlotMachineFlowTest, StartHpAndPointsComeFromTheStageWithinTheirFloors) {
  // The stage's zero falls back to 20, while the negative points on the next line are raised to 0.
  waves->startHP = 0;  // unset: the spawner's fallback
  waves->startPoints = -3;
  SlotMachineFlow& run = StartRun();
  EXPECT_EQ(run.HP(), 20);
  EXPECT_EQ(run.Points(), 0);
  // The controller holds the same shared profile, so this change reaches it during the run.
  waves->startHP = 35;
  EXPECT_EQ(run.GetPlayerMaxHp(), 35) << "read anew at every ask";
}

// The spins cost 2, 3 and then 4: 10 points become 8, then 5. The refused third spin must leave
// points, price and offers alone, so the price does not rise for it.
TEST_F(SlotMachineFlowTest, SpinsCostMoreEachTimeAndARefusedSpinKeepsTheOffers) {
  SlotMachineFlow& run = StartRun();
  const SpinOffer first = run.CurrentSpinOffers()[0];
  run.OnClickSpin();
  EXPECT_EQ(run.Points(), 8);
  EXPECT_NE(run.CurrentSpinOffers()[0], first) << "a paid spin replaces the set";
  run.OnClickSpin();
  EXPECT_EQ(run.Points(), 5);
  EXPECT_EQ(run.GetCurrentSpinCost(), 4);

  run.points = 3;
  const SpinOffer kept = run.CurrentSpinOffers()[0];
  run.OnClickSpin();
  EXPECT_EQ(run.Points(), 3);
  EXPECT_EQ(run.GetCurrentSpinCost(), 4);
  EXPECT_TRUE(run.IsWaitingSpinChoice());
  EXPECT_EQ(run.CurrentSpinOffers()[0], kept) << "a spin the points do not cover changes nothing";

  // The last paid spin cost 3, so 3 + 3 gives 6; the current price of 4 plays no part in the
  // refund.
  run.CancelSpinChoice(true);
  EXPECT_EQ(run.Points(), 6) << "the refund is the price of the spin just paid";
  EXPECT_FALSE(run.IsWaitingSpinChoice());
}

TEST_F(SlotMachineFlowTest, PlacingAnOfferChargesItsPriceAndAUsedSetIsReplacedFree) {
  SlotMachineFlow& run = StartRun();
  const int occupied = OccupiedCells();
  int cell = 0;
  // Moves on from the last cell found, which works because cells fill up and are not freed here.
  // It has no upper bound, so a free cell must remain; the 12-cell board holds only the starter
  // and three units.
  const auto freeCell = [&] {
    while (board->slots[static_cast<size_t>(cell)]->IsOccupied()) ++cell;
    return board->slots[static_cast<size_t>(cell)].get();
  };
  for (int placed = 0; placed < 3; ++placed) {
    ASSERT_TRUE(run.TryPlaceSpinOfferToSlot(placed, freeCell()));
    // The third placement uses up the set and it is replaced, so the old offer can no longer be
    // looked up by its index.
    if (placed == 2) break;
    EXPECT_TRUE(run.CurrentSpinOffers()[static_cast<size_t>(placed)]->purchased);
    EXPECT_FALSE(run.TryPlaceSpinOfferToSlot(placed, freeCell())) << "a used card stays used";
  }
  // Three offers at 3 each leave 1 of the 10 points. The new set must come without lowering that.
  EXPECT_EQ(run.Points(), 1);
  EXPECT_EQ(OccupiedCells(), occupied + 3);
  Step();
  ASSERT_EQ(run.CurrentSpinOffers().size(), 3u);
  for (const SpinOffer& offer : run.CurrentSpinOffers()) EXPECT_FALSE(offer->purchased);
  EXPECT_EQ(run.Points(), 1);

  run.points = 0;
  BuildSlotUI* target = freeCell();
  EXPECT_FALSE(run.TryPlaceSpinOfferToSlot(0, target)) << "the points do not cover the price";
  EXPECT_FALSE(target->IsOccupied());
}

TEST_F(SlotMachineFlowTest, TheGateWaitsForEnemiesAndEveryUnitButNotForHealers) {
  SlotMachineFlow& run = StartRun();
  // A healer on a cell never reports its arrival; it counts as placed, not as awaited.
  SceneObject* healer = SceneObject::Create("Healer", board->spawnedUnitsParent.get());
  healer->AddComponent<HealerUnit>().unitId = "shaman";
  int free = 0;
  while (board->slots[static_cast<size_t>(free)]->IsOccupied()) ++free;
  // Put on the cell directly, without a purchase, so the board counts two units: the starter and
  // the healer.
  board->slots[static_cast<size_t>(free)]->SetOccupied(healer);

  StartWave();
  EXPECT_EQ(run.Phase(), GamePhase::Combat);
  EXPECT_EQ(run.Wave(), 1);
  EXPECT_EQ(run.WaveTotal(), 3);
  EXPECT_EQ(run.PlacedCount(), 2);
  // Of the two placed units only the starter is awaited. Counting the healer would keep the gate
  // shut for good, since its report never comes.
  EXPECT_EQ(run.gate().unitsNeed(), 1);
  EXPECT_FALSE(run.CombatEngaged());
  // One side alone is not enough: the gate opens when the enemies are ready and the awaited unit
  // has arrived.
  run.NotifyEnemiesReady();
  EXPECT_FALSE(run.CombatEngaged());
  run.NotifyOneUnitArrived();
  EXPECT_TRUE(run.CombatEngaged());
  EXPECT_TRUE(run.combatEngaged) << "battle reads the gate through the seam";
}

TEST_F(SlotMachineFlowTest, KillsAddPointsAndTheLastOneClearsTheWaveOnce) {
  SlotMachineFlow& run = StartRun();
  StartWave();
  const int before = run.Points();
  KillWave();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(run.TotalKilled(), 3);
  // 3 kills at 2 points are 6, and the clear adds 10, together 16.
  EXPECT_EQ(run.Points(), before + 3 * 2 + 10) << "kill points, then the clear points";
  // The kills have already cleared the wave, so this second report must not pay the clear points
  // again.
  run.OnWaveCleared();  // the spawner's late report
  EXPECT_EQ(run.Points(), before + 16);
  run.OnEnemyKilled();
  EXPECT_EQ(run.TotalKilled(), 3) << "kills outside combat are ignored";
}

TEST_F(SlotMachineFlowTest, APointGainIsMultipliedByTheArmysSkillAndRoundedHalfToEven) {
  // Set before StartRun, which builds the reward system only when it finds this on.
  withKillRewards = true;
  SlotMachineFlow& run = StartRun();
  struct Case {
    float mult;
    int amount;
    int gain;
  };
  // 12.5 goes to the even 12 and 13.5 to the even 14. A multiplier below 1 does not shrink a gain,
  // and an amount of zero or less gives nothing.
  const Case cases[] = {{1.25f, 10, 12}, {1.35f, 10, 14}, {0.5f, 10, 10}, {2, 0, 0}, {2, -4, 0}};
  for (const Case& c : cases) {
    // The units that win the skill outlive this loop and the test's locals, so the definition must
    // not be a local.
    UnitSkillDef& skill = LastingSkill();
    skill.effectType = SkillEffectType::PointGainMultiplier;
    skill.pointGainMultiplier = {c.mult, 0};
    // A fresh run for each case, so the multiplier won in the one before does not stack onto this
    // one.
    run.StartRun();
    rewards->globalSkillRewardPool = {&skill};
    // With a single kind in the pool the choice is certain to contain the skill, whatever the
    // random draw.
    rewards->weightedRewards = {{KillRewardType::UnlockUnitSkill, 50}};
    OpenBossChoice();
    const int index = ChoiceOf(KillRewardType::UnlockUnitSkill);
    ASSERT_GE(index, 0);
    rewards->OnPickReward(index);
    // Clears the kill and clear points of the wave just fought, so the total below is the gain
    // alone.
    run.points = 0;
    run.AddPoints(c.amount);
    EXPECT_EQ(run.Points(), c.gain) << c.mult << " x " << c.amount;
  }
  run.points = 4;
  // Spending nothing succeeds, a price above the points fails and takes nothing, and a price equal
  // to the points empties them.
  EXPECT_TRUE(run.TrySpend(0));
  EXPECT_FALSE(run.TrySpend(5));
  EXPECT_EQ(run.Points(), 4);
  EXPECT_TRUE(run.TrySpend(4));
  EXPECT_EQ(run.Points(), 0);
}

TEST_F(SlotMachineFlowTest, TheFirstFallOpensTheReviveOfferAndTheSecondEndsTheRun) {
  SlotMachineFlow& run = StartRun();
  StartWave();
  run.hp = 3;
  // 3 - 5 would be -2; the HP stops at 0.
  run.TakeDamage(5);
  EXPECT_EQ(run.HP(), 0);
  EXPECT_EQ(run.Phase(), GamePhase::RevivePending);
  EXPECT_FALSE(run.CombatEngaged());
  run.TakeDamage(5);
  EXPECT_EQ(run.Phase(), GamePhase::RevivePending) << "damage under the offer changes nothing";

  // Marks the revive as spent and puts the run back into combat by hand, so the next fall is the
  // second one.
  run.reviveUsedThisRun = true;
  run.phase = GamePhase::Combat;
  run.hp = 3;
  // A hit of zero costs nothing and does not end the run.
  run.TakeDamage(0);
  EXPECT_EQ(run.HP(), 3);
  run.TakeDamage(5);
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_EQ(run.lastResult, ResultState::Failed);
  EXPECT_EQ(OccupiedCells(), 0) << "the field is cleared";
  run.TakeDamage(5);
  EXPECT_EQ(run.HP(), 0);
}

TEST_F(SlotMachineFlowTest, APreventedTutorialDefeatGoesTwoWavesBack) {
  SlotMachineFlow& run = StartRun();
  run.SetTutorialPreventDefeat(true);
  // Starting a wave raises the number by one, so this leads to a fight in wave 5.
  run.wave = 4;
  StartWave();
  ASSERT_EQ(run.Wave(), 5);
  run.TakeDamage(100);
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  // Two back from 5 is 3, so the next start fights wave 4. The HP is full again, although the hit
  // was far above it.
  EXPECT_EQ(run.Wave(), 3);
  EXPECT_EQ(run.HP(), 20);
}

TEST_F(SlotMachineFlowTest, TheRunEndsAtTheClearTargetOrPastTheLastWave) {
  // Under the fixture's own 0 a clear leads back to the shop; with 2 the first clear still does,
  // and the second ends the run as cleared.
  profile->gameOver.gameOverOnClearWave = 2;
  SlotMachineFlow& run = StartRun();
  StartWave();
  KillWave();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  StartWave();
  KillWave();
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_EQ(run.lastResult, ResultState::Cleared);
}

TEST_F(SlotMachineFlowTest, AStageChangeBelowTheNextWaveFailsTheStart) {
  SlotMachineFlow& run = StartRun();
  StartWave();
  KillWave();
  // Works on copies, so the profile and stage the run started with keep their 20 waves and only
  // SetStageDefinition brings the change in.
  auto shorter = std::make_shared<WaveStageProfile>(*waves);
  shorter->maxWave = 1;
  auto next = std::make_shared<StageDefinition>(*stage);
  next->waveStage = {"short", shorter};
  run.SetStageDefinition(next);
  // Wave 1 is behind, so this raises the wave to 2, past the new last wave of 1, and the start
  // turns into a defeat.
  run.StartNextWave();
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_EQ(run.lastResult, ResultState::Failed);
  EXPECT_EQ(run.Wave(), 2) << "the raised wave stays";
}

TEST_F(SlotMachineFlowTest, ABossWaveClearedByItsKillsEarnsOneHero) {
  waves->bossPrefab = "boss";
  // Makes the first wave the boss wave; the id set above is the one the fixture's spawner resolves
  // to a template.
  waves->bossWave = 1;
  SlotMachineFlow& run = StartRun();
  StartWave();
  const int before = OccupiedCells();
  // No boss kill is reported separately: clearing a wave that had a boss is enough to earn the
  // hero.
  for (int i = 0; i < run.WaveTotal(); ++i) run.OnEnemyKilled();
  Step();
  Step();
  Step();
  ASSERT_EQ(run.Phase(), GamePhase::Shop);
  // The wave number identifies the reward, so a second report for wave 1 must queue nothing more.
  run.QueueBossKillHeroReward(1);  // a late report of the same wave
  EXPECT_EQ(run.pendingBossHeroRewardCount(), 0);
  EXPECT_EQ(OccupiedCells(), before + 1);
  int heroes = 0;
  for (const Ref<BuildSlotUI>& cell : board->slots)
    if (SceneObject* unit = cell->OccupiedUnit(); unit && unit->GetComponent<Unit>()->unitId == "champion")
      ++heroes;
  EXPECT_EQ(heroes, 1);
}

TEST_F(SlotMachineFlowTest, BossHeroesWaitForAFreeCell) {
  SlotMachineFlow& run = StartRun();
  BuildSlotUI* spare = nullptr;
  for (const Ref<BuildSlotUI>& cell : board->slots)
    if (!cell->IsOccupied()) {
      // Blocks the remaining free cells, so the hero has nowhere to go; the last one blocked is
      // remembered for later.
      cell->SetBlocked(true);
      spare = cell.get();
    }
  StartWave();
  // Set by hand after the start, because the stage has no boss wave of its own.
  run.currentWaveHadBoss = true;
  KillWave();
  EXPECT_EQ(run.pendingBossHeroRewardCount(), 1) << "no free cell: it stays for the next shop";
  spare->SetBlocked(false);
  // The second wave has no boss, so the hero handed out at its end is the one left waiting.
  StartWave();
  KillWave();
  EXPECT_EQ(run.pendingBossHeroRewardCount(), 0);
}

TEST_F(SlotMachineFlowTest, APauseExitDuringTheSlideKeepsTheWaveFromStarting) {
  SlotMachineFlow& run = StartRun();
  run.StartNextWave();
  // Ends the run while the slide is still under way, before the phase has turned to combat.
  run.EnterGameOver(ResultState::Failed);
  // As many frames as StartWave allows for the slide, so a start that was not called off would
  // show by now.
  for (int i = 0; i < 15; ++i) Step();
  EXPECT_EQ(run.Phase(), GamePhase::GameOver);
  EXPECT_TRUE(run.CombatEngaged()) << "the gate was never closed behind the result";
}

// The side decorations leave sideways on real time, so a paused start still clears the view, and
// return with the shop; a restart in place puts them straight back.
TEST_F(SlotMachineFlowTest, TheSideBackdropsSlideOutForAFightAndBackForTheShop) {
  RectTransform* left = nullptr;
  RectTransform* right = nullptr;
  // The rects are wired before the controller wakes, at the places they are expected to return to.
  configureFlow = [&](SlotMachineFlow& run) {
    left = &SceneObject::Create("LeftBack")->AddComponent<RectTransform>();
    right = &SceneObject::Create("RightBack")->AddComponent<RectTransform>();
    left->SetAnchoredPosition({50, -400});
    right->SetAnchoredPosition({1030, -400});
    run.worldUI.leftBackRect = Ref<RectTransform>(left);
    run.worldUI.rightBackRect = Ref<RectTransform>(right);
    run.worldUI.sideBackSlideX = 120;
  };
  SlotMachineFlow& run = StartRun();
  run.StartNextWave();
  // Stops game time right after the start; the backdrops have to keep moving all the same.
  world.SetTimeScale(0);
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_LT(left->anchoredPosition().x, 50) << "under way, eased, before its end";
  EXPECT_GT(left->anchoredPosition().x, -70);
  for (int i = 0; i < 6; ++i) Step();
  // 50 - 120 is -70 on the left and 1030 + 120 is 1150 on the right; the height does not change.
  EXPECT_EQ(left->anchoredPosition(), Vec2(-70, -400));
  EXPECT_EQ(right->anchoredPosition(), Vec2(1150, -400));

  world.SetTimeScale(1);
  // Game time runs again until the fight has begun, since KillWave's kills count only in combat.
  for (int i = 0; i < 15; ++i) Step();
  KillWave();
  ASSERT_EQ(run.Phase(), GamePhase::Shop);
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(left->anchoredPosition(), Vec2(50, -400));
  EXPECT_EQ(right->anchoredPosition(), Vec2(1030, -400));

  run.StartNextWave();
  // Four frames leave the slide unfinished, so the reset meets it halfway.
  for (int i = 0; i < 4; ++i) Step();
  run.ResetGameForReuse();
  // Checked before the next frame: the reset places the backdrop directly instead of sliding it
  // back.
  EXPECT_EQ(left->anchoredPosition(), Vec2(50, -400));
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(right->anchoredPosition(), Vec2(1030, -400)) << "the stopped slide moves nothing after";
}

TEST_F(SlotMachineFlowTest, ARestartInPlaceStartsCleanWithOneStarter) {
  SlotMachineFlow& run = StartRun();
  SceneObject* panel = SceneObject::Create("RevivePanel");
  run.worldUI.revivePanelRoot = Ref<SceneObject>(panel);
  // Fills cells 8 to 10 for 9 of the 10 points, so the restart has bought units to clear besides
  // the starter.
  for (int i = 0; i < 3; ++i) run.TryPlaceSpinOfferToSlot(i, board->slots[static_cast<size_t>(i) + 8].get());
  StartWave();
  run.TakeDamage(100);
  ASSERT_EQ(run.Phase(), GamePhase::RevivePending);
  ASSERT_TRUE(panel->activeSelf());
  // A leftover popup from the fight, which the restart has to remove along with the units.
  SceneObject* number = SceneObject::Create("DamagePopup");
  number->AddComponent<DamagePopup>();

  run.ResetGameForReuse();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_EQ(run.Wave(), 0);
  EXPECT_EQ(run.HP(), 20);
  EXPECT_FALSE(panel->activeSelf()) << "no revive panel over the new run";
  EXPECT_EQ(OccupiedCells(), 1) << "the old units' cells are free at once, so the starter comes";
  // Two more frames show that clearing away the old run does not later take the new starter with
  // it.
  Step();
  Step();
  EXPECT_EQ(OccupiedCells(), 1);
  EXPECT_EQ(run.CurrentSpinOffers().size(), 3u);
  EXPECT_EQ(World::Current().FindObjectOfType<DamagePopup>(true), nullptr) << "no number left over the shop";
}

TEST_F(SlotMachineFlowTest, RandomObstaclesAvoidUnitsAndComeBackEachRun) {
  stage->randomObstacleSlotCount = 3;
  SlotMachineFlow& run = StartRun();
  int blocked = 0;
  for (const Ref<BuildSlotUI>& cell : board->slots) blocked += cell->isBlocked;
  EXPECT_EQ(blocked, 3);

  // The obstacles of the first run are lifted, so that the loop below can fill the first ten
  // cells.
  for (const Ref<BuildSlotUI>& cell : board->slots) cell->SetBlocked(false);
  for (int i = 0; i < 10; ++i)
    if (!board->slots[static_cast<size_t>(i)]->IsOccupied())
      board->TryPlaceDirectToSlot(i, "shield", TemplateLibrary::Find("units/shield"), 1, nullptr);
  run.ApplyRandomObstacleSlotsAtRunStart();
  blocked = 0;
  for (const Ref<BuildSlotUI>& cell : board->slots) blocked += cell->isBlocked;
  EXPECT_EQ(blocked, 2) << "three asked, two free cells";

  stage->randomObstacleSlotCount = 0;
  // Asking for none still has to clear the obstacles of the round before.
  run.ApplyRandomObstacleSlotsAtRunStart();
  for (const Ref<BuildSlotUI>& cell : board->slots) EXPECT_FALSE(cell->isBlocked);
}

TEST_F(SlotMachineFlowTest, BoardNoticesAreWorkedOffOncePerFrame) {
  SlotMachineFlow& run = StartRun();
  int settled = 0;
  run.boardSettled.Connect(run, [&] { ++settled; });
  // Ten notices before one frame must end in a single settling.
  for (int i = 0; i < 10; ++i) run.NotifyBoardChanged();
  Step();
  EXPECT_EQ(settled, 1);
  StartWave();
  // Reset here because starting the wave may settle the board as well.
  settled = 0;
  run.OnUnitPlaced();
  Step();
  EXPECT_EQ(settled, 0) << "a placement report in combat is ignored";
  // Unlike a placement report, a change of the board counts in combat too.
  run.NotifyBoardChanged();
  Step();
  EXPECT_EQ(settled, 1);
}

TEST_F(SlotMachineFlowTest, TheShopEntryTakesTheBoughtBuffOffInactiveUnitsToo) {
  SlotMachineFlow& run = StartRun();
  UnitStats* stats = nullptr;
  for (const Ref<BuildSlotUI>& cell : board->slots)
    if (SceneObject* unit = cell->OccupiedUnit()) stats = unit->GetComponent<UnitStats>();
  ASSERT_NE(stats, nullptr);
  // Written directly instead of bought; the start of the wave passes it on to the units' stats.
  run.nextWaveBuff.atkPct = 0.5f;
  StartWave();
  EXPECT_FLOAT_EQ(stats->nextWaveAtkPct, 0.5f);
  // Switched off only after the buff has arrived. A clean-up that looked at active units alone
  // would leave 0.5 on this one for the next wave.
  stats->object().SetActive(false);
  KillWave();
  EXPECT_FLOAT_EQ(stats->nextWaveAtkPct, 0);
}

}  // namespace
}  // namespace keg::test
