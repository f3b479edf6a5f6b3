/*
 * Drives WaveSpawner through waves in a simulated world and checks what it spawns, when, and what
 * it reports. The fixture shares its runtime, stage and difficulty profiles with the spawner by
 * pointer, so a test can edit them even after MakeSpawner. A test then starts a wave, advances
 * time with Run and reads the field and the calls kept by the fake run controller. That record is
 * never emptied here, so a count covers the whole test so far.
 */
#include "battle/waves/wave_spawner.h"

#include <map>

#include "battle/enemies/enemy_fixture.h"
#include "battle/waves/boss_warning_blinker.h"
#include "engine/core/random.h"
#include "engine/scene/template.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// The builder captures the type by value because the templates run it after this function has
// returned.
Template::Build EnemyBuild(EnemyType type) {
  return [type](SceneObject& root) {
    root.AddComponent<CircleCollider>(0.3f);
    root.AddComponent<Rigidbody>().isKinematic = true;
    Enemy& enemy = root.AddComponent<Enemy>();
    enemy.enemyType = type;
    enemy.baseSpeed = 1.4f;
    root.AddComponent<EnemyDropIn>();
  };
}

const Template kGoblin{"Goblin", EnemyBuild(EnemyType::Normal)};
const Template kWolf{"Wolf", EnemyBuild(EnemyType::Fast)};
const Template kOgre{"Ogre", EnemyBuild(EnemyType::Boss)};
const Template kChief{"Chief", EnemyBuild(EnemyType::Elite)};
const Template kRock{"Rock", [](SceneObject&) {}};

class SpawnerTest : public EnemyTest {
 protected:
  // The fixed seed makes random picks and shuffles repeat from run to run. With these numbers wave
  // 1 has 3 enemies and wave 10 has 3 + 9 x 1 = 12, spread over 5 seconds; the timings in the
  // tests rest on that.
  SpawnerTest() : rng(7) {
    runtime->baseSpawnCount = 3;
    runtime->addSpawnPerWave = 1;
    runtime->baseSpawnDuration = 5;
    profile->runtimeProfile.target = runtime;
    profile->defaultRandomEnemies = {{"goblin", 3, true}, {"wolf", 1, true}};
    profile->bossPrefab = "ogre";
    difficulty->enemyTypeMults = DefaultEnemyTypeMults();
  }

  // Wires everything inside the BuildDormant callback, so the fields are set and the automatic
  // stage lookup is off before the objects wake. Pass drop = false to leave dropPoint unset. The
  // world owns the spawner that the returned reference points to.
  WaveSpawner& MakeSpawner(int lanes = 4, bool drop = true) {
    auto stage = std::make_shared<StageDefinition>();
    stage->waveStage.target = profile;
    stage->difficulty.target = difficulty;
    WaveSpawner* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* root = SceneObject::Create("Spawner");
      root->SetPosition({0, 6, 0});
      WaveSpawner& spawner = root->AddComponent<WaveSpawner>();
      spawner.autoResolveStageDefinitionOnAwake = false;
      spawner.stageDefinition = stage;
      spawner.random = &rng;
      spawner.enemyTemplates = [](std::string_view id) -> const Template* {
        static const std::map<std::string, const Template*, std::less<>> all{
            {"goblin", &kGoblin}, {"wolf", &kWolf}, {"ogre", &kOgre}, {"chief", &kChief}, {"rock", &kRock}};
        auto found = all.find(id);
        return found == all.end() ? nullptr : found->second;
      };
      spawner.spawnPoints.clear();
      for (int i = 0; i < lanes; ++i) {
        SceneObject* point = SceneObject::Create("Lane" + std::to_string(i), root);
        point->SetPosition({-1.5f + float(i), 5, 0});
        spawner.spawnPoints.emplace_back(point);
      }
      if (drop) {
        SceneObject* landing = SceneObject::Create("Drop", root);
        landing->SetPosition({0, 0.5f, 0});
        spawner.dropPoint = landing;
      }
      SceneObject* warning = SceneObject::Create("Warning");
      SceneObject* text = SceneObject::Create("Text", warning);
      // The blinker sits on the parent and toggles the child text, so hiding the text leaves the
      // object that carries the blinker active.
      BossWarningBlinker& blinker = warning->AddComponent<BossWarningBlinker>();
      blinker.warningGO = text;
      spawner.bossBlinker = blinker;
      made = &spawner;
    });
    return *made;
  }

  // Spawned enemies in the order they were made.
  std::vector<Enemy*> Field() { return world.FindObjectsOfType<Enemy>(true); }

  void KillAll() {
    for (Enemy* enemy : Field()) enemy->TakeDamage(1000000);
  }

  int Count(const FakeRunController& live, const std::string& call) {
    return static_cast<int>(std::count(live.calls.begin(), live.calls.end(), call));
  }

  Random rng;
  std::shared_ptr<WaveRuntimeProfile> runtime = std::make_shared<WaveRuntimeProfile>();
  std::shared_ptr<WaveStageProfile> profile = std::make_shared<WaveStageProfile>();
  std::shared_ptr<WaveDifficultyProfile> difficulty = std::make_shared<WaveDifficultyProfile>();
};

TEST_F(SpawnerTest, SpawnCountsGrowByPhaseAndWavesBelowOneReadAsOne) {
  WaveSpawner& spawner = MakeSpawner();
  struct Case {
    int wave, perReset, expected;
  };
  // Phases are ten waves long. Wave 11 opens the second phase and falls back to 3 plus one
  // addSpawnPerReset, 3 + 2 = 5; wave 21 has two resets behind it, 3 + 2 x 2 = 7.
  for (Case c :
       {Case{0, 0, 3}, Case{1, 0, 3}, Case{10, 0, 12}, Case{11, 0, 3}, Case{11, 2, 5}, Case{21, 2, 7}}) {
    difficulty->addSpawnPerReset = c.perReset;
    EXPECT_EQ(spawner.GetSpawnCount(c.wave), c.expected) << "wave " << c.wave;
  }
  // Without the reset, growth runs on across phases: 3 + 10 x 1 = 13. addSpawnPerReset is still 2
  // from the last case but adds nothing.
  difficulty->resetSpawnEachPhase = false;
  EXPECT_EQ(spawner.GetSpawnCount(11), 13);
  runtime->maxSpawnCount = 5;
  EXPECT_EQ(spawner.GetSpawnCount(11), 5);
  EXPECT_FLOAT_EQ(spawner.GetSpawnDuration(-3), 5);
  EXPECT_EQ(spawner.GetStartPointsOrFallback(99), 10);
  // Zero reads differently for the two values: 0 start points is a real setting and is returned,
  // while 0 start HP counts as unset and gives the fallback.
  profile->startPoints = 0;
  profile->startHP = 0;
  EXPECT_EQ(spawner.GetStartPointsOrFallback(99), 0);
  EXPECT_EQ(spawner.GetStartHPOrFallback(20), 20);
}

TEST_F(SpawnerTest, AWaveSpawnsExactlyItsPreviewInOrderOverItsWindowAcrossTheLanes) {
  profile->shuffleSpawnPlan = true;
  runtime->baseSpawnCount = 12;
  FakeRunController& live = MakeLiveController(GamePhase::Combat, false);
  WaveSpawner& spawner = MakeSpawner();
  // StartWave has to use the plan prepared here; a fresh random draw could give a wave that
  // differs from its preview.
  WaveSpawner::SpawnPlanPreview preview = spawner.PrepareSpawnPlanForWave(1);
  ASSERT_EQ(preview.normalCount, 12);
  spawner.StartWave(1);
  std::vector<const Template*> plan = spawner.currentPlan();
  // Half of the 5-second window brings out half of the 12 enemies; the next run ends at 5.1
  // seconds, just past the window.
  Run(2.5f);
  EXPECT_EQ(spawner.spawned, 6);
  Run(2.6f);
  ASSERT_EQ(spawner.spawned, 12);
  std::vector<Enemy*> field = Field();
  ASSERT_EQ(field.size(), 12u);
  // The index is both the place in the plan and the lane counter: enemy 5 comes from lane 5 % 4 =
  // 1, at x = -0.5.
  for (size_t i = 0; i < field.size(); ++i) {
    EXPECT_EQ(field[i]->object().origin(), plan[i]) << "enemy " << i;
    EXPECT_NEAR(field[i]->object().position().x, -1.5f + float(i % 4), 0.5f) << "lanes cycle 0, 1, 2, 3";
  }
  std::map<std::string, int> byName;
  for (Enemy* enemy : field) ++byName[enemy->object().name()];
  std::vector<std::string> lines;
  for (const auto& [name, count] : byName) lines.push_back(Format("{0} x {1}", name, count));
  std::vector<std::string> shown = preview.lines;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(lines, shown);
  EXPECT_EQ(Count(live, "ready"), 0);
  Run(3);
  EXPECT_EQ(Count(live, "ready"), 1) << "ready once every planned enemy has landed";
  for (Enemy* enemy : field) EXPECT_NEAR(enemy->object().position().y, 0.5f, 0.16f);
}

TEST_F(SpawnerTest, TheBossComesAfterItsDelayAndTheClearPlacesAHero) {
  profile->bossWave = 10;
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner(4, false);
  SceneObject& warning = *spawner.bossBlinker->warningGO;
  spawner.PrepareSpawnPlanForWave(10);
  spawner.StartWave(10);
  EXPECT_EQ(spawner.GetTotalEnemyCountThisWave(), 13);
  EXPECT_TRUE(spawner.bossBlinker->blinking());
  EXPECT_FALSE(warning.activeSelf()) << "the first toggle hides the warning";
  Run(0.3f);
  EXPECT_TRUE(warning.activeSelf());
  // These steps bracket the boss delay: 2.4 seconds after the start there is no boss yet, at 2.6
  // there is one.
  Run(2.1f);
  auto bosses = [&] {
    int n = 0;
    for (Enemy* enemy : Field()) n += enemy->enemyType == EnemyType::Boss;
    return n;
  };
  EXPECT_EQ(bosses(), 0);
  Run(0.2f);
  EXPECT_EQ(bosses(), 1);
  EXPECT_EQ(Count(live, "ready"), 0);
  Run(3);
  EXPECT_EQ(Count(live, "ready"), 1);
  KillAll();
  // The confirmation is bracketed the same way: no clear at 0.3 seconds after the kills, one at
  // 0.5.
  Run(0.3f);
  EXPECT_EQ(Count(live, "clear"), 0) << "the field must stay empty through the confirmation";
  Run(0.2f);
  EXPECT_EQ(Count(live, "clear"), 1);
  EXPECT_EQ(Count(live, "boss"), 1);
  EXPECT_EQ(live.calls.back(), "clear");
  EXPECT_EQ(*(live.calls.end() - 2), "hero 1");
  EXPECT_FALSE(spawner.bossBlinker->blinking());
  EXPECT_FALSE(warning.activeSelf());
}

TEST_F(SpawnerTest, StoppingWithinTheBossDelayLeavesNoBossAndNoWarning) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner(4, false);
  spawner.StartWave(10);
  Run(1);
  spawner.StopSpawning();
  EXPECT_FALSE(spawner.bossBlinker->blinking());
  EXPECT_FALSE(spawner.bossBlinker->warningGO->activeSelf());
  // The enemies are removed without a kill, so the field is empty and a spawner still watching it
  // could report a clear. The 3 seconds also run past the time the boss was due.
  for (Enemy* enemy : Field()) world.DestroyImmediate(enemy->object());
  Run(3);
  EXPECT_TRUE(Field().empty());
  EXPECT_EQ(Count(live, "clear"), 0);

  // A restart within the delay drops the old boss as well.
  spawner.StartWave(10);
  Run(1);
  // The old boss would be due about 1.5 seconds into this wave, well within the 3 seconds that
  // follow.
  spawner.StartWave(1);
  Run(3);
  for (Enemy* enemy : Field()) EXPECT_NE(enemy->enemyType, EnemyType::Boss);
}

TEST_F(SpawnerTest, AnEnemyThatCannotSpawnStillCountsAsLanded) {
  profile->defaultRandomEnemies = {{"goblin", 1, true}, {"rock", 1, true}};
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner();
  CapturedLog log;
  spawner.StartWave(3);
  // Leaves 4 seconds after the spawn window for the drops. A rock that never counted as landed
  // would hold back "ready".
  Run(9);
  EXPECT_GT(log.Count(LogLevel::Error, "Spawned prefab has no Enemy component."), 0);
  EXPECT_EQ(Count(live, "ready"), 1);
  // A rock counts as landed but not as alive; if it did count as alive, killing the whole field
  // could not clear the wave.
  EXPECT_EQ(spawner.GetAliveEnemyCount(), static_cast<int>(Field().size()));
  KillAll();
  Run(0.5f);
  EXPECT_EQ(Count(live, "clear"), 1);
}

// Nothing holds the card shop's units back while enemies drop in.
TEST_F(SpawnerTest, AnEnemyKilledBeforeItLandsCountsAsLanded) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner();
  spawner.StartWave(1);
  // Each enemy dies in the frame it appears, high above its landing.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    KillAll();
    Run(1.0f / 60);
  }
  EXPECT_EQ(spawner.spawned, 3);
  Run(0.5f);
  EXPECT_EQ(Count(live, "kill"), 3);
  EXPECT_EQ(Count(live, "ready"), 1);
  EXPECT_EQ(Count(live, "clear"), 1);
}

TEST_F(SpawnerTest, AWaveWithALeakStillEnds) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner(4, false);
  spawner.StartWave(1);
  Run(5.1f);
  std::vector<Enemy*> field = Field();
  ASSERT_EQ(field.size(), 3u);
  // A leak reports damage 1 and no kill, so the clear must follow from the field being empty, not
  // from the number of kills.
  field[0]->ReachedGoalLine();
  field[1]->TakeDamage(1000);
  field[2]->ReachedGoalLine();
  Run(0.5f);
  EXPECT_EQ(Count(live, "clear"), 1);
  EXPECT_EQ(Count(live, "kill"), 1);
  EXPECT_EQ(Count(live, "damage 1"), 2);
}

TEST_F(SpawnerTest, EnemiesAreScaledByWaveStepsAndTheirTypeRow) {
  // The first row adds 0.5 to the HP factor at wave 5, so wave 4 gives 1 and wave 5 gives 1.5. The
  // second row has a step of 0 waves and must be skipped, whatever its factors.
  difficulty->stepMults = {{5, 0.5f, 0, 0, 0}, {0, 9, 9, 9, 9}};
  MakeLiveController(GamePhase::Combat);
  WaveSpawner& spawner = MakeSpawner(4, false);
  EXPECT_FLOAT_EQ(spawner.GetHpMult(4), 1);
  EXPECT_FLOAT_EQ(spawner.GetHpMult(5), 1.5f);
  profile->defaultRandomEnemies = {{"wolf", 1, true}};
  spawner.StartWave(5);
  Run(5.1f);
  ASSERT_FALSE(Field().empty());
  // 20 HP x 1.5 for the wave x 0.85 for a fast enemy = 25.5, to the even neighbour.
  EXPECT_EQ(Field()[0]->hp, 26);

  // A stage changed in place brings its own type rows.
  auto harder = std::make_shared<WaveDifficultyProfile>();
  harder->enemyTypeMults = {{EnemyType::Fast, 2, 1, 1, 1}};
  spawner.overrideDifficulty = harder;
  // Empties the field so that the first enemy found below belongs to the new wave. Its HP is 20 x
  // 2 = 40, from the override's row.
  for (Enemy* enemy : Field()) world.DestroyImmediate(enemy->object());
  spawner.StartWave(1);
  Run(5.1f);
  EXPECT_EQ(Field()[0]->hp, 40);
}

TEST_F(SpawnerTest, TheStageKeyIsTheManualOneElseTheLobbysElseTheScenes) {
  auto a = std::make_shared<StageDefinition>();
  a->stageId = "a";
  auto b = std::make_shared<StageDefinition>();
  b->stageId = "b";
  WaveSpawner& spawner = MakeSpawner();
  // Keys match regardless of case and surrounding blanks, so " Stage_A " answers to "stage_a". The
  // selection list drops the entry with the blank key, which leaves 2 of 3, and shows keys trimmed
  // but with their capitals kept.
  spawner.stageDefinitions = {{" Stage_A ", {"a", a}}, {"stage_b", {"b", b}}, {"  ", {"c", a}}};
  spawner.manualStageKey = "stage_a";
  spawner.ResolveStageDefinition();
  EXPECT_EQ(spawner.CurrentStageDefinition(), a);
  spawner.SetStageDefinitionByKey(" STAGE_B");
  EXPECT_EQ(spawner.CurrentStageDefinition(), b);
  CapturedLog log;
  spawner.SetStageDefinitionByKey("nothing");
  EXPECT_EQ(spawner.CurrentStageDefinition(), b);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no match for key='nothing'"), 1);
  auto entries = spawner.GetStageSelectionEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "Stage_A");
}

TEST_F(SpawnerTest, AWarningNamesTheSpecialWave) {
  profile->midBossEntries = {{5, "chief", 1, 1.5f, "", true}};
  WaveSpawner& spawner = MakeSpawner();
  EXPECT_EQ(spawner.GetSpecialWaveWarningMessage(10), "BOSS INCOMING!");
  EXPECT_EQ(spawner.GetSpecialWaveWarningMessage(5), "MID BOSS INCOMING!");
  EXPECT_EQ(spawner.GetSpecialWaveWarningMessage(0), "BOSS APPROACHING!");
  EXPECT_TRUE(spawner.HasSpecialWave(5));
  EXPECT_FALSE(spawner.HasSpecialWave(4));
  auto preview = spawner.PrepareSpawnPlanForWave(5);
  EXPECT_EQ(preview.midBossCount, 1);
  EXPECT_EQ(preview.lines.back(), "Chief x 1");
  // A wave past maxWave gives an empty preview that still carries the wave number asked for.
  profile->maxWave = 4;
  auto beyond = spawner.PrepareSpawnPlanForWave(5);
  EXPECT_TRUE(beyond.lines.empty());
  EXPECT_EQ(beyond.wave, 5);
}

}  // namespace
}  // namespace keg::test
