/*
 * Builds the battle field from the shipped data and art, then plays waves on it in fixed frames. A
 * fake run controller stands in for the run: tests set its phase and combat flag, and read back
 * the calls it recorded as strings such as "damage 1" or "kill". Enemies come either from the
 * spawner, which drops them in, or straight from their templates at a chosen spot. The preview,
 * the boss banner and the screen layout are checked on the same field.
 */
#include "scenes/battle/battle_field.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "battle/battle_data.h"
#include "battle/battle_fixture.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/enemies/enemy_projectile.h"
#include "battle/feedback/damage_popup.h"
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/point_burst_fx.h"
#include "battle/waves/boss_warning_blinker.h"
#include "battle/waves/wave_preview.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/asset_files.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animation_set.h"
#include "engine/render/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/window.h"
#include "scenes/battle/enemy_templates.h"
#include "scenes/battle/unit_templates.h"
#include "support/world_shot.h"

namespace keg::test {
namespace {

constexpr float kFrame = 1.0f / 60;

// The shipped field on the shipped data, pictures and clips, under a stand-in live controller.
class ShippedField : public ::testing::Test {
 protected:
  // The sheet, the animations and the main camera are made current before the field is built. The
  // data is moved into a member first because the field is given its address. A failed ASSERT here
  // keeps the test body from running.
  void SetUp() override {
    auto read = LoadBattleData();
    ASSERT_TRUE(read) << read.error;
    data = std::move(*read);
    sheet = SpriteSheet::LoadFolder(AssetRoot() + "/art");
    SpriteSheet::SetCurrent(sheet.get());
    animations = AnimationSet::LoadFolders(AssetRoot() + "/data/animations", AssetRoot() + "/data/animators");
    AnimationSet::SetCurrent(animations.get());
    Camera::SetMain(&camera);
    flow =
        &SceneObject::Create("Flow")->AddComponent<FakeRunController>(RunController::Kind::SlotMachineFlow);
    field = BuildBattleField({.data = &data, .stageList = "Game"});
    ASSERT_TRUE(field.ok());
  }
  // The current pointers are cleared while the members they point to still exist, since those are
  // destroyed after TearDown.
  void TearDown() override {
    Camera::SetMain(nullptr);
    AnimationSet::SetCurrent(nullptr);
    SpriteSheet::SetCurrent(nullptr);
    UnitDatabase::SetLoaded(nullptr);
  }

  // Steps whole frames and drops a fraction of one: 0.8 seconds gives 48 steps, 2.5 gives 150.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.Step(kFrame);
  }
  template <class T>
  int Count() {
    return static_cast<int>(world.FindObjectsOfType<T>().size());
  }

  // Must stay ahead of the physics world, which is constructed from it and has to be destroyed
  // before it.
  World world;
  PhysicsWorld physics{world};
  Camera camera{1080, 1920};
  BattleData data;
  std::unique_ptr<SpriteSheet> sheet;
  std::unique_ptr<AnimationSet> animations;
  FakeRunController* flow = nullptr;
  BattleField field;
};

TEST_F(ShippedField, EveryEnemyBuildsWithItsPartsWired) {
  for (const EnemyRecord& record : data.enemies->enemies) {
    SCOPED_TRACE(record.id);
    const Template* made = field.spawner->enemyTemplates(record.id);
    ASSERT_TRUE(made);
    // The prototype is inspected in place; no enemy is instantiated in this test.
    const SceneObject& root = made->prototype();
    const Enemy* enemy = root.GetComponent<Enemy>();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(root.tag(), "Enemy");
    EXPECT_EQ(root.name(), record.enemyTitle);
    EXPECT_EQ(root.GetComponents<Collider>().size(), 1u);
    EXPECT_TRUE(root.GetComponent<Rigidbody>());
    EXPECT_TRUE(root.GetComponent<EnemyDropIn>());
    // The layers are compared as bits, so a zero result means the enemy is on another layer.
    EXPECT_NE(LayerBit(root.layer()) & LayerBit(kEnemyLayer), 0u);
    EXPECT_TRUE(enemy->previewIcon);
    EXPECT_TRUE(enemy->hpBar && enemy->animator && enemy->sprite && enemy->damagePopupPrefab &&
                enemy->pointBurstPrefab && enemy->hitSparkPrefab);
    EXPECT_NE(enemy->visualRoot.get(), enemy->hitScaleRoot.get()) << "perspective would undo the art's size";
    // Holds in both directions: a ranged enemy must have a projectile, and an enemy with another
    // attack mode must have none.
    EXPECT_EQ(enemy->projectilePrefab != nullptr, enemy->attackMode == EnemyAttackMode::Ranged);
    if (enemy->projectilePrefab) EXPECT_TRUE(enemy->projectilePrefab->Prototype<EnemyProjectile>());
    const Animator& animator = *enemy->animator;
    for (const char* trigger : {"Attack", "Dead"})
      EXPECT_GE(animator.controller()->FindParameter(trigger), 0);
    // The death clip has to end before the object is removed, or the animation would be cut off.
    EXPECT_LE(animations->Clip("enemy_death")->length, enemy->destroyDelayAfterDie);
  }
  // Read after the loop so that pictures asked for by the enemy templates are included. The
  // message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(sheet->missing().empty()) << sheet->missing().front();
}

TEST_F(ShippedField, AWaveFallsInLaneByLaneAndItsDeadLeaveNumbersAndBursts) {
  WaveSpawner& spawner = *field.spawner;
  flow->phase = GamePhase::Combat;
  // The test plays the controller's part: combat stays off while the wave falls and is switched on
  // by hand once it has landed.
  flow->combatEngaged = false;
  spawner.StartWave(2);
  // Five enemies over the wave's 1.5 s window: two are due after 0.8 s.
  Run(0.8f);
  const std::vector<SceneObject*>& falling = field.enemies->children();
  ASSERT_FALSE(falling.empty()) << "spawned under the field's enemy root";
  for (SceneObject* e : falling) EXPECT_TRUE(e->GetComponent<EnemyDropIn>()->IsDroppingIn());
  // The falling enemies exist as objects but are not in the registry yet; they count as alive
  // after landing.
  EXPECT_EQ(EnemyRegistry::AliveCount(), 0);
  Run(5);
  ASSERT_TRUE(spawner.dropAllArrived()) << "landed " << spawner.dropArrivedCount();
  // The controller hears "ready" once for the wave, not once per landed enemy.
  EXPECT_EQ(std::count(flow->calls.begin(), flow->calls.end(), "ready"), 1);
  // A set folds equal x positions together, so its size is the number of distinct lanes in use.
  std::set<float> lanes;
  for (const Ref<Enemy>& e : EnemyRegistry::Alive()) lanes.insert(e->object().position().x);
  EXPECT_GE(lanes.size(), 3u) << "enemies land in their own lanes";

  flow->combatEngaged = true;
  // Damage far above the enemies' health kills the whole wave in one call. The counts are taken
  // one frame later, while the popups and bursts are still in flight.
  EnemyRegistry::DamageAll(100000, nullptr);
  world.Step(kFrame);
  EXPECT_EQ(EnemyRegistry::AliveCount(), 0);
  EXPECT_GE(Count<DamagePopup>(), spawner.plannedTotalThisWave());
  std::vector<PointBurstFx*> bursts = world.FindObjectsOfType<PointBurstFx>();
  ASSERT_FALSE(bursts.empty());
  // Bursts hang under the screen object, which is why hiding that screen affects them in the next
  // test.
  EXPECT_EQ(bursts.front()->object().parent(), &field.screen->object());
  Run(1);
  EXPECT_EQ(Count<Enemy>(), 0);
  EXPECT_EQ(Count<PointBurstFx>(), 0);
}

// The lobby hides the run's view mid-wave: bursts in flight must not wait, frozen, for the next run.
TEST_F(ShippedField, BurstsHiddenMidFlightLeaveWithTheirScreen) {
  flow->phase = GamePhase::Combat;
  field.spawner->StartWave(2);
  Run(5);
  EnemyRegistry::DamageAll(100000, nullptr);
  world.Step(kFrame);
  ASSERT_GT(Count<PointBurstFx>(), 0);
  field.screen->object().SetActive(false);
  world.Step(kFrame);
  // Passing true includes inactive objects, so an empty result means the bursts are gone and not
  // merely hidden.
  EXPECT_TRUE(world.FindObjectsOfType<PointBurstFx>(true).empty());

  // The wave fought on behind the lobby: bursts born on the hidden screen go at once.
  field.spawner->StartWave(3);
  Run(5);
  EnemyRegistry::DamageAll(100000, nullptr);
  world.Step(kFrame);
  EXPECT_TRUE(world.FindObjectsOfType<PointBurstFx>(true).empty());
  field.screen->object().SetActive(true);
}

TEST_F(ShippedField, AWalkerAtTheGoalTakesTowerHpWithoutAKill) {
  flow->phase = GamePhase::Combat;
  const Template* goblin = field.spawner->enemyTemplates("goblin");
  // Placed without a drop-in from the spawner, about 0.8 above the goal line near -3.6, so three
  // seconds are enough to reach it.
  SceneObject* walker = goblin->Instantiate(nullptr, Vec3(0, -2.8f, 0.4f));
  Run(3);
  EXPECT_TRUE(walker == nullptr || !world.FindObjectsOfType<Enemy>().size());
  // Reaching the goal costs the tower one hit and removes the enemy, but must not be reported as a
  // kill.
  EXPECT_EQ(std::count(flow->calls.begin(), flow->calls.end(), "damage 1"), 1);
  EXPECT_EQ(std::count(flow->calls.begin(), flow->calls.end(), "kill"), 0);
}

TEST_F(ShippedField, ASiegeEnemyStopsShortOfTheKegAndStrikesIt) {
  flow->phase = GamePhase::Combat;
  const Template* ram = field.spawner->enemyTemplates("battering_ram");
  // Keeps a reference over 480 steps, which relies on the ram not being destroyed; it stops above
  // the goal line and so is not removed there.
  Enemy& enemy = *ram->Instantiate(nullptr, Vec3(0.5f, 1.5f, 0.4f))->GetComponent<Enemy>();
  Run(8);
  EXPECT_FALSE(enemy.isDead);
  float goalY = field.goalLine->position().y;
  EXPECT_GT(enemy.object().position().y, goalY);
  EXPECT_GE(std::count(flow->calls.begin(), flow->calls.end(), "damage 1"), 1) << "siege hits reach the keg";
}

TEST_F(ShippedField, ThePreviewShowsOneIconPerKindAndATapOpensAndClosesItsPanel) {
  // A copy of the stage is edited and set as an override, so the stage the spawner already holds
  // stays unchanged.
  auto profile = std::make_shared<WaveStageProfile>(*field.spawner->Stage());
  // The two goblin entries share one icon and the wolf rider's false flag leaves it out, so
  // goblin, archer and the mid-boss make 3. With uniqueIconsOnly off, the second goblin entry gets
  // its own icon and the count is 4.
  profile->waveEnemies = {
      {1, {{"goblin", 3, true}, {"goblin", 1, true}, {"wolf_rider", 1, false}, {"goblin_archer", 1, true}}}};
  profile->midBossEntries = {{.wave = 1, .prefab = "goblin_chief"}};
  field.spawner->overrideWaveStage = profile;
  WaveEnemyIconPanelUI& icons = *field.preview.icons;

  icons.RefreshForWave(1);
  ASSERT_EQ(icons.spawnedIcons.size(), 3u);
  // Looks the icon up at call time, so it stays usable after a refresh has replaced the icons.
  auto item = [&](size_t i) { return icons.spawnedIcons[i]->GetComponent<EnemyIconItemUI>(); };
  EXPECT_EQ(item(0)->enemyData->enemyTitle, "고블린");
  EXPECT_EQ(item(2)->enemyData->enemyTitle, "고블린 족장") << "the mid-boss comes after the wave's kinds";
  icons.uniqueIconsOnly = false;
  icons.RefreshForWave(1);
  EXPECT_EQ(icons.spawnedIcons.size(), 4u);
  icons.uniqueIconsOnly = true;
  icons.RefreshForWave(1);
  world.Step(kFrame);

  EnemyInfoPanelUI& info = *field.preview.info;
  item(0)->OnClick();
  EXPECT_TRUE(info.IsShowing(item(0)->enemyData.get()));
  // The panel is open on the first icon here, so this click switches its subject; the same icon
  // clicked once more closes it.
  item(1)->OnClick();
  EXPECT_TRUE(info.IsShowing(item(1)->enemyData.get())) << "a second icon moves the panel";
  item(1)->OnClick();
  EXPECT_FALSE(info.root->activeSelf());
}

TEST_F(ShippedField, ACrowdedWaveReadsInTwoColumnsWithItsIconsBesideThem) {
  auto profile = std::make_shared<WaveStageProfile>(*field.spawner->Stage());
  // Six kinds plus the mid-boss give the seven icons expected below.
  profile->waveEnemies = {{1,
                           {{"goblin_archer_volcano", 1, true},
                            {"wolf_rider_volcano", 1, true},
                            {"battering_ram_volcano", 1, true},
                            {"orc_captain_volcano", 1, true},
                            {"troll_volcano", 1, true},
                            {"goblin_volcano", 1, true}}}};
  profile->midBossEntries = {{.wave = 1, .prefab = "goblin_chief"}};
  field.spawner->overrideWaveStage = profile;
  field.preview.icons->RefreshForWave(1);
  Label& source = *field.preview.nextWave;
  // Eight lines go in: the first is for the header, and the seven kinds split into four in Kinds0
  // and the remaining three in Kinds1.
  source.SetText(
      "NEXT WAVE 10\n화염 고블린 궁수 x 12\n용암 늑대 기수 x 10\n화염 공성 망치 x 9\n화염 오크 대장 x 8\n"
      "용암 트롤 x 4\n화염 고블린 x 3\n고블린 족장 x 1");
  field.preview.bossWarning->object().SetActive(true);
  field.preview.bossWarning->SetText("MID BOSS INCOMING!");
  world.Step(kFrame);
  world.Step(kFrame);

  auto rectOf = [](SceneObject& o) { return o.GetComponent<RectTransform>()->layoutRect(); };
  const Rect panel = rectOf(*source.object().parent());
  // Half a unit of slack on the four sides absorbs rounding in the layout.
  const auto inside = [&](const Rect& r) {
    return r.x >= panel.x - 0.5f && r.y >= panel.y - 0.5f && r.x + r.width <= panel.x + panel.width + 0.5f &&
           r.y + r.height <= panel.y + panel.height + 0.5f;
  };
  std::vector<Rect> texts;
  for (const char* name : {"Header", "Kinds0", "Kinds1"}) {
    SceneObject* part = source.object().FindChild(name);
    ASSERT_TRUE(part && part->activeSelf()) << name;
    texts.push_back(rectOf(*part));
    EXPECT_TRUE(inside(texts.back())) << name;
  }
  EXPECT_EQ(source.object().FindChild("Kinds0")->GetComponent<Label>()->text(),
            "화염 고블린 궁수 x 12\n용암 늑대 기수 x 10\n화염 공성 망치 x 9\n화염 오크 대장 x 8");
  texts.push_back(rectOf(field.preview.bossWarning->object()));
  EXPECT_TRUE(inside(texts.back()));
  ASSERT_EQ(field.preview.icons->spawnedIcons.size(), 7u);
  // Texts now holds four rectangles: the header, both columns and the boss warning. An icon must
  // clear them all as well as stay inside the panel.
  for (const Ref<SceneObject>& icon : field.preview.icons->spawnedIcons) {
    const Rect r = rectOf(*icon);
    EXPECT_TRUE(inside(r));
    EXPECT_GE(r.width, 56) << "an icon too small to tell apart";
    for (const Rect& text : texts) EXPECT_FALSE(r.Overlaps(text)) << "an icon over the text";
  }
}

TEST_F(ShippedField, ATallerScreenSeesMoreSkyButTheWaveTakesTheSamePath) {
  // Taken at the fixture's screen size, before the loop changes it, as the height the landing
  // point must keep.
  const float landing = field.spawner->dropPoint->position().y;
  std::vector<float> drops;
  for (int height : {1920, 2520}) {
    SCOPED_TRACE(height);
    Camera screen(1080, height);
    Canvas::SetScreen(screen);
    world.Step(kFrame);
    const Rect view = screen.worldView();
    EXPECT_NEAR(view.y, -5, 1e-4f) << "the bottom edge stays";
    EXPECT_NEAR(field.goalLine->position().y, -3.6f, 0.01f);
    EXPECT_FLOAT_EQ(field.spawner->dropPoint->position().y, landing);
    for (const Ref<SceneObject>& lane : field.spawner->spawnPoints)
      drops.push_back(lane->position().y - landing);
    // Checked at 1920 alone, because a taller view reaches up to where the enemies start. The 1.55
    // is subtracted so that the part hanging below the spawn point is out of sight too.
    if (height == 1920)
      for (const Ref<SceneObject>& lane : field.spawner->spawnPoints)
        EXPECT_GT(lane->position().y - 1.55f, view.y + view.height) << "out of sight with its bar";
    EXPECT_NEAR(field.root->FindChild("Backdrop")->position().y, view.y + view.height * 0.5f, 1e-3f);
  }
  // The loop above appended the lanes once per screen height, so entry i and entry lanes + i are
  // the same lane on the short and the tall screen.
  const size_t lanes = field.spawner->spawnPoints.size();
  for (size_t i = 0; i < lanes; ++i)
    EXPECT_FLOAT_EQ(drops[i], drops[lanes + i]) << "the same drop, as soon over";
  // The screen setting is shared beyond this test, so it goes back to the fixture's size.
  Canvas::SetScreen(Camera(1080, 1920));
}

// A taller screen sees the enemies where they drop in from: they come into sight from clear.
TEST_F(ShippedField, ANewEnemyFadesIntoSight) {
  SceneObject* goblin = field.spawner->enemyTemplates("goblin")->Instantiate(nullptr, Vec3(0, 6, 0.4f));
  // Collects the alpha of the sprites in the enemy's hierarchy, so a part that popped in at full
  // strength would show up.
  const auto alphas = [&] {
    std::vector<float> a;
    for (SpriteRenderer* sprite : goblin->GetComponentsInChildren<SpriteRenderer>())
      a.push_back(sprite->color.a);
    return a;
  };
  for (float a : alphas()) EXPECT_EQ(a, 0) << "clear from its first frame";
  Run(1);
  EXPECT_EQ(goblin->GetComponent<Enemy>()->sprite->color.a, 1) << "in full sight";
}

TEST_F(ShippedField, ABossWaveBlinksTheBannerUntilTheSpawnerStops) {
  flow->phase = GamePhase::Combat;
  WaveSpawner& spawner = *field.spawner;
  // The rest of the test means nothing unless wave 10 is a boss wave in the shipped stage.
  ASSERT_TRUE(spawner.IsBossWave(10));
  spawner.StartWave(10);
  EXPECT_TRUE(field.preview.blinker->blinking());
  bool shown = false;
  // A blinking banner may be off in a given frame, so its state is gathered over 40 frames, about
  // two thirds of a second.
  for (int i = 0; i < 40; ++i) {
    world.Step(kFrame);
    shown = shown || field.preview.banner->activeSelf();
  }
  EXPECT_TRUE(shown);
  // Takes effect at once: no step runs between the stop and the checks.
  spawner.StopSpawning();
  EXPECT_FALSE(field.preview.blinker->blinking());
  EXPECT_FALSE(field.preview.banner->activeSelf());
}

// Thirty enemies on the field at once, fighting a full board: a picture to look at.
TEST_F(ShippedField, ThirtyEnemiesAgainstAFullBoardStayReadable) {
  flow->phase = GamePhase::Combat;
  const char* kinds[] = {"goblin", "wolf_rider", "troll", "goblin_archer", "orc_captain", "battering_ram"};
  // Seven columns 0.6 apart span -1.8 to 1.8, with rows 0.55 apart going down from 2.4; the last
  // enemy, i = 29, stands at (-1.2, 0.2). Six kinds against seven columns shift by one per row, so
  // neighbours differ.
  for (int i = 0; i < 30; ++i) {
    float x = -1.8f + 0.6f * static_cast<float>(i % 7);
    float y = 2.4f - 0.55f * static_cast<float>(i / 7);
    field.spawner->enemyTemplates(kinds[i % 6])->Instantiate(nullptr, Vec3(x, y, 0.4f));
  }
  const char* army[] = {"NormalViking", "archer", "Shield", "Spear", "oak", "Shaman", "Berserker", "dragon"};
  // Two rows of four, from (-1.5, -0.6) to (1.5, -1.6). A unit without a template is passed over.
  for (int i = 0; i < 8; ++i)
    if (const Template* unit = TemplateLibrary::Find(std::string("units/") + army[i]))
      unit->Instantiate(nullptr,
                        Vec3(-1.5f + static_cast<float>(i % 4), -0.6f - static_cast<float>(i / 4), 0.4f));
  Run(2.5f);
  // Checked before a window is requested, so the fight itself is still tested where no graphics
  // context can be opened.
  EXPECT_GT(Count<DamagePopup>(), 0);

  std::string error;
  auto window = OpenShotWindow(error);
  if (!window) GTEST_SKIP() << "no GL ES 3 context: " << error;
  ShootWorld(*window, world, camera, "thirty_enemies.png");
}

}  // namespace
}  // namespace keg::test
