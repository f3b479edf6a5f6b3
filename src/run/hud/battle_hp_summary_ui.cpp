/*
 * Sums HP over the components under two roots and shows each side against the largest maximum
 * total observed. Enabling clears those maxima and refreshes at once; Update then repeats
 * RefreshNow, on each frame or at a game-time interval. The roots are walked afresh on a refresh,
 * so nothing has to report spawns or deaths here.
 */
#include "run/hud/battle_hp_summary_ui.h"

#include <algorithm>

#include "battle/enemies/enemy.h"
#include "battle/units/unit.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"

namespace keg {
namespace {

constexpr float kMinInterval = 0.02f;

// 64-bit totals, so adding up many int HP values does not overflow an int.
struct HpSum {
  int64_t current = 0;
  int64_t max = 0;
};

HpSum Allies(SceneObject* root) {
  HpSum sum;
  if (!root) return sum;
  for (Unit* unit : root->GetComponentsInChildren<Unit>(true)) {
    // A dead unit leaves both totals, but the observed maximum keeps its share: two units of 100
    // show 200 / 200, and after one dies 100 / 200.
    if (!unit->object().activeInHierarchy() || unit->IsDead()) continue;
    sum.max += std::max(unit->MaxHP(), 1);
    sum.current += std::max(unit->hp(), 0);
  }
  return sum;
}

// Dead enemies still count: they leave the field on their own.
HpSum Enemies(SceneObject* root) {
  HpSum sum;
  if (!root) return sum;
  for (Enemy* enemy : root->GetComponentsInChildren<Enemy>(true)) {
    if (!enemy->object().activeInHierarchy()) continue;
    sum.max += std::max(enemy->MaxHP(), 1);
    sum.current += std::max(enemy->hp, 0);
  }
  return sum;
}

void Show(const HpSum& sum, int64_t observedMax, Slider* slider, Label* text) {
  // Before any HP has been seen the maximum is 0; the division is skipped and the side shows an
  // empty bar and "0 / 0".
  const float fraction =
      observedMax >= 1
          ? static_cast<float>(static_cast<double>(sum.current) / static_cast<double>(observedMax))
          : 0;
  if (slider) slider->SetValueWithoutNotify(std::clamp(fraction, 0.0f, 1.0f));
  if (text) text->SetText(Format("{0} / {1}", sum.current, observedMax));
}

}  // namespace

void BattleHpSummaryUI::Awake() {
  for (Slider* slider : {allyHpSlider.get(), enemyHpSlider.get()}) {
    if (!slider) continue;
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(1);
  }
}

void BattleHpSummaryUI::OnEnable() {
  _nextUpdateTime = 0;
  _allyMax = _enemyMax = 0;
  RefreshNow();
}

void BattleHpSummaryUI::Update() {
  if (!updateEveryFrame) {
    const double now = Time().time;
    if (now < _nextUpdateTime) return;
    // Counted from now, not from the missed time, so a long frame brings one refresh and no burst
    // of late ones.
    _nextUpdateTime = now + std::max(updateInterval, kMinInterval);
  }
  RefreshNow();
}

void BattleHpSummaryUI::ResetObservedMaxHp() {
  _allyMax = _enemyMax = 0;
  RefreshNow();
}

void BattleHpSummaryUI::RefreshNow() {
  const HpSum allies = Allies(allyUnitsRoot.get());
  const HpSum enemies = Enemies(enemyUnitsRoot.get());
  // Raised before Show, so a stronger field is measured against its own total.
  _allyMax = std::max(_allyMax, allies.max);
  _enemyMax = std::max(_enemyMax, enemies.max);
  Show(allies, _allyMax, allyHpSlider.get(), allyHpText.get());
  Show(enemies, _enemyMax, enemyHpSlider.get(), enemyHpText.get());
}

}  // namespace keg
