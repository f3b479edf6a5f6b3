/*
 * Covers the choice of three rewards, from the pure drawing rules up to the panel and the progress
 * bar. Kills or a boss kill lead the reward system to draw offers; it then stops time and blocks
 * board presses, and a pressed option button grants the reward through the run and lets the game
 * go on. The first tests call the draw functions directly. The others need StartRun first, with
 * changes to the stage profile made before it and changes to the reward system after it.
 */
#include <algorithm>
#include <set>

#include "battle/feedback/damage_popup.h"
#include "board/drag/unit_drag.h"
#include "engine/core/random.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "run/kill_reward/kill_reward_draw.h"
#include "run/kill_reward/kill_reward_progress_bar_ui.h"
#include "run/run_fixture.h"

namespace keg::test {
namespace {

using Type = KillRewardType;

TEST(KillRewardDrawTest, GoalsGrowByTwoUpToTheCap) {
  const KillRewardGoalRule rule;
  KillRewardGoal goal = StartKillRewardGoal(rule);
  // The steps between goals run 10, 12, 14 and so on up to 30, then stay there: 200, 230, 260.
  std::vector<int> goals{goal.nextAt};
  for (int i = 0; i < 12; ++i) {
    goal = AdvanceKillRewardGoal(rule, goal);
    goals.push_back(goal.nextAt);
  }
  EXPECT_EQ(goals, (std::vector<int>{10, 20, 32, 46, 62, 80, 100, 122, 146, 172, 200, 230, 260}));
}

TEST(KillRewardDrawTest, ASmallPoolIsFilledWithPointsAndGold) {
  struct Case {
    std::vector<WeightedReward> table;
    std::vector<Type> pool;
  };
  // The pool needs at least two entries. Entries of weight 0 and kinds the filter rejects, here
  // the summon, are dropped first; then points and gold fill up, points first unless already in.
  // The last case shows that entries are counted, not kinds: two points entries are enough.
  const Case cases[] = {
      {{{Type::GivePoints, 3}}, {Type::GivePoints, Type::GiveGold}},
      {{{Type::RareBoostUp, 1}}, {Type::RareBoostUp, Type::GivePoints}},
      {{{Type::RareBoostUp, 0}}, {Type::GivePoints, Type::GiveGold}},
      {{{Type::SummonRandomRareUnit, 1}, {Type::GiveGold, 1}}, {Type::GiveGold, Type::GivePoints}},
      {{{Type::GivePoints, 1}, {Type::GivePoints, 1}}, {Type::GivePoints, Type::GivePoints}},
  };
  for (const Case& c : cases) {
    const auto pool =
        AvailableRewardPool(c.table, [](Type type) { return type != Type::SummonRandomRareUnit; });
    std::vector<Type> types;
    for (const WeightedReward& entry : pool) types.push_back(entry.type);
    EXPECT_EQ(types, c.pool);
  }
}

TEST(KillRewardDrawTest, PreferringUniqueKindsGivesThreeDifferentOnesWhenThereAreThree) {
  Random rng(3);
  for (int draw = 0; draw < 200; ++draw) {
    const auto offers = DrawThreeRewards(DefaultKillRewardTable(), true, rng);
    EXPECT_EQ(std::set<Type>(offers.begin(), offers.end()).size(), 3u);
  }
  // Three entries of two kinds: the budget runs out on the third, which must repeat a kind.
  const std::vector<WeightedReward> twoKinds = {
      {Type::GivePoints, 1}, {Type::GiveGold, 1}, {Type::GivePoints, 1}};
  // A preference for unique kinds must not loop forever when only two exist, so the draw gives up
  // after a limited number of tries.
  const auto offers = DrawThreeRewards(twoKinds, true, rng);
  EXPECT_EQ(std::set<Type>(offers.begin(), offers.end()).size(), 2u);
}

// The title repeats the id, so a test can recognise the skill on a card. Three levels let it be
// offered again after a win; tests that want a one-time skill turn useSkillLevel off.
UnitSkillDef& RewardSkill(std::string id, SkillEffectType effect = SkillEffectType::BonusDamageOnHit) {
  UnitSkillDef& skill = LastingSkill();
  skill.skillId = id;
  skill.skillTitle = id;
  skill.effectType = effect;
  skill.useSkillLevel = true;
  skill.maxSkillLevel = 3;
  return skill;
}

class KillRewardTest : public RunTest {
 protected:
  // Set before StartRun, which is when the run is built.
  KillRewardTest() { withKillRewards = true; }

  Label& AddLabel(std::string name) {
    Label* label = nullptr;
    world.BuildDormant([&] {
      SceneObject* object = SceneObject::Create(std::move(name));
      object->AddComponent<RectTransform>();
      label = &object->AddComponent<Label>();
    });
    return *label;
  }

  // Presses the card's real button, so the pick travels through the panel to the reward system. A
  // missing kind gives index -1 and fails here, but the calling test carries on after that.
  void PickFirst(Type type) {
    const int index = ChoiceOf(type);
    ASSERT_GE(index, 0) << "no offer of the kind";
    panel->optionButtons[static_cast<size_t>(index)]->Press();
  }
};

TEST_F(KillRewardTest, ABossKillOpensOneChoiceInTheNextShopAndThePickRestoresTheSpeed) {
  StartRun();
  StartWave();
  // 25 kills would pass the goals at 10 and 20 if ordinary kills opened choices.
  for (int i = 0; i < 25; ++i) rewards->OnKill();
  EXPECT_FALSE(rewards->IsSelecting()) << "ordinary kills only count";
  // An unusual speed shows that the pick restores the earlier value and does not simply set 1.
  World::Current().SetTimeScale(2);
  flow->currentWaveHadBoss = true;
  flow->NotifyBossKilled();
  // The same boss is reported twice and must still queue a single choice.
  flow->NotifyBossKilled();
  EXPECT_FALSE(rewards->IsSelecting()) << "the choice waits for the shop";
  SceneObject::Create("DamagePopup")->AddComponent<DamagePopup>();
  KillWave();
  ASSERT_EQ(flow->Phase(), GamePhase::Shop);
  EXPECT_TRUE(rewards->IsSelecting());
  // The popup is looked for after a step, although time is stopped by then: it has to be removed,
  // as it could not run out on game time.
  Step();
  EXPECT_TRUE(World::Current().FindObjectsOfType<DamagePopup>(true).empty())
      << "no number stands frozen over the stopped game";
  EXPECT_TRUE(panel->shown());
  EXPECT_EQ(World::Current().clock().timeScale, 0);
  EXPECT_TRUE(flow->IsKillRewardPaused());
  EXPECT_TRUE(UnitDrag::BlockWorldClick);
  const auto& choices = rewards->CurrentChoices();
  EXPECT_EQ(std::set<Type>(choices.begin(), choices.end()).size(), 3u);

  panel->optionButtons[0]->Press();
  EXPECT_FALSE(rewards->IsSelecting());
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(World::Current().clock().timeScale, 2);
  EXPECT_FALSE(flow->IsKillRewardPaused());
  EXPECT_FALSE(UnitDrag::BlockWorldClick);
  // Entering the shop again would open a second choice if the double report had queued one.
  flow->EnterShopPhase(false);
  EXPECT_FALSE(rewards->IsSelecting()) << "one boss, one choice";
}

TEST_F(KillRewardTest, WithoutTheBossRuleEveryGoalOfKillsOpensAChoice) {
  StartRun();
  rewards->bossKillOnly = false;
  // Counting starts afresh under the new rule.
  rewards->ResetRun();
  std::vector<int> opened;
  for (int kill = 1; kill <= 40; ++kill) {
    rewards->OnKill();
    if (!rewards->IsSelecting()) continue;
    opened.push_back(kill);
    // The open choice has to be answered before the count goes on. Forty kills stop short of the
    // next goal, 46.
    panel->optionButtons[0]->Press();
  }
  EXPECT_EQ(opened, (std::vector<int>{10, 20, 32}));
}

TEST_F(KillRewardTest, WhatIsOfferedDependsOnTheBoardAndTheSkillsLeft) {
  UnitSkillDef& skill = RewardSkill("reward_only");
  // Without levels, a single win completes the skill, which the second choice below relies on.
  skill.useSkillLevel = false;
  StartRun();
  rewards->globalSkillRewardPool = {&skill};
  rewards->weightedRewards = {{Type::SummonRandomRareUnit, 1},
                              {Type::UnlockUnitSkill, 1},
                              {Type::RareBoostUp, 1},
                              {Type::GiveGold, 1}};

  StartWave();
  // The board really holds fewer units; writing 12 between the wave's start and its end makes the
  // reward system see it as full. This is why the steps are spelled out here, while the second
  // choice uses OpenBossChoice.
  flow->placedCount = 12;  // as counted at the wave's start
  flow->currentWaveHadBoss = true;
  flow->NotifyBossKilled();
  KillWave();
  ASSERT_TRUE(rewards->IsSelecting());
  EXPECT_EQ(ChoiceOf(Type::SummonRandomRareUnit), -1) << "a full board at the wave's start gets no summon";
  PickFirst(Type::UnlockUnitSkill);
  EXPECT_EQ(rewards->GetGlobalSkillLevel(&skill), 1);

  OpenBossChoice();
  ASSERT_TRUE(rewards->IsSelecting());
  EXPECT_EQ(ChoiceOf(Type::UnlockUnitSkill), -1) << "a skill without levels is complete once won";
}

TEST_F(KillRewardTest, AStageThatNamesItsRewardsAndSkillsOffersOnlyThose) {
  UnitSkillDef& other = RewardSkill("reward_other");
  UnitSkillDef& named = RewardSkill("reward_named");
  // The unknown name is skipped. Exactly three kinds are left, so with unique offers every choice
  // must show all of them.
  profile->killRewards.rewards = {
      {"SummonRandomRareUnit", 1}, {"UnlockUnitSkill", 1}, {"NoSuchReward", 1}, {"RareBoostUp", 1}};
  profile->killRewards.skillIds = {"reward_named"};
  StartRun();
  // Both skills are in the pool, so the stage's list of ids is what keeps the other one out.
  rewards->globalSkillRewardPool = {&other, &named};
  for (int choice = 0; choice < 10; ++choice) {
    OpenBossChoice();
    ASSERT_TRUE(rewards->IsSelecting());
    const auto& choices = rewards->CurrentChoices();
    EXPECT_EQ(std::set<Type>(choices.begin(), choices.end()),
              (std::set<Type>{Type::SummonRandomRareUnit, Type::UnlockUnitSkill, Type::RareBoostUp}));
    EXPECT_EQ(rewards->ChoiceSkill(ChoiceOf(Type::UnlockUnitSkill)), &named);
    // Taking the boost each time leaves the skill unlearned. Picking it would bring it to its top
    // level of 3 after three choices, and the offer would vanish before the tenth.
    PickFirst(Type::RareBoostUp);
  }
}

TEST_F(KillRewardTest, TwoSkillOffersAndOneSkillLeaveTheSecondCardGeneric) {
  UnitSkillDef& skill = RewardSkill("reward_sharp");
  StartRun();
  rewards->globalSkillRewardPool = {&skill};
  // Two equal entries with uniqueness off make repeated skill offers likely, while only one skill
  // is there to fill them.
  rewards->weightedRewards = {{Type::UnlockUnitSkill, 1}, {Type::UnlockUnitSkill, 1}};
  rewards->preferUniqueRewards = false;
  OpenBossChoice();
  ASSERT_TRUE(rewards->IsSelecting());
  int named = -1, generic = -1;
  for (int i = 0; i < 3; ++i) {
    if (rewards->CurrentChoices()[static_cast<size_t>(i)] != Type::UnlockUnitSkill) continue;
    (rewards->ChoiceSkill(i) ? named : generic) = i;
  }
  ASSERT_GE(named, 0);
  ASSERT_GE(generic, 0) << "the seed draws the skill offer at least twice";
  EXPECT_EQ(rewards->BuildOption(named).title, "reward_sharp");
  EXPECT_EQ(rewards->BuildOption(named).levelText, "Lv.0 → Lv.1");
  EXPECT_EQ(rewards->BuildOption(generic).title, "유닛 고유 스킬 해금/강화");
  const int before = flow->Points();
  panel->optionButtons[static_cast<size_t>(generic)]->Press();
  // With no skill to grant, the generic card pays 10 to 25 points instead, and the real skill
  // stays at level 0.
  EXPECT_GE(flow->Points() - before, 10);
  EXPECT_LE(flow->Points() - before, 25);
  EXPECT_EQ(rewards->GetGlobalSkillLevel(&skill), 0);
}

TEST_F(KillRewardTest, ThePaidRewardsActThroughTheRun) {
  StartRun();
  rewards->weightedRewards = {{Type::RareBoostUp, 1}, {Type::GiveGold, 1}, {Type::SummonRandomRareUnit, 1}};

  OpenBossChoice();
  // Written while the choice is open, so the wave number is known when the reward is paid: 14
  // points at wave 7, two per wave.
  flow->wave = 7;
  const int points = flow->Points();
  const int boost = flow->GetRareBoostLevel();
  PickFirst(Type::RareBoostUp);
  EXPECT_EQ(flow->GetRareBoostLevel(), boost + 1);
  EXPECT_EQ(flow->Points(), points + 14) << "the boost also pays the wave points";

  OpenBossChoice();
  PickFirst(Type::GiveGold);
  EXPECT_GE(flow->Gold(), 50);
  EXPECT_LE(flow->Gold(), 150);

  OpenBossChoice();
  const int units = OccupiedCells();
  PickFirst(Type::SummonRandomRareUnit);
  EXPECT_EQ(OccupiedCells(), units + 1) << "the choice opens in the shop, where a summon can act";
}

TEST_F(KillRewardTest, AWonSkillReachesPlacedAndLaterUnitsAndMultipliesPoints) {
  UnitSkillDef& tab = RewardSkill("reward_tab", SkillEffectType::PointGainMultiplier);
  // A base factor and a gain per level: 1.25 at level 1, 1.35 at level 2.
  tab.pointGainMultiplier = {1.25f, 0.1f};
  StartRun();
  ASSERT_EQ(OccupiedCells(), 1);
  rewards->globalSkillRewardPool = {&tab};
  // Alone in the table it is joined by points at weight 1.
  rewards->weightedRewards = {{Type::UnlockUnitSkill, 50}};

  OpenBossChoice();
  PickFirst(Type::UnlockUnitSkill);
  EXPECT_EQ(rewards->GlobalUnlockedSkills(), (std::vector<const UnitSkillDef*>{&tab}));
  // Reads the level from the unit standing on a cell, since the reward system's own record would
  // not show whether the units received it.
  const auto skillOn = [&](int cell) {
    return UnitOn(Cell(*board, cell)).SkillTrigger()->GetSkillLevel(&tab);
  };
  // The run's one starting unit may stand on any of the twelve cells, so it is searched for.
  int starter = -1;
  for (int i = 0; i < 12; ++i)
    if (Cell(*board, i).IsOccupied() && starter < 0) starter = i;
  EXPECT_EQ(skillOn(starter), 1);
  // Clears what the run has earned so far, so the next sum shows the multiplier alone.
  flow->points = 0;
  flow->AddPoints(10);
  EXPECT_EQ(flow->Points(), 12) << "12.5 rounds half to even";

  OpenBossChoice();
  PickFirst(Type::UnlockUnitSkill);
  EXPECT_EQ(skillOn(starter), 2);
  flow->points = 0;
  flow->AddPoints(10);
  EXPECT_EQ(flow->Points(), 14) << "13.5 rounds half to even";

  // A unit that arrives after both wins must have the skill at level 2 from the start, like those
  // placed before.
  ASSERT_TRUE(flow->TrySummonRandomNormalUnit());
  for (int i = 0; i < 12; ++i)
    if (Cell(*board, i).IsOccupied()) EXPECT_EQ(skillOn(i), 2) << "cell " << i;
}

TEST_F(KillRewardTest, AResetDuringAChoiceClosesItAndGrantsNothing) {
  StartRun();
  OpenBossChoice();
  ASSERT_TRUE(rewards->IsSelecting());
  // Restarting has to undo everything the open choice holds: the selection, the panel, the stopped
  // time and the block on board presses.
  flow->StartRun();
  EXPECT_FALSE(rewards->IsSelecting());
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(World::Current().clock().timeScale, 1);
  EXPECT_FALSE(UnitDrag::BlockWorldClick);
  EXPECT_EQ(rewards->TotalKilledAllTime(), 0);
  const int points = flow->Points();
  // A late press can still arrive with a valid index, so the pick itself must check that a choice
  // is open.
  rewards->OnPickReward(0);
  EXPECT_EQ(flow->Points(), points) << "the closed choice pays nothing";

  // A boss killed, then the run left for the lobby before its shop: the start in place forgets
  // the choice it had queued.
  StartWave();
  flow->currentWaveHadBoss = true;
  flow->NotifyBossKilled();
  ASSERT_EQ(rewards->PendingBossRewardPanels(), 1);
  flow->ResetGameForReuse();
  Step();
  Step();
  EXPECT_EQ(rewards->PendingBossRewardPanels(), 0);
  EXPECT_FALSE(rewards->IsSelecting());
  EXPECT_FALSE(panel->shown());
}

TEST_F(KillRewardTest, CardsEnterOneAfterAnotherAndOnlyLandedOnesTakeAPress) {
  StartRun();
  std::vector<int> picks;
  panel->playCardEntrance = true;
  panel->cardStagger = 0.1f;
  panel->cardAnimDuration = 0.2f;
  RectTransform& first = panel->optionButtons[0]->object().AddComponent<RectTransform>();
  // A place other than the origin, so that a drift caused by the restart would show.
  first.SetAnchoredPosition({100, 50});
  panel->titleTexts[1] = Ref<Label>(&AddLabel("Title1"));
  const auto groupOf = [&](int i) {
    return panel->optionButtons[static_cast<size_t>(i)]->GetComponent<CanvasGroup>();
  };
  // Two options for three cards, which leaves the third without one.
  const std::vector<KillRewardPanelUI::RewardOption> two = {{"a", "", "", ""}, {"b", "", "", ""}};
  const auto show = [&] { panel->ShowRewards(two, [&](int i) { picks.push_back(i); }); };

  show();
  for (int i = 0; i < 6; ++i) Step();  // 0.1 s into the first card
  show();                              // restarted mid-entrance
  Step();
  // With the step before it, this makes about 0.35 s since the restart: past the first card's 0.2
  // s, but not yet the end of the second's entrance.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_TRUE(groupOf(0)->interactable) << "the first card has landed";
  EXPECT_FALSE(groupOf(1)->interactable) << "the second is still rising";
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_FALSE(panel->entering());
  EXPECT_EQ(first.anchoredPosition(), Vec2(100, 50)) << "a restart keeps the card's place";
  EXPECT_TRUE(groupOf(1)->interactable);
  EXPECT_FALSE(panel->optionButtons[2]->interactable()) << "a card without an option is shown disabled";
  EXPECT_EQ(panel->titleTexts[1]->text(), "b");
  panel->optionButtons[1]->Press();
  // Exactly one callback, with the index of the pressed card.
  EXPECT_EQ(picks, std::vector<int>{1});
}

TEST_F(KillRewardTest, TheProgressBarShowsKillsTowardTheGoalInShopAndCombat) {
  StartRun();
  KillRewardProgressBarUI* bar = nullptr;
  Label& text = AddLabel("Progress");
  world.BuildDormant([&] {
    SceneObject* holder = SceneObject::Create("KillBar");
    SceneObject* sliderObject = SceneObject::Create("Slider", holder);
    sliderObject->AddComponent<RectTransform>();
    // The slider is never assigned to the bar, which has to find it among its children.
    sliderObject->AddComponent<Slider>();
    bar = &holder->AddComponent<KillRewardProgressBarUI>();
    bar->progressText = Ref<Label>(&text);
  });
  StartWave();
  for (int i = 0; i < 3; ++i) rewards->OnKill();
  Step();
  EXPECT_EQ(text.text(), "3/10");
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.3f);
  bar->showAsRemaining = true;
  Step();
  // The remaining count is the goal minus the kills: 10 - 3 = 7.
  EXPECT_EQ(text.text(), "7");
  // 23 kills are well past the goal of 10. Under the boss rule no choice opens and the goal does
  // not advance, so the remainder must stop at 0 and not go negative.
  for (int i = 0; i < 20; ++i) rewards->OnKill();
  Step();
  EXPECT_EQ(text.text(), "0") << "boss-only rewards leave the bar full";
  flow->EnterGameOver(ResultState::Failed);
  Step();
  EXPECT_FALSE(text.object().activeSelf());
}

}  // namespace
}  // namespace keg::test
