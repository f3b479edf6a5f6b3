/*
 * Builds the catalogue's units from their templates on the real art, clips and animator, then
 * checks their wiring and lets a small army fight. SetUp loads the battle data, the sprite sheet,
 * the clips and the animator controller in turn, because the templates are built from the units
 * and the controller. Spawn then finds a template by name in the TemplateLibrary. The current
 * sheet, the main camera and the loaded unit database are process-wide, so TearDown clears them
 * after each test.
 */
#include "scenes/battle/unit_templates.h"

#include <cstdlib>
#include <filesystem>

#include "battle/battle_data.h"
#include "battle/battle_fixture.h"
#include "battle/enemies/enemy.h"
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_stats.h"
#include "engine/core/asset_files.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "platform/window.h"
#include "support/world_shot.h"

namespace keg::test {
namespace {

// The shipped units built from their rigs and settings, on the shipped pictures and clips.
class ShippedUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    SortingLayers::Set({"Default", "FX"});
    auto data = LoadBattleData();
    ASSERT_TRUE(data) << data.error;
    units = data->units;
    sheet = SpriteSheet::LoadFolder(AssetRoot() + "/art");
    SpriteSheet::SetCurrent(sheet.get());
    clips.LoadFolder(AssetRoot() + "/data/animations");
    controller = std::make_shared<const AnimatorController>(
        AnimatorController::Load(AssetRoot() + "/data/animators/unit.json", clips));
    std::string error;
    // Spawn reaches these templates by name and never through this pointer, so the fixture holds
    // the set for the whole test.
    templates = BattleTemplates::Build(units, controller, error);
    ASSERT_TRUE(templates) << error;
    Camera::SetMain(&camera);
  }
  void TearDown() override {
    // The camera and the sheet belong to the fixture while the globals hold plain pointers to
    // them, so both are cleared before the fixture's members are destroyed.
    Camera::SetMain(nullptr);
    SpriteSheet::SetCurrent(nullptr);
    UnitDatabase::SetLoaded(nullptr);
  }

  SceneObject* Spawn(const std::string& id, Vec2 at) {
    // The lookup is dereferenced unchecked, so the id must have a template; callers filter out the
    // ids that may lack one.
    SceneObject* unit = TemplateLibrary::Find("units/" + id)->Instantiate(nullptr, Vec3(at, Unit::kDepth));
    return unit;
  }

  Enemy& MakeEnemy(Vec2 at, const std::string& look) {
    SceneObject* object = SceneObject::Create("Enemy");
    object->SetLayer(kEnemyLayer);
    object->SetPosition(Vec3(at, Unit::kDepth));
    object->AddComponent<CircleCollider>(0.35f);
    object->AddComponent<SpriteRenderer>().SetSprite(look);
    Enemy& enemy = object->AddComponent<Enemy>();
    // Both health fields start equal, so the fight test can tell a hit enemy by hp lying below
    // MaxHP().
    enemy.maxHpThisWave = enemy.hp = 3000;
    return enemy;
  }

  // The physics world takes this world in its initialiser, so the world must stay declared above
  // it.
  World world;
  PhysicsWorld physics{world};
  Camera camera{1080, 1920};
  std::shared_ptr<const UnitDatabase> units;
  std::unique_ptr<SpriteSheet> sheet;
  AnimationLibrary clips;
  std::shared_ptr<const AnimatorController> controller;
  std::unique_ptr<BattleTemplates> templates;
};

TEST_F(ShippedUnits, EveryCatalogueUnitBuildsWithItsPartsWired) {
  for (const UnitDef& def : units->units) {
    // An entry without a prefab has no template to spawn, so it is passed over before Spawn looks
    // it up.
    if (def.prefab.empty()) continue;
    SCOPED_TRACE(def.id);
    SceneObject* object = Spawn(def.id, {0, 0});
    Unit* unit = object->GetComponent<Unit>();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->unitId, def.id);
    EXPECT_TRUE(unit->stats);
    EXPECT_FALSE(unit->IsDead());
    EXPECT_EQ(unit->hp(), unit->MaxHP());
    EXPECT_TRUE(unit->AttackModule());
    EXPECT_TRUE(unit->hpBar);
    EXPECT_TRUE(unit->visualController);
    EXPECT_TRUE(unit->animator());
    EXPECT_TRUE(unit->HasAttackTriggerParam_Public());
    EXPECT_TRUE(unit->hasMoveBoolParam());
    EXPECT_EQ(unit->visualRoot()->name(), "Visual");
    // A zero here would select no enemy layer, so the field must be filled in for each spawned
    // unit, whatever its way of attacking.
    EXPECT_NE(unit->cfg().aoe.aoeEnemyLayer, 0u);
    // An empty name means the unit leaves no such object and is fine; a name that is given must
    // lead to a template. The loop below holds the projectile, hitbox and effect names to the same
    // rule.
    EXPECT_TRUE(unit->cfg().death.deadPrefab.empty() || TemplateLibrary::Find(unit->cfg().death.deadPrefab));
    for (const std::string& name :
         {unit->cfg().proj.projectilePrefab, unit->cfg().healer.healProjectilePrefab,
          unit->cfg().aoe.meleeAoeHitboxPrefab, unit->cfg().vfx.meleeAttackVfxPrefab})
      EXPECT_TRUE(name.empty() || TemplateLibrary::Find(name)) << name;
    Destroy(*object);
  }
  world.Step(1.0f / 60);
  // The message after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(sheet->missing().empty()) << sheet->missing().front();
}

TEST_F(ShippedUnits, AMixedArmyFightsAWave) {
  auto& flow =
      SceneObject::Create("Flow")->AddComponent<FakeRunController>(RunController::Kind::SlotMachineFlow);
  // The army is placed and levelled in the shop phase and gets one step there before combat
  // begins.
  flow.phase = GamePhase::Shop;
  const char* army[] = {"NormalViking", "archer", "oak", "Shield", "Shaman", "Spear", "dragon", "Berserker"};
  std::vector<Unit*> placed;
  for (int i = 0; i < 8; ++i) {
    // Two rows of four: for i = 5, x is -1.5 + 1 = -0.5 and y is -0.5.
    float x = -1.5f + static_cast<float>(i % 4);
    float y = i < 4 ? 0.5f : -0.5f;
    if (TemplateLibrary::Find(std::string("units/") + army[i]))
      placed.push_back(Spawn(army[i], {x, y})->GetComponent<Unit>());
  }
  // Ids without a template were left out, so an index into placed matches the one in army only
  // while nothing before it was skipped.
  ASSERT_GE(placed.size(), 6u);
  placed[1]->SetLevel(2);
  placed[3]->SetLevel(3);
  std::vector<Enemy*> wave;
  // Six enemies run from x = -1.8 to 1.7, their rows alternating between y = 3.4 and 3.1.
  for (int i = 0; i < 6; ++i)
    wave.push_back(&MakeEnemy({-1.8f + 0.7f * static_cast<float>(i), 3.4f - 0.3f * static_cast<float>(i % 2)},
                              i % 2 ? "enemies/goblin/body" : "enemies/wolf_rider/body"));
  world.Step(1.0f / 60);
  flow.phase = GamePhase::Combat;
  for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);
  placed[0]->TakeDamage(300);
  // Far more than the unit can survive, so that the death path runs during the 40 steps that
  // follow.
  placed[2]->TakeDamage(100000);
  for (int i = 0; i < 40; ++i) world.Step(1.0f / 60);

  int hurt = 0;
  // The comparison adds 1 for each enemy that lost health; three of six are enough, so the test
  // does not depend on who aims at whom.
  for (Enemy* e : wave) hurt += e->hp < e->MaxHP();
  EXPECT_GE(hurt, 3);
  EXPECT_TRUE(placed[2]->IsDead());

  std::string error;
  auto window = OpenShotWindow(error);
  // The skip comes after the checks on the fight, so a machine without a GL context still runs
  // those and only goes without the picture.
  if (!window) GTEST_SKIP() << "no GL ES 3 context: " << error;
  ShootWorld(*window, world, camera, "units_fighting.png");
}

}  // namespace
}  // namespace keg::test
