/*
 * Loads the shipped JSON tables through LoadBattleData and checks that their content is complete
 * and consistent, from units and skills to stages and enemies. The first four tests read one
 * cached load from Shipped(), so they must not change it. The last test points the asset root at a
 * temporary copy, plants one mistake at a time, expects the load to fail with a message naming the
 * place, and puts the file back before the next case.
 */
#include "battle/battle_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "battle/units/unit_settings.h"
#include "engine/core/asset_files.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

// The static local runs the loader once per process and later callers share the result. A failed
// load is reported in whichever test calls first; the others get an empty BattleData and stop at
// the table assert they open with.
const BattleData& Shipped() {
  static const BattleData data = [] {
    auto read = LoadBattleData();
    if (!read) ADD_FAILURE() << read.error;
    // Clears the process-wide unit table so that nothing set there during the load reaches other
    // tests. The returned data holds its own pointer to the units.
    UnitDatabase::SetLoaded(nullptr);
    return read ? *read : BattleData{};
  }();
  return data;
}

TEST(ShippedBattleData, UnitsCoverEveryKindAndTheirTemplatesRead) {
  const BattleData& data = Shipped();
  ASSERT_TRUE(data.units);
  std::set<UnitRare> rarities;
  std::set<UnitRole> roles;
  std::set<UnitType> types;
  std::set<UnitAttackMode> modes;
  std::set<HealCastStyle> healStyles;
  // Holds at most true and false, so a size of 2 at the end means that both forms of melee area
  // attack occur.
  std::set<bool> meleeAreaForms;
  int legends = 0;
  for (const UnitDef& unit : data.units->units) {
    SCOPED_TRACE(unit.id);
    rarities.insert(unit.su);
    roles.insert(unit.role);
    types.insert(unit.type);
    legends += unit.su == UnitRare::legend;
    EXPECT_FALSE(unit.title.empty());
    EXPECT_FALSE(unit.description.empty());
    EXPECT_GT(unit.pos, 0);
    for (const auto& skill : unit.skills) {
      ASSERT_TRUE(skill) << skill.name;
      EXPECT_FALSE(skill->requireKillRewardUnlock) << "an innate skill must be active from the start";
    }
    // ASSERT leaves the whole test at the first template that does not read, because the lines
    // below dereference the result. The EXPECT checks let the loop go on to the next unit.
    auto settings = LoadUnitSettings(UnitTemplateSettingsFile(unit.prefab));
    ASSERT_TRUE(settings) << settings.error;
    settings->SyncInspectorLayout();
    UnitSettingGroups seen = settings->Resolved();
    modes.insert(settings->attackMode);
    // The heal style counts only for units that heal at range. Otherwise a default left in a unit
    // that never heals could fill the set and hide a missing style.
    if (settings->attackMode == UnitAttackMode::HealRanged) healStyles.insert(seen.healer.healCastStyle);
    if (settings->attackMode == UnitAttackMode::MeleeAOE)
      meleeAreaForms.insert(seen.aoe.meleeAoeUseHitboxPrefab);
    EXPECT_NE(seen.aoe.aoeEnemyLayer, 0u) << "run-wide splash searches this mask on every unit";
    // Grade and rarity are separate enums compared by number, so their enumerators must keep
    // matching values.
    EXPECT_EQ(static_cast<int>(seen.card.grade), static_cast<int>(unit.su));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "SpellFire" gives 0, while "FireSpell" gives npos.
    bool totem = unit.id.rfind("Spell", 0) == 0;
    EXPECT_EQ(seen.card.cardType, totem ? UnitCardType::Spell : UnitCardType::Unit);
    if (IsMeleeLike(settings->attackMode) && !totem) EXPECT_LT(seen.combat.range, 2);
  }
  // These counts are exact. A value that no unit uses any more fails here, and so does a new value
  // that some unit starts to use.
  EXPECT_EQ(rarities.size(), 4u);
  EXPECT_EQ(roles.size(), 4u);
  EXPECT_EQ(types.size(), 4u);
  EXPECT_EQ(modes.size(), 7u);
  EXPECT_EQ(healStyles.size(), 3u);
  EXPECT_EQ(meleeAreaForms.size(), 2u);
  EXPECT_GE(legends, 5);
  for (const char* id : {"NormalViking", "Berserker", "DrunkenLord"})
    EXPECT_TRUE(data.units->GetById(id)) << id;
}

TEST(ShippedBattleData, EveryWorkingEffectHasASkillWithFilledTexts) {
  const BattleData& data = Shipped();
  ASSERT_TRUE(data.skills);
  std::set<SkillEffectType> effects;
  for (const auto& skill : data.skills->skills) {
    SCOPED_TRACE(skill->skillId);
    effects.insert(skill->effectType);
    EXPECT_FALSE(skill->skillTitle.empty());
    EXPECT_FALSE(skill->skillIcon.empty());
    // Levels count from 1 up to and including the maximum, the same range a player can reach.
    for (int level = 1; level <= skill->GetMaxSkillLevel(); ++level) {
      std::string text = skill->GetRewardDescription(level);
      EXPECT_FALSE(text.empty());
      // A brace left in the text means that a placeholder was not replaced with its number.
      EXPECT_EQ(text.find('{'), std::string::npos) << text;
    }
  }
  for (int type = 1; type <= 30; ++type) {
    // Damage reduction changes nothing in battle, and Custom has no effect: neither is promised.
    if (type == 17 || type == 28) continue;
    EXPECT_TRUE(effects.count(static_cast<SkillEffectType>(type))) << "no skill with effect " << type;
  }
  // The loop above merely stops requiring the skipped effects. This line goes further and fails if
  // a skill in the data offers damage reduction.
  EXPECT_FALSE(effects.count(SkillEffectType::DamageReductionBelowHp));
}

TEST(ShippedBattleData, StagesRunFromTwentyToEightyWavesInThreeChapters) {
  const BattleData& data = Shipped();
  ASSERT_TRUE(data.stages);
  const auto& slots = data.stages->stageSlots;
  ASSERT_EQ(slots.size(), 10u);
  std::set<std::string> chapters;
  int lastMaxWave = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(slots[i].stageId);
    // Progress ids are positions counted from 1 and stored as text, so slot 0 must carry "1" and
    // slot 9 must carry "10".
    EXPECT_EQ(slots[i].progressId, std::to_string(i + 1));
    for (const char* list : {"Game", "HardGame"}) {
      const auto& entries = data.stages->List(list);
      auto entry =
          std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == slots[i].stageId; });
      // Must be an ASSERT, since the next line dereferences the entry.
      ASSERT_NE(entry, entries.end()) << list;
      const StageDefinition& stage = *entry->definition;
      ASSERT_TRUE(stage.waveStage && stage.difficulty && stage.flowBalance);
      const WaveStageProfile& waves = *stage.waveStage;
      chapters.insert(stage.chapterLabel);
      EXPECT_TRUE(waves.runtimeProfile && waves.rewardProfile);
      EXPECT_FALSE(waves.bossPrefab.empty());
      EXPECT_FALSE(waves.midBossEntries.empty());
      for (int wave = 1; wave <= waves.maxWave; ++wave) {
        const auto* enemies = waves.GetEnemiesForWave(wave);
        ASSERT_NE(enemies, nullptr) << "wave " << wave;
        int weight = 0;
        // Negative weights count as zero, so they cannot cancel a valid enemy: -3 and 2 add up to
        // 2. A wave whose weights are all zero or less fails, as it would leave nothing to draw.
        for (const auto& enemy : *enemies) weight += std::max(0, enemy.weight);
        EXPECT_GT(weight, 0) << "wave " << wave;
      }
      // Growth is checked on the normal list alone. The hard entry of a slot can share the same
      // wave profile, and comparing it with the value just stored would fail the strict
      // greater-than.
      if (std::string(list) == "Game") {
        EXPECT_GT(waves.maxWave, lastMaxWave);
        lastMaxWave = waves.maxWave;
      }
    }
  }
  EXPECT_EQ(chapters.size(), 3u);
  EXPECT_EQ(data.stages->List("Game").front().definition->waveStage->maxWave, 20);
  EXPECT_EQ(lastMaxWave, 80);
  ASSERT_EQ(data.stages->List("Tutorial").size(), 1u);
  // Hard mode is the same stage with tougher enemies.
  const auto& normal = *data.stages->List("Game")[4].definition;
  // Index 4 is the fifth entry of both lists, so this comparison relies on the two lists keeping
  // the same order.
  const auto& hard = *data.stages->List("HardGame")[4].definition;
  EXPECT_GT(hard.difficulty->globalEnemyHpMultiplier, normal.difficulty->globalEnemyHpMultiplier);
  // Compares addresses: hard mode has to point at the same wave profile, and an equal copy would
  // fail.
  EXPECT_EQ(hard.waveStage.get(), normal.waveStage.get());
}

TEST(ShippedBattleData, EnemiesCoverEveryTypeAndEachChapterHasItsBosses) {
  const BattleData& data = Shipped();
  ASSERT_TRUE(data.enemies);
  std::set<EnemyType> types;
  std::set<std::string> icons;
  for (const EnemyRecord& enemy : data.enemies->enemies) {
    SCOPED_TRACE(enemy.id);
    types.insert(enemy.enemyType);
    EXPECT_FALSE(enemy.enemyDescription.empty());
    // insert reports false when the icon is already in the set, so two enemies sharing a preview
    // picture fail here.
    EXPECT_TRUE(icons.insert(enemy.PreviewIcon()).second);
    if (enemy.enemyType == EnemyType::Siege) EXPECT_EQ(enemy.attackMode, EnemyAttackMode::SiegeAoe);
    // The object goes destroyDelayAfterDie after death; its death clip must be over by then.
    EXPECT_LE(0.55f, enemy.destroyDelayAfterDie);
  }
  EXPECT_EQ(types.size(), 7u);
  for (const auto& entry : data.stages->List("Game")) {
    const WaveStageProfile& waves = *entry.definition->waveStage;
    // Despite its name, bossPrefab is looked up as an enemy id.
    const EnemyRecord* boss = data.enemies->Find(waves.bossPrefab);
    ASSERT_TRUE(boss) << entry.key;
    EXPECT_EQ(boss->enemyType, EnemyType::Boss);
    for (const auto& mid : waves.midBossEntries) {
      const EnemyRecord* found = data.enemies->Find(mid.prefab);
      ASSERT_TRUE(found) << mid.prefab;
      EXPECT_NE(found->id, boss->id);
    }
  }
}

// A copy of the shipped data with one file rewritten, to see what a mistake in it reports.
class BrokenData : public ::testing::Test {
 protected:
  // The shipped root is saved before SetAssetRoot replaces it. The data folder is copied because
  // the test rewrites it, while the art is only linked. The link target is made absolute because a
  // relative one would be resolved from the temporary folder.
  BrokenData() : _shipped(AssetRoot()) {
    std::filesystem::copy(_shipped + "/data", folder / "data", std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(std::filesystem::absolute(_shipped + "/art"), folder / "art");
    SetAssetRoot(folder.path().string());
  }
  // Runs before the members are destroyed, so the asset root is back on the shipped folder by the
  // time the temporary one goes.
  ~BrokenData() override {
    SetAssetRoot(_shipped);
    UnitDatabase::SetLoaded(nullptr);
  }

  // Changes the first match only, so `from` must be long enough to hit the intended place. If it
  // is missing, the ASSERT leaves just this helper; the file stays intact and the caller then also
  // fails because the load succeeds. The temporary stream closes at the end of its statement, so
  // the next load sees the full text.
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = *ReadAssetText(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(folder / file, std::ios::binary) << text;
  }

  test::TempFolder folder;

 private:
  std::string _shipped;
};

TEST_F(BrokenData, MistakesStopTheLoadNamingFileAndPlace) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    // A part of the expected message, not all of it.
    const char* error;
  };
  // Indices such as units[0] in the messages depend on where the first match lies, so reordering
  // the shipped records can require changes here.
  const Case cases[] = {
      {"data/units.json", "\"baseHP\": 1000", "\"baseHp\": 1000",
       "data/units.json: $.units[0]: unknown member \"baseHp\""},
      {"data/units.json", "\"archer_volley\"", "\"archer_vollley\"",
       "data/units.json: $.units[1] (\"archer\").skills[0]: no skill with the id \"archer_vollley\""},
      {"data/units.json", "\"units/oak/icon\"", "\"units/oak/icon2\"",
       "data/units.json: $.units[2] (\"oak\").icon: no picture named"},
      {"data/skills.json", "\"skillId\": \"archer_deadeye\"", "\"skillId\": \"thief_loot\"",
       "the id is used twice"},
      {"data/stages.json", "\"waveStage\": \"stage_03\"", "\"waveStage\": \"stage_3\"",
       "data/stages.json: $.stages.stage_03.waveStage: no wave stage profile named \"stage_3\""},
      {"data/stages.json", "\"bossPrefab\": \"ogre\"", "\"bossPrefab\": \"ogre_king\"",
       "no enemy with the id \"ogre_king\""},
      {"data/stages.json", "\"forcedUnitId\": \"NormalViking\"", "\"forcedUnitId\": \"Viking\"",
       "tutorial.forcedUnitId: no unit \"Viking\""},
      {"data/enemies.json", "\"baseHP\": 260,", "\"baseHp\": 260,",
       "data/enemies.json: $.enemies[0]: unknown member \"baseHp\""},
      {"data/enemies.json", "\"enemyType\": \"Normal\", \"baseHP\": 260",
       "\"enemyType\": \"Grunt\", \"baseHP\": 260", "data/enemies.json: $.enemies[0].enemyType"},
      {"data/enemies.json", ", \"projectile\": \"fx/arrow\"", "",
       "(\"goblin_archer\").projectile: a ranged enemy needs a missile picture"},
      {"data/enemies.json", "\"aoeRadius\": 1.9", "\"aoeRadius\": 1.0",
       "(\"battering_ram\").aoeRadius: a siege strike must reach the tower"},
      {"data/enemies.json", "{\"id\": \"goblin_frost\"", "{\"id\": \"goblin\"", "the id is used twice"},
      {"data/unit_templates/Shield.json", "\"attackMode\": \"Tanker\"", "\"attackMode\": \"Tank\"",
       "template settings do not read: data/unit_templates/Shield.json: $.attackMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string original = *ReadAssetText(c.file);
    Replace(c.file, c.from, c.to);
    auto read = LoadBattleData();
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    std::ofstream(folder / c.file, std::ios::binary) << original;
  }
  // With each file restored the copy loads again, which shows that the failures came from the
  // planted mistakes and not from the copy itself.
  EXPECT_TRUE(LoadBattleData());
}

}  // namespace
}  // namespace keg
