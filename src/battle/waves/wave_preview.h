// What the shop tells the player of the next wave:
//
//   WaveEnemyIconPanelUI   a row of icons, one per enemy kind of the wave (its mid-boss last),
//                          rebuilt by the run controller as each shop phase begins:
//                            panel.RefreshForWave(wave + 1);
//   EnemyIconItemUI        one icon; a tap opens the enemy's info panel, a second tap closes it
//   EnemyInfoPanelUI       the shared panel with the enemy's name, description and icon, placed
//                          next to the icon tapped (an overlay canvas, `offset` canvas units away)
//
// The blinking boss warning is BossWarningBlinker, switched by the spawner. The data shown come
// from the Enemy on each enemy template (never woken): previewIcon, enemyTitle, enemyDescription.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Enemy;
class EnemyInfoPanelUI;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Template;
class WaveSpawner;
struct WaveStageProfile;

class WaveEnemyIconPanelUI : public Component {
 public:
  Ref<WaveSpawner> waveSpawner;
  Ref<SceneObject> iconParent;  // its object is the panel shown and hidden; its layout places the icons
  const Template* iconPrefab = nullptr;
  bool clearOnRefresh = true;  // nothing reads it: every refresh clears
  bool hideIfNoIcons = false;
  bool uniqueIconsOnly = true;  // one icon per preview picture
  Ref<EnemyInfoPanelUI> infoPanelUI;
  std::vector<Ref<SceneObject>> spawnedIcons;

  void RefreshForWave(int wave);
  void ClearIcons();
  void SetPanelVisible(bool visible);
  const WaveStageProfile* GetCurrentStage() const;
};

class EnemyIconItemUI : public Component {
 public:
  Ref<Image> iconImage;  // empty: the own image
  Ref<const Enemy> enemyData;
  Ref<EnemyInfoPanelUI> infoPanel;
  Ref<RectTransform> myRect;

  void Init(const Enemy* enemy, EnemyInfoPanelUI* panel);
  void OnClick();
};

class EnemyInfoPanelUI : public Component {
 public:
  Ref<SceneObject> root;
  Ref<Label> nameText;
  Ref<Label> descText;
  Ref<Image> iconImage;
  Ref<RectTransform> panelRect;
  Ref<RectTransform> canvasRect;
  Vec2 offset{0, -90};
  Ref<const Enemy> currentEnemy;

  bool IsShowing(const Enemy* enemy) const;
  void Show(const Enemy* enemy, RectTransform* target);
  void Hide();
};

}  // namespace keg
