/*
 * Works out max HP, damage and healing from a catalogue row of 1000 HP and 100 damage and from
 * what is stacked on it: fusion and upgrade levels, the level-three passive, auras, wave and
 * synergy buffs, and skill bonuses. Tests change one source and read the totals together with
 * current hp, because hp follows its own rule for each source: it may refill, keep its ratio,
 * shift by the same amount or stay put. The save and the catalogue have to be in place before
 * MakeStats, since the stats read them as they wake. Regeneration and grade upgrades are picked up
 * in a step of the world.
 */
#include "battle/units/unit_stats.h"

#include "battle/battle_fixture.h"
#include "battle/skills/unit_skill_trigger.h"

namespace keg::test {
namespace {

using UnitStatsTest = BattleTest;

// One row of the table below: cumulative chooses between the two fusion formulas, and the last two
// fields are the expected results.
struct FusionCase {
  const char* name;
  int upgradeLevel;
  bool cumulative;
  int fusionLevel;
  int maxHp;
  int damage;
};

TEST_F(UnitStatsTest, FusionAndUpgradeLevelsScaleTheBaseValues) {
  // A 1000/100 row; 181.5 and 423.5 show the half-to-even rounding.
  const FusionCase cases[] = {
      {"level 1", 1, true, 1, 1000, 100},
      {"merged once", 1, true, 2, 1500, 150},
      {"merged twice", 1, true, 3, 3500, 350},
      {"upgrade 3, merged once", 3, true, 2, 1815, 182},
      {"upgrade 3, merged twice", 3, true, 3, 4235, 424},
      {"stepwise once", 1, false, 2, 1900, 190},
      {"stepwise twice", 1, false, 3, 3610, 370},
  };
  for (const FusionCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnitStats& stats = MakeStats("viking");
    // With the cumulative formula the factors are 1.5 and 3.5 on the base. Stepwise, HP is
    // multiplied by 1.9 at each merge: 1000, 1900, 3610.
    stats.useCumulativeAddFusion = c.cumulative;
    stats.SetUpgradeLevelPreview(c.upgradeLevel);
    stats.SetLevel(c.fusionLevel, true);
    EXPECT_EQ(stats.MaxHP(), c.maxHp);
    EXPECT_EQ(stats.Damage(), c.damage);
    // Holds because SetLevel was told to refill; the old hp would otherwise be left over from
    // level 1.
    EXPECT_EQ(stats.hp, c.maxHp);
  }
}

TEST_F(UnitStatsTest, UpgradeLevelComesFromTheSaveAtWake) {
  MakeSave({OwnedUnitState("viking", 3, 0), OwnedUnitState("shaman", 3, 0)});
  UnitStats& viking = MakeStats("viking");
  EXPECT_EQ(viking.upgradeLevel, 3);
  // Two upgrade steps of 10 % compound: 1000 x 1.1 x 1.1 = 1210.
  EXPECT_EQ(viking.MaxHP(), 1210);
  EXPECT_EQ(viking.Damage(), 121);
  // Meta upgrades raise a healer's HP but never its attack.
  UnitStats& healer = MakeStats("shaman");
  EXPECT_EQ(healer.MaxHP(), 1210);
  EXPECT_EQ(healer.Damage(), 100);
  EXPECT_EQ(MakeStats("hero").upgradeLevel, 1);  // not owned
}

TEST_F(UnitStatsTest, LevelsStayWithinTheUnitsFusionRange) {
  UnitStats& legend = MakeStats("hero");
  legend.SetLevel(3, true);
  // A level out of range is pulled to the nearest end, not refused: this unit cannot merge at all,
  // and below 5 becomes 3 and 0 becomes 1.
  EXPECT_EQ(legend.level, 1);
  UnitStats& viking = MakeStats("viking");
  viking.SetLevel(5, true);
  EXPECT_EQ(viking.level, 3);
  viking.SetLevel(0, true);
  EXPECT_EQ(viking.level, 1);
}

TEST_F(UnitStatsTest, UnknownIdOrNoCatalogueGivesOnes) {
  UnitStats& stray = MakeStats("nobody");
  EXPECT_EQ(stray.MaxHP(), 1);
  EXPECT_EQ(stray.Damage(), 1);
  EXPECT_EQ(stray.HealAmount(0.3f), 0);
  // Without a row the fusion limit falls back to 3.
  EXPECT_EQ(stray.MaxFusionLevel(), 3);
}

TEST_F(UnitStatsTest, LevelThreePassiveScalesDamageTaken) {
  UnitStats& shield = MakeStats("shield", 3);
  ASSERT_TRUE(shield.lv3PassiveActive);
  int before = shield.hp;
  shield.TakeDamage(7);  // 3.5 rounds to 4
  EXPECT_EQ(before - shield.hp, 4);
  shield.TakeDamage(1);  // 0.5 rounds to 0, then at least 1
  EXPECT_EQ(before - shield.hp, 5);
  shield.SetLevel(2, false);
  // Dropping below level 3 switches the passive off again.
  EXPECT_FALSE(shield.lv3PassiveActive);
}

TEST_F(UnitStatsTest, PassiveMultiplierIsClampedToItsRange) {
  auto catalogue = std::make_shared<UnitDatabase>();
  for (float authored : {20.0f, 0.0f}) {
    UnitDef row = Row(authored > 1 ? "fragile" : "stone");
    row.lv3PassiveEnabled = true;
    row.lv3DamageTakenMult = authored;
    catalogue->units.push_back(row);
  }
  database = catalogue;
  // An authored 20 is cut to 10 and an authored 0 is raised to 0.05, so a row cannot switch damage
  // off through this multiplier.
  EXPECT_EQ(MakeStats("fragile", 3).lv3DamageTakenMult, 10);
  EXPECT_EQ(MakeStats("stone", 3).lv3DamageTakenMult, 0.05f);
}

TEST_F(UnitStatsTest, LethalHitEmitsTheOverkillThenZeroThenDies) {
  UnitStats& stats = MakeStats("viking");
  stats.SetHpFull();
  stats.TakeDamage(stats.hp - 10);
  std::vector<int> seen;
  int deaths = 0;
  stats.OnHpChanged.Connect([&](int hp, int, int) { seen.push_back(hp); });
  stats.OnDied.Connect([&] { ++deaths; });
  stats.TakeDamage(50);
  // With 10 HP left, a hit of 50 first sends -40 and then 0, so a listener must cope with a
  // negative value.
  EXPECT_EQ(seen, (std::vector<int>{-40, 0}));
  EXPECT_EQ(deaths, 1);
  stats.Heal(100);
  stats.TakeDamage(5);
  // Once dead, neither healing nor a further hit has an effect, and OnDied does not fire again.
  EXPECT_EQ(stats.hp, 0);
  EXPECT_EQ(deaths, 1);
}

TEST_F(UnitStatsTest, AuraHpAddMovesHpWithTheMaximum) {
  UnitStats& stats = MakeStats("viking");
  stats.TakeDamage(700);
  stats.SetExternalBuff(AuraWriter::TeamAura, 1, 1, 200, 0);
  // 1000 - 700 = 300, and the aura's 200 is added to hp as well as to the maximum. Removing it
  // takes the same 200 back, so switching an aura on and off heals nothing.
  EXPECT_EQ(stats.hp, 500);
  EXPECT_EQ(stats.MaxHP(), 1200);
  stats.SetExternalBuff(AuraWriter::TeamAura, 1, 1, 0, 0);
  EXPECT_EQ(stats.hp, 300);
  EXPECT_EQ(stats.MaxHP(), 1000);
  stats.TakeDamage(300);
  stats.SetExternalBuff(AuraWriter::TeamAura, 1, 1, 200, 0);
  // A unit at 0 stays there: an aura must not bring back the dead.
  EXPECT_EQ(stats.hp, 0);
}

TEST_F(UnitStatsTest, AuraWritersKeepTheirOwnValuesAndCombine) {
  UnitStats& stats = MakeStats("viking");
  stats.SetExternalBuff(AuraWriter::Totem, 1.2f, 1, 100, 0.5f);
  stats.SetExternalBuff(AuraWriter::TeamAura, 1.5f, 1, 200, 0);
  // Multipliers from different writers are multiplied (1.2 x 1.5), while the HP adds are summed
  // (100 + 200).
  EXPECT_FLOAT_EQ(stats.externalAtkMult, 1.8f);
  EXPECT_EQ(stats.externalMaxHpAdd, 300);
  EXPECT_FLOAT_EQ(stats.externalHealPerSec, 0.5f);
  EXPECT_EQ(stats.MaxHPWithoutAura(), 1000);
  // A team aura rebuild that clears its own set leaves the totem's in place.
  stats.SetExternalBuff(AuraWriter::TeamAura, 1, 1, 0, 0);
  EXPECT_FLOAT_EQ(stats.externalAtkMult, 1.2f);
  EXPECT_EQ(stats.MaxHP(), 1100);
  EXPECT_EQ(stats.Damage(), 120);
  // An unchanged add leaves a hurt unit's HP alone.
  stats.TakeDamage(1050);
  stats.SetExternalBuff(AuraWriter::Totem, 1.2f, 1, 100, 0.5f);
  // 1100 - 1050 = 50. Pushing the same 100 again must count as no change, or repeated pushes would
  // heal the unit.
  EXPECT_EQ(stats.hp, 50);
}

TEST_F(UnitStatsTest, AuraRegenerationRunsInCombatAndCarriesItsFraction) {
  FakeRunController& live = MakeLiveController(GamePhase::Shop);
  UnitStats& stats = MakeStats("viking");
  // Pushed in the shop, the rate still heals once combat starts.
  stats.SetExternalBuff(AuraWriter::Totem, 1, 1, 0, 0.4f);
  stats.TakeDamage(500);
  live.phase = GamePhase::Combat;
  int frames = 0;
  // The frame limit ends the loop if nothing heals. One whole HP needs 1 / 0.4 = 2.5 seconds, so
  // about 150 frames.
  while (stats.hp == 500 && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(stats.hp, 501);
  EXPECT_NEAR(frames, 150, 2);  // 0.4 HP/s at 60 frames a second
  for (int k = 0; k < 100; ++k) Step();
  live.phase = GamePhase::Shop;
  // This step in the shop is what lets the stats see the phase and drop the fraction. A hundred
  // frames carry about 0.67 HP; without the drop, the next hundred would make 1.33 and give a
  // second HP.
  Step();
  live.phase = GamePhase::Combat;
  for (int k = 0; k < 100; ++k) Step();
  // The fraction carried before the shop was dropped: 200 frames in combat make no second HP.
  EXPECT_EQ(stats.hp, 501);
}

TEST_F(UnitStatsTest, GradeUpgradeRefillsOutsideEngagedCombatOnly) {
  auto& upgrades = SceneObject::Create("Upgrades")->AddComponent<FixedUpgradePo>();
  FakeRunController& live = MakeLiveController(GamePhase::Combat, true);
  UnitStats& hurt = MakeStats("viking");
  UnitStats& full = MakeStats("viking");
  hurt.TakeDamage(400);
  upgrades.grade = 0.5f;
  Step();
  // The new grade counts for damage at once, even in engaged combat, but hp stays at 600 until the
  // shop.
  EXPECT_EQ(hurt.Damage(), 150);
  EXPECT_EQ(hurt.hp, 600);
  EXPECT_EQ(full.hp, 1000);
  live.phase = GamePhase::Shop;
  upgrades.grade = 0.6f;
  Step();
  EXPECT_EQ(hurt.hp, 1000);
}

TEST_F(UnitStatsTest, ChannelSettersFollowTheirHpRules) {
  UnitStats& stats = MakeStats("viking");
  stats.TakeDamage(500);
  stats.SetBonusMaxHpFlat(200, true);
  EXPECT_EQ(stats.MaxHP(), 1200);
  // Here hp keeps its share of the maximum: 500 of 1000 becomes 600 of 1200.
  EXPECT_EQ(stats.hp, 600);

  stats.SetNextWavePercentBuff(0.5f, 0.5f, true);
  EXPECT_EQ(stats.MaxHP(), 1800);
  // This buff refills instead: 1200 x 1.5 = 1800, and hp goes to the top.
  EXPECT_EQ(stats.hp, 1800);
  EXPECT_EQ(stats.Damage(), 150);
  stats.TakeDamage(1000);
  stats.ClearNextWavePercentBuff(true);
  // 1800 - 1000 = 800 fits under the restored maximum of 1200, so hp is left alone.
  EXPECT_EQ(stats.hp, 800);

  stats.SetSynergyBuff(10, 0.1f, 100, -1, 0, 0, false);
  // A negative percentage counts as 0, so max HP gains just the flat 100.
  EXPECT_EQ(stats.synergyHpPct, 0);
  EXPECT_EQ(stats.Damage(), 121);  // 110 x 1.1
  EXPECT_EQ(stats.MaxHP(), 1300);
  EXPECT_EQ(stats.hp, 800);
}

// One bonus depends on HP and one does not, so a test can see them apart and together.
class BonusTrigger : public UnitSkillTrigger {
 public:
  float GetAttackPowerBoostBelowHpPct(float hpRatio) const override { return hpRatio <= 0.5f ? 0.5f : 0; }
  float GetPlacedUnitCountAttackPowerBuffPct() const override { return 0.2f; }
};

TEST_F(UnitStatsTest, SkillBonusesAddToTheAttackPercentage) {
  UnitStats& stats = MakeStats("viking");
  stats.object().AddComponent<BonusTrigger>();
  EXPECT_EQ(stats.Damage(), 120);
  stats.TakeDamage(600);
  // 400 of 1000 HP is below half, so both apply: 100 x (1 + 0.2 + 0.5) = 170. Multiplying them
  // would give 180.
  EXPECT_EQ(stats.Damage(), 170);
}

TEST_F(UnitStatsTest, PreviewOfAHealerResolvesOnceItsIdIsKnown) {
  // The lobby's preview wakes with no id and is told the unit afterwards.
  UnitDatabase::SetLoaded(nullptr);
  // Waking without an id or a loaded catalogue must not fix the results: the fields set next have
  // to count.
  UnitStats& preview = SceneObject::Create("temp_stats")->AddComponent<UnitStats>();
  preview.unitDatabase = database;
  preview.unitIdOverride = "shaman";
  preview.SetUpgradeLevelPreview(3);
  EXPECT_TRUE(preview.IsHealer());
  EXPECT_EQ(preview.Damage(), 100);
  EXPECT_EQ(preview.MaxHP(), 1210);
  // Rounding halves up would give 61.
  EXPECT_EQ(preview.HealAmount(0.3f), 60);  // 50 x 1.21 = 60.5, rounded to even
}

TEST_F(UnitStatsTest, CatalogueComesFromTheLiveControllerFirst) {
  auto other = std::make_shared<UnitDatabase>();
  UnitDef big = Row("viking");
  big.baseHP = 5000;
  other->units.push_back(big);
  FakeRunController& live = MakeLiveController(GamePhase::Shop);
  // The fixture's own row gives 1000, so 5000 can only come from the controller's catalogue.
  live.unitDatabase = other;
  EXPECT_EQ(MakeStats("viking").MaxHP(), 5000);
}

}  // namespace
}  // namespace keg::test
