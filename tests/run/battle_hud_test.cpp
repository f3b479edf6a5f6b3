/*
 * Checks two HUD displays against a small battle scene: the enemy HP summary and the tower HP
 * label. The summary adds up the enemies under a root object and drives a slider and a label,
 * while remembering the largest maximum it has seen. The tower label is checked with no run
 * present.
 */
#include "battle/battle_fixture.h"
#include "battle/enemies/enemy.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "run/hud/battle_hp_summary_ui.h"
#include "run/hud/tower_hp_text.h"

namespace keg::test {
namespace {

using BattleHudTest = BattleTest;

// Enemies are made as children of the given root, because the summary counts what stands under the
// root it is given.
Enemy& MakeEnemy(SceneObject& root, int maxHp, int hp) {
  Enemy& enemy = SceneObject::Create("Enemy", &root)->AddComponent<Enemy>();
  enemy.maxHpThisWave = maxHp;
  enemy.hp = hp;
  return enemy;
}

// The bars measure against the largest total seen: a field that empties shows 0 over that total
// rather than an empty total, and only a re-enable forgets it.
TEST_F(BattleHudTest, TheHpSummaryKeepsTheLargestTotalSeenUntilReEnabled) {
  SceneObject* allies = SceneObject::Create("Allies");
  SceneObject* enemies = SceneObject::Create("Enemies");
  Enemy& hurt = MakeEnemy(*enemies, 100, 60);
  Enemy& fresh = MakeEnemy(*enemies, 0, -5);  // no maximum: still 1, and no negative HP
  Slider* bar = nullptr;
  Label* text = nullptr;
  BattleHpSummaryUI* summary = nullptr;
  world.BuildDormant([&] {
    SceneObject* barObject = SceneObject::Create("Bar");
    barObject->AddComponent<RectTransform>();
    bar = &barObject->AddComponent<Slider>();
    SceneObject* textObject = SceneObject::Create("Text");
    textObject->AddComponent<RectTransform>();
    text = &textObject->AddComponent<Label>();
    summary = &SceneObject::Create("Summary")->AddComponent<BattleHpSummaryUI>();
    summary->allyUnitsRoot = Ref<SceneObject>(allies);
    summary->enemyUnitsRoot = Ref<SceneObject>(enemies);
    summary->enemyHpSlider = Ref<Slider>(bar);
    summary->enemyHpText = Ref<Label>(text);
  });
  // The hurt enemy gives 60 of 100 and the other 0 of 1, hence 60 / 101. No Step comes first, so
  // the text must already be right once the dormant build ends.
  EXPECT_EQ(text->text(), "60 / 101");
  EXPECT_NEAR(bar->value(), 60.0f / 101, 1e-5f);
  EXPECT_EQ(summary->allyObservedMaxHpSum(), 0) << "an empty side counts nothing";

  // Inactive enemies no longer count towards current HP, but the remembered 101 stays as the
  // divisor.
  hurt.object().SetActive(false);
  fresh.object().SetActive(false);
  summary->RefreshNow();
  EXPECT_EQ(text->text(), "0 / 101");
  EXPECT_FLOAT_EQ(bar->value(), 0);

  summary->SetEnabled(false);
  summary->SetEnabled(true);
  EXPECT_EQ(text->text(), "0 / 0");
}

TEST_F(BattleHudTest, TheTowerHpLabelIsEmptyWithoutARun) {
  SceneObject* object = SceneObject::Create("KegHp");
  object->AddComponent<RectTransform>();
  Label& label = object->AddComponent<Label>();
  // Starts with stale text, so that an empty label proves the binder cleared it.
  label.SetText("20 / 20");
  object->AddComponent<TowerHpTextUIBinder>();
  EXPECT_EQ(label.text(), "");
}

}  // namespace
}  // namespace keg::test
