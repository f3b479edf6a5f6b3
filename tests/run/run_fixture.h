// A run on a board: the live controller over a 12-cell board, with a spawner whose stage the test
// shapes (start HP and points, waves, boss interval, rewards) and unit templates registered by
// name, as the catalogue's `prefab` names them.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/unit_skill_trigger.h"
#include "battle/waves/wave_spawner.h"
#include "board/board_fixture.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/slot_machine_flow.h"
#include "ui/floating_text_ui.h"

namespace keg::test {

// A skill that outlives the test's world: the units that won it are destroyed with the world,
// after the test's own locals.
inline UnitSkillDef& LastingSkill() {
  static std::deque<UnitSkillDef> skills;
  return skills.emplace_back();
}

class RunTest : public BoardTest {
 protected:
  RunTest() {
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    catalogue->units.push_back(Row("NormalViking"));
    catalogue->units.push_back(Row("champion", UnitDef::Rare::hero));
    for (UnitDef& unit : catalogue->units) {
      unit.prefab = "units/" + unit.id;
      unit.pos = Trim(unit.id) == unit.id ? 10 : 0;
      unit.buyPrice = 3;
    }
    database = catalogue;
    UnitDatabase::SetLoaded(database);
    for (const UnitDef& unit : database->units) {
      if (unit.pos <= 0) continue;
      _templates.push_back(MakeUnitTemplate(unit.id));
      TemplateLibrary::Register(*_templates.back());
    }
    _boss = std::make_unique<Template>("boss", [](SceneObject&) {});

    auto runtime = std::make_shared<WaveRuntimeProfile>();
    runtime->baseSpawnCount = 3;
    runtime->addSpawnPerWave = 0;
    auto reward = std::make_shared<WaveRewardProfile>();
    reward->baseEnemyKillPoints = 2;
    reward->baseClearPoints = 10;
    reward->addClearPointsPerWave = 0;
    waves = std::make_shared<WaveStageProfile>();
    waves->startHP = 20;
    waves->startPoints = 10;
    waves->maxWave = 20;
    waves->bossWave = 0;
    waves->runtimeProfile = {"runtime", runtime};
    waves->rewardProfile = {"reward", reward};
    profile = std::make_shared<FlowBalanceProfile>();
    profile->gameOver.gameOverOnClearWave = 0;
    stage = std::make_shared<StageDefinition>();
  }
  ~RunTest() override {
    for (const auto& t : _templates) TemplateLibrary::Unregister(*t);
  }

  // The stage as the test has shaped it, then the board, the spawner and the controller; the
  // controller's start runs in the first frame.
  SlotMachineFlow& StartRun(bool withProfile = true) {
    stage->waveStage = {"waves", waves};
    if (withProfile) stage->flowBalance = {"profile", profile};
    board = &MakeBoard();
    MakeSpawner();
    world.BuildDormant([&] {
      SceneObject* object = SceneObject::Create("SlotMachineFlow");
      flow = &object->AddComponent<SlotMachineFlow>();
      flow->autoResolveStageDefinitionOnAwake = false;
      flow->stageDefinition = stage;
      flow->unitDatabase = database;
      flow->refs.spawner = Ref<WaveSpawner>(spawner);
      flow->random = &rng;
      flow->worldUI.pauseOnGameOver = false;
      if (configureFlow) configureFlow(*flow);
    });
    if (withKillRewards) AddKillRewards();
    Step();
    Step();
    return *flow;
  }

  // The spawner over the stage as the test has shaped it.
  WaveSpawner& MakeSpawner() {
    SceneObject* spawnerObject = SceneObject::Create("WaveSpawner");
    world.BuildDormant([&] {
      spawner = &spawnerObject->AddComponent<WaveSpawner>();
      spawner->autoResolveStageDefinitionOnAwake = false;
      spawner->stageDefinition = stage;
      spawner->enemyTemplates = [this](std::string_view id) { return id == "boss" ? _boss.get() : nullptr; };
    });
    return *spawner;
  }

  // Starts the wave and lets the slide pass: the gate is then closed until both sides report.
  void StartWave() {
    flow->StartNextWave();
    for (int i = 0; i < 15; ++i) Step();
  }

  void KillWave() {
    for (int i = 0; i < flow->WaveTotal(); ++i) flow->OnEnemyKilled();
    Step();
    Step();
    Step();
  }

  int OccupiedCells() { return board->PlacedUnitCount(); }

  // The toast, whose last message the test reads from the label.
  Label& MakeToast() {
    SceneObject* toastObject = SceneObject::Create("Toast");
    toastObject->AddComponent<RectTransform>();
    SceneObject* text = SceneObject::Create("Text", toastObject);
    text->AddComponent<RectTransform>();
    Label& label = text->AddComponent<Label>();
    auto& floating = toastObject->AddComponent<FloatingTextUI>();
    floating.textUI = Ref<Label>(&label);
    floating.textRect = Ref<RectTransform>(text->GetComponent<RectTransform>());
    return label;
  }

  // The kill reward choice beside the controller, with a panel of three bare cards that enter
  // without animation.
  void AddKillRewards() {
    MakeKillRewards();
    flow->refs.killRewardSystem = Ref<KillRewardSystem>(rewards);
  }

  KillRewardSystem& MakeKillRewards() {
    world.BuildDormant([&] {
      SceneObject* panelObject = SceneObject::Create("KillRewardPanel");
      SceneObject* panelRoot = SceneObject::Create("Root", panelObject);
      panel = &panelObject->AddComponent<KillRewardPanelUI>();
      panel->root = Ref<SceneObject>(panelRoot);
      panel->playCardEntrance = false;
      for (int i = 0; i < KillRewardPanelUI::kCards; ++i) {
        SceneObject* card = SceneObject::Create("Card" + std::to_string(i), panelRoot);
        panel->optionButtons[static_cast<size_t>(i)] = Ref<Button>(&card->AddComponent<Button>());
      }
      rewards = &SceneObject::Create("KillRewardSystem")->AddComponent<KillRewardSystem>();
      rewards->rewardPanelUI = Ref<KillRewardPanelUI>(panel);
      rewards->random = &rng;
    });
    return *rewards;
  }

  // Opens a choice through a boss kill in combat and the next shop, as a boss wave does.
  void OpenBossChoice() {
    StartWave();
    flow->currentWaveHadBoss = true;
    flow->NotifyBossKilled();
    KillWave();
  }

  // The index of the first open offer of the kind, or -1.
  int ChoiceOf(KillRewardType type) const {
    const auto& choices = rewards->CurrentChoices();
    for (int i = 0; i < 3; ++i)
      if (choices[static_cast<size_t>(i)] == type) return i;
    return -1;
  }

  Random rng{7};
  std::shared_ptr<WaveStageProfile> waves;
  std::shared_ptr<FlowBalanceProfile> profile;
  std::shared_ptr<StageDefinition> stage;
  UnitPlacer* board = nullptr;
  WaveSpawner* spawner = nullptr;
  SlotMachineFlow* flow = nullptr;
  bool withKillRewards = false;
  // Scene wiring the controller must find when it wakes.
  std::function<void(SlotMachineFlow&)> configureFlow;
  KillRewardSystem* rewards = nullptr;
  KillRewardPanelUI* panel = nullptr;

 private:
  static std::unique_ptr<Template> MakeUnitTemplate(const std::string& id) {
    return std::make_unique<Template>("units/" + id, [id](SceneObject& root) {
      root.AddComponent<UnitStats>();
      Unit& unit = root.AddComponent<Unit>();
      unit.unitId = id;
      unit.settings.MigrateLegacy_ToGroups_Once();
      root.AddComponent<UnitSkillTrigger>();
    });
  }

  std::vector<std::unique_ptr<Template>> _templates;
  std::unique_ptr<Template> _boss;
};

}  // namespace keg::test
