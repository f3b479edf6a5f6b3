// The logic of a frame of battle on the shipped data: twelve units at their top level, each with
// its skills, against a field kept at a fixed number of enemies. No drawing: Step alone.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_assets.h"
#include "battle/battle_data.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/run_controllers.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit.h"
#include "battle/units/unit_registry.h"
#include "battle/units/unit_stats.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "scenes/battle/battle_field.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kUnits = 12;
// Legends stop at level 1, every other rarity at 3.
struct Pick {
  const char* id;
  int level;
};
constexpr std::array<Pick, kUnits> kTeam{{{"DarkBeerKnight", 1},
                                          {"MasterChef", 1},
                                          {"Valkyrie", 1},
                                          {"DrunkenLord", 1},
                                          {"dragon", 1},
                                          {"BeerKnight", 3},
                                          {"Berserker", 3},
                                          {"Prisoner", 3},
                                          {"Skald", 3},
                                          {"Horn", 3},
                                          {"Archer", 3},
                                          {"Thief", 3}}};
constexpr const char* kEnemyIds[] = {"goblin", "troll", "ogre"};
// Tough enough that the field stays full between the refills that replace the fallen.
constexpr float kEnemyHpMult = 40;
constexpr float kLandingY = 2.6f;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
// Each battle is set up afresh (a few tenths of a second), so the library is told how many.
constexpr int kBattles = 5;
constexpr int kColumns = 12;
constexpr int kRows = 25;
constexpr float kLeftLane = -2.2f;
constexpr float kColumnStep = 0.4f;
constexpr float kRowStep = 0.3f;

// The live controller's part in a fight that never ends: always in combat, gate open.
class EndlessFight final : public RunController {
 public:
  EndlessFight() : RunController(Kind::SlotMachineFlow) {
    phase = GamePhase::Combat;
    combatEngaged = true;
  }
  void OnEnemyKilled() override {}
  void OnWaveCleared() override {}
  void TakeDamage(int) override {}
  void AddPoints(int) override {}
  bool TrySpend(int) override { return false; }
  void NotifyBoardChanged() override {}
  void OnUnitPlaced() override {}
  void ApplyRunBonusesTo(SceneObject*) override {}
  void SetBoardDamageMult(float) override {}

 protected:
  void Awake() override { Publish(); }
};

GameAssets& Assets() {
  static std::unique_ptr<GameAssets> assets = [] {
    std::string error;
    auto loaded = GameAssets::Load(error, SpritePixels::None);
    if (!loaded) {
      std::fprintf(stderr, "assets: %s\n", error.c_str());
      std::exit(1);
    }
    return loaded;
  }();
  return *assets;
}

struct Battle {
  World world;
  PhysicsWorld physics{world};
  Camera camera{1080, 1920};
  BattleField field;
  SceneObject* units = nullptr;
  int enemyCount;
  int spawned = 0;

  explicit Battle(int enemies) : enemyCount(enemies) {
    Camera::SetMain(&camera);
    SceneObject::Create("Flow")->AddComponent<EndlessFight>();
    field = BuildBattleField({.data = &Assets().battle(), .stageList = "Game"});
    if (!field.ok()) std::exit(1);
    // The run's scene keeps its placed units here, and skills that count them look for it.
    units = SceneObject::Create("Unitcontainer");
    for (int i = 0; i < kUnits; ++i) PlaceUnit(i);
    Refill();
    world.Step(kFrame);
  }
  ~Battle() { Camera::SetMain(nullptr); }

  // Three rows of four, where the board stands below the landing line.
  void PlaceUnit(int index) {
    const Pick& pick = kTeam[static_cast<size_t>(index)];
    const Template* made = TemplateLibrary::Find(std::string("units/") + pick.id);
    if (!made) std::exit(1);
    Vec3 at(static_cast<float>(index % 4) * 1.2f - 1.8f, -1.2f - static_cast<float>(index / 4) * 0.9f, 0);
    SceneObject* object = made->Instantiate(units, at);
    Unit& unit = *object->GetComponent<Unit>();
    unit.unitDef = Assets().battle().units->GetById(pick.id);
    if (UnitSkillTrigger* skills = unit.SkillTrigger()) skills->Bind(unit, unit.unitDef);
    object->GetComponent<UnitStats>()->SetLevel(pick.level, true);
  }

  // Tops the field up to its count: rows of twelve across the lanes from the landing line up, as
  // a wave stands once it has landed.
  void Refill() {
    for (int alive = EnemyRegistry::AliveCount(); alive < enemyCount; ++alive, ++spawned) {
      const Template* made = field.spawner->enemyTemplates(kEnemyIds[spawned % 3]);
      if (!made) std::exit(1);
      const int column = spawned % kColumns;
      const int row = (spawned / kColumns) % kRows;
      Vec3 at(kLeftLane + static_cast<float>(column) * kColumnStep,
              kLandingY + static_cast<float>(row) * kRowStep, 0);
      SceneObject* object = made->Instantiate(field.enemies.get(), at);
      object->GetComponent<Enemy>()->ApplyWaveScale(kEnemyHpMult, 1, 1);
    }
  }

  void Frame() {
    Refill();
    world.Step(kFrame);
  }
};

// Each iteration is a fresh battle's same ten seconds, after it has had two to close in and start
// its skills, so that the figure does not depend on how many iterations the library runs. The time
// reported is a frame's.
void RunCombat(benchmark::State& state, int enemies) {
  using Clock = std::chrono::steady_clock;
  // The lines are still made, as in the game, but counted rather than written.
  int logLines = 0;
  ScopedLogSink quiet([&logLines](LogLevel, std::string_view) { ++logLines; });
  int refills = 0, lines = 0, units = 0, standing = 0;
  for (auto _ : state) {
    Battle battle(enemies);
    for (int i = 0; i < kWarmUpFrames; ++i) battle.Frame();
    const int refilledBefore = battle.spawned;
    const int linesBefore = logLines;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) battle.Frame();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kMeasuredFrames);
    refills += battle.spawned - refilledBefore;
    lines += logLines - linesBefore;
    // What keeps the measure honest: the whole team still fighting, the field full.
    units = static_cast<int>(UnitRegistry::Units().size());
    standing = EnemyRegistry::AliveCount();
  }
  const double frames = static_cast<double>(state.iterations()) * kMeasuredFrames;
  state.counters["units"] = units;
  state.counters["enemies"] = standing;
  state.counters["refillsPerFrame"] = refills / frames;
  state.counters["logLinesPerFrame"] = lines / frames;
}

void Combat30(benchmark::State& state) {
  RunCombat(state, 30);
}
BENCHMARK(Combat30)->UseManualTime()->Iterations(kBattles)->Unit(benchmark::kMillisecond);

void Combat300(benchmark::State& state) {
  RunCombat(state, 300);
}
BENCHMARK(Combat300)->UseManualTime()->Iterations(kBattles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keg
