// The lobby's run start by scene load, and what surrounds it on the home page:
//
// StartButtonHandler loads "Game", or "HardGame" on the hard tab, behind the loading cover, which
// stays at least minLoadingTime of real time and until the scene has loaded. It counts a played
// battle and brings the analytics services up first; a failure there abandons the start. With a
// stage picker set, the picker's current stage is stored first, and a locked one does not start.
//
// ModeTabUI: the normal and hard tabs. Hard opens at a best wave of hardUnlockWave; while the hard
// tab is chosen and still locked, the start button is disabled. Shown again, the bar is on Normal.
//
// HomeBestWaveUI: "BEST STAGE {0}", the next stage to challenge by the cleared list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class Button;
class CanvasGroup;
class Label;
class SceneObject;
class StageSelectUI;

class ModeTabUI : public Component {
 public:
  enum class ModeTab { Normal = 0, Hard = 1 };

  Ref<Button> normalTabButton;
  Ref<Button> hardTabButton;
  Ref<SceneObject> normalInfoPanel;
  Ref<SceneObject> hardInfoPanel;
  int hardUnlockWave = 60;
  Ref<SceneObject> hardLockObject;
  Ref<Button> startButton;
  Ref<SceneObject> startButtonLockObject;
  Ref<SceneObject> startButtonLockHint;

  void OnClickNormal() { ShowTab(ModeTab::Normal); }
  void OnClickHard() { ShowTab(ModeTab::Hard); }
  void ShowTab(ModeTab tab);
  void RefreshUnlockState();
  void RefreshStartButtonLockUI();
  void OnBestWaveChanged(int bestWave);
  bool IsHardSelected() const { return _current == ModeTab::Hard; }
  bool IsHardUnlocked() const { return _hardUnlocked; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ModeTab _current = ModeTab::Normal;
  bool _hardUnlocked = false;
};

class StartButtonHandler : public Component {
 public:
  std::string normalSceneName = "Game";
  std::string hardSceneName = "HardGame";
  Ref<ModeTabUI> modeTabUI;
  // The stage the run plays: stored before the load, and checked for its lock.
  Ref<StageSelectUI> stageSelectUI;
  Ref<CanvasGroup> loadingCg;
  float minLoadingTime = 1.5f;
  std::vector<std::string> loadingTips;
  Ref<Label> tipText;

  void OnClickStart();
  void ShowLoading(bool on);
  void SetRandomTip();
  bool initializing() const { return _initializing; }

 private:
  Task<> StartAsync();

  bool _initializing = false;
  Task<> _starting;
};

class HomeBestWaveUI : public Component {
 public:
  Ref<Label> bestWaveText;
  std::string format = "BEST STAGE {0}";

  void RefreshUI();
  static std::string GetCurrentChallengeStageLabel();
  static std::string NormalizeStageId(std::string_view id);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace keg
