// The battle field of a run, built in one call: the stage's backdrop, four lanes whose spawn points
// stand above the screen, the landing line, the goal line across the lanes (kept on the screen's
// bottom edge on every shape of screen) with the keg behind it, the wave spawner wired to all of
// it, and the shop's view of the next wave (icons with their info panel, "NEXT WAVE n" lines, the
// boss warning and the banner that blinks through a boss wave). It also builds and keeps every
// battle template: units, shots, enemies, missiles and effects.
//
//   BattleField field = BuildBattleField({.data = &assets, .stageList = "Game",
//                                         .storage = Platform().storage});
//   flow.refs.spawner = field.spawner;               // the run controller drives the spawner,
//   flow.enemyIconPanelUI = field.preview.icons;     // refreshes the icons as its shop begins,
//   ui.nextWavePlanText = field.preview.nextWave;    // and writes the preview lines
//
// World layout (y up, the camera shows -5..5 at 9:16): enemies fall from y 6.6 to the landing
// line at 2.6 and walk down; the goal line is at -3.6 and the keg at -4.25.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class BossWarningBlinker;
class Canvas;
class DeviceStorage;
class EnemyInfoPanelUI;
class HPbar;
class Label;
class SceneObject;
class WaveEnemyIconPanelUI;
class WaveSpawner;
struct BattleData;
struct StageDefinitionEntry;

struct BattleFieldSettings {
  const BattleData* data = nullptr;
  // The stage table the spawner selects from ("Game", "HardGame", "Tutorial"); its first stage
  // plays unless the lobby's choice or `manualStageKey` names another.
  std::string_view stageList = "Game";
  std::string_view manualStageKey;
  DeviceStorage* storage = nullptr;
  // Order of the field's own screen among the run's canvases: numbers, bursts and the preview.
  int screenOrder = 1;
};

struct WavePreview {
  Ref<WaveEnemyIconPanelUI> icons;
  Ref<EnemyInfoPanelUI> info;
  Ref<Label> nextWave;     // "NEXT WAVE n" and the preview lines
  Ref<Label> bossWarning;  // the shop's warning of a special wave to come
  Ref<BossWarningBlinker> blinker;
  Ref<SceneObject> banner;  // what blinks
};

struct BattleField {
  Ref<SceneObject> root;
  Ref<WaveSpawner> spawner;
  Ref<SceneObject> enemies;  // the spawner's parent of spawned enemies
  Ref<SceneObject> vfxRoot;
  Ref<SceneObject> tower;  // the keg, tagged "tower"
  Ref<HPbar> towerBar;
  Ref<SceneObject> goalLine;
  Ref<Canvas> screen;
  WavePreview preview;
  const std::vector<StageDefinitionEntry>* stages = nullptr;
  bool ok() const { return static_cast<bool>(spawner); }
};

// Nothing, with the reason logged, when the templates cannot be built.
BattleField BuildBattleField(const BattleFieldSettings& settings);

}  // namespace keg
