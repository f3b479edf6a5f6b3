/*
 * Rebuilds the shop's row of enemy icons for a wave and runs the info panel they share. A refresh
 * takes the stage's preview entries, reads the Enemy on each template's prototype and hands the
 * icons their enemy and the panel. A tap then goes from icon to panel, which remembers the enemy
 * it shows so that a second tap can close it.
 */
#include "battle/waves/wave_preview.h"

#include <algorithm>
#include <set>

#include "battle/enemies/enemy.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

void WaveEnemyIconPanelUI::RefreshForWave(int wave) {
  // Clearing comes before the checks, so no early return can leave icons of an earlier wave
  // behind.
  ClearIcons();
  if (!waveSpawner || !iconParent || !iconPrefab) {
    LogWarning("[WaveEnemyIconPanelUI] Missing refs.");
    SetPanelVisible(false);
    return;
  }
  const WaveStageProfile* stage = GetCurrentStage();
  if (!stage) {
    LogWarning("[WaveEnemyIconPanelUI] Stage is null.");
    SetPanelVisible(false);
    return;
  }
  std::vector<WaveEnemyEntry> entries = stage->GetPreviewEnemiesForWave(wave);
  if (entries.empty()) {
    LogWarning(Format("[WaveEnemyIconPanelUI] No enemy entries for wave {0}.", wave));
    // A wave without entries still shows the bare panel unless hideIfNoIcons is set.
    SetPanelVisible(!hideIfNoIcons);
    return;
  }
  std::set<const Sprite*> used;
  for (const WaveEnemyEntry& entry : entries) {
    const Template* prefab = waveSpawner->enemyTemplates && !entry.prefab.empty()
                                 ? waveSpawner->enemyTemplates(entry.prefab)
                                 : nullptr;
    if (!prefab || !entry.showInPreview) continue;
    const Enemy* enemy = prefab->Prototype<Enemy>();
    if (!enemy || !enemy->previewIcon) continue;
    // Two enemies with the same picture yield one icon, bound to the first in list order; insert
    // reports false for a sprite already in the set.
    if (uniqueIconsOnly && !used.insert(enemy->previewIcon).second) continue;
    SceneObject* icon = iconPrefab->Instantiate(iconParent.get(), [](SceneObject& dormant) {
      dormant.SetLocalScale(1);
      dormant.SetLocalPosition(Vec3(0, 0, 0));
    });
    if (!icon) continue;
    if (!icon->GetComponentInChildren<Image>(true)) {
      LogWarning("[WaveEnemyIconPanelUI] Icon prefab has no Image component.");
      Destroy(*icon);
      continue;
    }
    if (auto* item = icon->GetComponent<EnemyIconItemUI>()) item->Init(enemy, infoPanelUI.get());
    spawnedIcons.emplace_back(icon);
  }
  SetPanelVisible(!spawnedIcons.empty() || !hideIfNoIcons);
}

void WaveEnemyIconPanelUI::ClearIcons() {
  for (auto it = spawnedIcons.rbegin(); it != spawnedIcons.rend(); ++it)
    if (*it) Destroy(**it);
  spawnedIcons.clear();
  // Whatever else sits under the parent goes too, even objects this panel did not make.
  if (!iconParent) return;
  const auto& children = iconParent->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) Destroy(**it);
}

void WaveEnemyIconPanelUI::SetPanelVisible(bool visible) {
  if (iconParent) iconParent->SetActive(visible);
}

const WaveStageProfile* WaveEnemyIconPanelUI::GetCurrentStage() const {
  return waveSpawner ? waveSpawner->GetCurrentWaveStageProfile() : nullptr;
}

void EnemyIconItemUI::Init(const Enemy* enemy, EnemyInfoPanelUI* panel) {
  enemyData = enemy;
  infoPanel = panel;
  myRect = object().GetComponent<RectTransform>();
  if (!iconImage) iconImage = object().GetComponent<Image>();
  if (iconImage && enemy) iconImage->SetSprite(enemy->previewIcon);
  if (auto* button = object().GetComponent<Button>()) {
    // Old listeners go first: were Init run twice, one tap would call OnClick twice, opening the
    // panel and closing it again.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &EnemyIconItemUI::OnClick);
  }
}

void EnemyIconItemUI::OnClick() {
  if (!infoPanel || !enemyData) return;
  if (infoPanel->IsShowing(enemyData.get())) {
    infoPanel->Hide();
    return;
  }
  infoPanel->Show(enemyData.get(), myRect.get());
}

bool EnemyInfoPanelUI::IsShowing(const Enemy* enemy) const {
  // Hide leaves currentEnemy set, so the root's active state decides whether the next tap closes
  // or reopens the panel.
  return root && root->activeSelf() && currentEnemy.get() == enemy && enemy;
}

void EnemyInfoPanelUI::Show(const Enemy* enemy, RectTransform* target) {
  currentEnemy = enemy;
  if (!enemy || !target) return;
  if (root) root->SetActive(true);
  if (nameText) nameText->SetText(enemy->enemyTitle.empty() ? enemy->object().name() : enemy->enemyTitle);
  if (descText) descText->SetText(enemy->enemyDescription);
  if (iconImage) iconImage->SetSprite(enemy->previewIcon);
  // Without both rects the panel still opens with its texts, just where it already was.
  if (!panelRect || !canvasRect) return;
  // The icon's own point, seen from the canvas: both sit on one overlay canvas.
  Vec2 screen = target->LocalToScreen({0, 0});
  panelRect->SetAnchoredPosition(canvasRect->ScreenToLocal(screen) + offset);
}

void EnemyInfoPanelUI::Hide() {
  if (root) root->SetActive(false);
}

}  // namespace keg
