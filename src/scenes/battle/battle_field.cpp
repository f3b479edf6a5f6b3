#include "scenes/battle/battle_field.h"

#include <string>

#include "battle/battle_data.h"
#include "battle/enemies/goal_line.h"
#include "battle/feedback/hp_bar.h"
#include "battle/run_controllers.h"
#include "battle/waves/boss_warning_blinker.h"
#include "battle/waves/wave_preview.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/animation/animation_set.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"
#include "scenes/battle/enemy_templates.h"
#include "scenes/battle/hp_bar_art.h"
#include "scenes/battle/next_wave_layout.h"
#include "scenes/battle/unit_templates.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

using namespace kit;

constexpr float kLaneX[] = {-1.5f, -0.5f, 0.5f, 1.5f};
// Spawn points, just out of sight over the 9:16 view's top edge at y 5. They stay there on a
// taller screen, which sees them, so that every fight starts as soon at any shape of screen; the
// enemies fade in as they come.
constexpr float kSpawnY = 6.6f;
constexpr float kBossSpawnY = 6.9f;
// The screen, in layout units at 9:16.
constexpr float kLayoutPerUnit = 192;
// The run's top HUD ends here in world units at 9:16; taller screens only gain room above it.
constexpr float kHudBottomY = (Camera::kLayoutHeight * 0.5f - theme::kTopHudBottom) / kLayoutPerUnit;
// Room over a bar for the damage numbers that rise from it.
constexpr float kNumbersRoom = 0.3f;
// Lanes land so that the tallest bar of their kind (a troll's stands 1.55 over its feet) keeps
// clear of the HUD; bosses, whose bars stand up to 2.15 high, land lower.
constexpr float kLandingY = kHudBottomY - 1.55f - kNumbersRoom;
constexpr float kBossLandingY = kHudBottomY - 2.15f - kNumbersRoom;
constexpr float kGoalY = -3.6f;
constexpr float kKegBelowGoal = 0.65f;
constexpr float kGoalWidth = 5.6f;  // wider than the four lanes, so nobody walks round it
constexpr float kGoalThickness = 0.3f;
constexpr float kKegBarHeight = 1.25f;
constexpr float kKegBarWidth = 1.1f;
constexpr float kBackdropScale = 21.0f / 16;  // drawn for 9:16, covering 9:21 too
constexpr int kBackdropOrder = -30000;        // below every actor's height order
constexpr int kGoalOrder = -25000;
constexpr const char* kDefaultBackdrop = "world/bg_forest";

constexpr float kPreviewY = 250;
constexpr Vec2 kPreviewSize{1010, 200};
constexpr Vec2 kIconSize{112, 112};
constexpr Vec2 kInfoSize{640, 230};
constexpr Vec2 kInfoIcon{150, 150};
// High on the field, over the enemies dropping in: the fight itself goes on below it.
constexpr float kBannerY = 310;
constexpr Vec2 kBannerSize{700, 116};

// Keeps the field's templates while the field lives.
class FieldTemplates : public Component {
 public:
  std::unique_ptr<EnemyTemplates> enemies;
  std::unique_ptr<BattleTemplates> units;
  std::vector<std::unique_ptr<Template>> extra;

 protected:
  void OnDestroy() override {
    for (const auto& t : extra) TemplateLibrary::Unregister(*t);
  }
};

// The backdrop follows the stage the spawner settled on, which may change in place.
class StageBackdrop : public Component {
 public:
  Ref<WaveSpawner> spawner;
  Ref<SpriteRenderer> art;

 protected:
  void LateUpdate() override {
    if (!spawner || !art) return;
    const StageDefinition* stage = spawner->CurrentStageDefinition().get();
    if (stage == _shown) return;
    _shown = stage;
    std::string sprite = stage ? stage->leftBackSprite : std::string();
    if (sprite.empty() && stage) sprite = stage->stageSprite;
    art->SetSprite(sprite.empty() ? kDefaultBackdrop : sprite);
  }

 private:
  const StageDefinition* _shown = reinterpret_cast<const StageDefinition*>(1);
};

// Holds the backdrop on the view's middle as the screen's shape changes: a taller screen sees
// further up.
class ViewFollow : public Component {
 protected:
  void LateUpdate() override {
    Rect view = Canvas::screen().worldView();
    Vec3 at = object().position();
    float y = view.y + view.height * 0.5f;
    if (at.y != y) object().SetPosition(Vec3(at.x, y, at.z));
  }
};

// The boss banner says what is coming each time the blinker shows it.
class BannerText : public Component {
 public:
  Ref<WaveSpawner> spawner;
  Ref<Label> text;

 protected:
  void OnEnable() override {
    if (spawner && text) text->SetText(spawner->GetSpecialWaveWarningMessage(spawner->wave));
  }
};

// The next wave's preview belongs to the shop; in a fight it steps aside.
class ShopOnly : public Component {
 public:
  Ref<SceneObject> target;

 protected:
  void LateUpdate() override {
    if (!target) return;
    std::optional<GamePhase> phase = RunControllers::Phase();
    bool shop = phase && *phase == GamePhase::Shop;
    if (target->activeSelf() != shop) target->SetActive(shop);
  }
};

Vec2 LayoutOf(Vec2 world) {
  return {Camera::kLayoutWidth * 0.5f + world.x * kLayoutPerUnit,
          Camera::kLayoutHeight * 0.5f - world.y * kLayoutPerUnit};
}

SceneObject* Point(SceneObject& parent, std::string name, Vec2 at) {
  SceneObject* point = SceneObject::Create(std::move(name), &parent);
  point->SetPosition(Vec3(at, 0));
  return point;
}

void BuildGoal(BattleField& field, Widget screen) {
  SceneObject* goal = SceneObject::Create("GoalLine", field.root.get());
  goal->SetPosition(Vec3(0, kGoalY, 0));
  auto& box = goal->AddComponent<BoxCollider>(Vec2(kGoalWidth, kGoalThickness));
  box.isTrigger = true;
  goal->AddComponent<GoalLineTrigger>();
  auto& line = goal->AddComponent<SpriteRenderer>();
  line.SetSprite("world/goal_line");
  line.sortingOrder = kGoalOrder;
  // The trigger follows a band on the screen's bottom edge; the keg stands behind it.
  Widget band = Node(screen, "GoalBand");
  float fromBottom = Camera::kLayoutHeight - LayoutOf({0, kGoalY}).y;
  band.Anchor({0.5f, 0}, {0.5f, 0}).Size({kGoalWidth * kLayoutPerUnit, kGoalThickness * kLayoutPerUnit});
  band.rect().SetAnchoredPosition({0, fromBottom});
  auto& sync = goal->AddComponent<GoalLineSync>();
  sync.uiGoalLine = &band.rect();
  sync.col = &box;
  field.goalLine = goal;

  SceneObject* keg = SceneObject::Create("Keg", goal);
  keg->SetTag("tower");
  keg->SetLocalPosition(Vec2(0, -kKegBelowGoal));
  auto& art = keg->AddComponent<SpriteRenderer>();
  art.SetSprite("world/keg");
  art.sortingOrder = kGoalOrder + 1;
  HPbar& bar = BuildHpBar(*keg, {0, kKegBarHeight}, kKegBarWidth);
  bar.object().GetComponent<SortingGroup>()->sortingLayer = SortingLayers::Id(kHpBarLayer);
  field.tower = keg;
  field.towerBar = &bar;
}

WaveSpawner& BuildSpawner(BattleField& field, const BattleFieldSettings& settings, FieldTemplates& keep) {
  SceneObject* root = SceneObject::Create("WaveSpawner", field.root.get());
  WaveSpawner& spawner = root->AddComponent<WaveSpawner>();
  spawner.stageDefinitions = *field.stages;
  if (!field.stages->empty()) spawner.stageDefinition = field.stages->front().definition.target;
  spawner.manualStageKey = std::string(settings.manualStageKey);
  spawner.storage = settings.storage;
  spawner.spawnPoints.clear();
  for (int lane = 0; lane < WaveSpawner::kMaxLanes; ++lane)
    spawner.spawnPoints.emplace_back(Point(*root, "Lane" + std::to_string(lane), {kLaneX[lane], kSpawnY}));
  spawner.bossSpawnPoints.emplace_back(Point(*root, "BossLane", {0, kBossSpawnY}));
  spawner.dropPoint = Point(*root, "DropPoint", {0, kLandingY});
  spawner.bossDropPoint = Point(*root, "BossDropPoint", {0, kBossLandingY});
  spawner.spawnedEnemyParent = field.enemies;
  EnemyTemplates* enemies = keep.enemies.get();
  spawner.enemyTemplates = [enemies](std::string_view id) { return enemies->Enemy(id); };
  return spawner;
}

std::unique_ptr<Template> IconTemplate() {
  return std::make_unique<Template>("ui/enemy_preview_icon", [](SceneObject& root) {
    root.AddComponent<RectTransform>().SetSizeDelta(kIconSize);
    auto& image = root.AddComponent<Image>();
    image.preserveAspect = true;
    root.AddComponent<Button>();
    root.AddComponent<EnemyIconItemUI>();
  });
}

void BuildPreview(BattleField& field, Widget screen, WaveSpawner& spawner, const Template& iconPrefab) {
  WavePreview& preview = field.preview;
  Widget shop = Node(screen, "ShopPreview").Fill();
  screen.object().AddComponent<ShopOnly>().target = &shop.object();

  Widget panel = Panel(shop, "NextWavePanel", PanelLook::Navy);
  panel.Size(kPreviewSize).At(Camera::kLayoutWidth * 0.5f, kPreviewY);
  // The flow writes the whole preview here; the layout shows its lines in the header and columns.
  Label& lines = Text(panel, "NextWave", "", theme::kSmall);
  Widget(lines.object()).Fill();
  lines.SetEnabled(false);
  preview.nextWave = &lines;
  auto& layout = panel.object().AddComponent<NextWaveLayout>();
  layout.panelSize = kPreviewSize;
  layout.source = &lines;
  Label& header = Text(lines.object(), "Header", "", theme::kSmall);
  header.layout.hAlign = HAlign::Left;
  header.layout.vAlign = VAlign::Middle;
  layout.header = &header;
  for (int i = 0; i < 2; ++i) {
    Label& kinds = Text(lines.object(), "Kinds" + std::to_string(i), "", theme::kSmall);
    kinds.layout.hAlign = HAlign::Left;
    kinds.layout.vAlign = VAlign::Top;
    layout.columns[i] = &kinds;
  }
  Widget icons = Grid(panel, "Icons", kIconSize, {10, 10}, 1);
  layout.icons = &icons.Get<GridLayout>();

  Label& warning = Centred(Text(panel, "BossWarning", "", theme::kBody, TextLook::Gold));
  warning.object().SetActive(false);
  preview.bossWarning = &warning;
  layout.warning = &warning.rectTransform();

  // The info panel, above the preview and closed until an icon is tapped.
  Widget info = Panel(screen, "EnemyInfo", PanelLook::Cream);
  info.Size(kInfoSize);
  Icon(info, "Icon", "enemies/goblin/icon", kInfoIcon).At(kInfoIcon.x * 0.5f + 30, kInfoSize.y * 0.5f);
  Label& name = Text(info, "Name", "", theme::kBody, TextLook::OnPanel);
  name.layout.hAlign = HAlign::Left;
  Widget(name.object()).Size({420, 56}).At(200 + 210, 50);
  Label& desc = Text(info, "Description", "", theme::kSmall, TextLook::OnPanel);
  desc.layout.hAlign = HAlign::Left;
  Widget(desc.object()).Size({420, 130}).At(200 + 210, 145);
  auto& infoPanel = info.object().AddComponent<EnemyInfoPanelUI>();
  infoPanel.root = &info.object();
  infoPanel.nameText = &name;
  infoPanel.descText = &desc;
  infoPanel.iconImage = info.object().FindChild("Icon")->GetComponent<Image>();
  infoPanel.panelRect = &info.rect();
  infoPanel.canvasRect = &screen.rect();
  // Below the icon, clear of the row.
  infoPanel.offset = {0, -(kIconSize.y * 0.5f + kInfoSize.y * 0.5f + 24)};
  info.object().SetActive(false);
  preview.info = &infoPanel;

  auto& row = panel.object().AddComponent<WaveEnemyIconPanelUI>();
  row.waveSpawner = &spawner;
  row.iconParent = &icons.object();
  row.iconPrefab = &iconPrefab;
  row.infoPanelUI = &infoPanel;
  preview.icons = &row;

  // The banner that blinks through a boss wave; the blinker sits on the screen, not on it.
  Widget banner = Panel(screen, "BossBanner", PanelLook::Ribbon);
  banner.Size(kBannerSize).At(Camera::kLayoutWidth * 0.5f, kBannerY);
  banner.Get<Image>().raycastTarget = false;
  Label& bannerText = Text(banner, "Text", "BOSS INCOMING!", theme::kTitle * 0.8f);
  Widget(bannerText.object()).Fill().rect().SetOffsets({60, 14}, {-60, -6});
  auto& say = banner.object().AddComponent<BannerText>();
  say.spawner = &spawner;
  say.text = &bannerText;
  auto& blinker = screen.object().AddComponent<BossWarningBlinker>();
  blinker.warningGO = &banner.object();
  banner.object().SetActive(false);
  preview.blinker = &blinker;
  preview.banner = &banner.object();
  spawner.bossBlinker = &blinker;
}

}  // namespace

BattleField BuildBattleField(const BattleFieldSettings& settings) {
  BattleField field;
  if (!settings.data || !settings.data->enemies || !settings.data->stages) {
    LogError("[BattleField] no battle data");
    return field;
  }
  const BattleData& data = *settings.data;
  field.stages = &data.stages->List(settings.stageList);
  if (field.stages->empty())
    LogWarning("[BattleField] no stage list \"" + std::string(settings.stageList) + "\"");

  // Everything is built dormant and wakes at the end, when the spawner has its stages.
  SceneObject* root = SceneObject::Create("Field");
  root->SetActive(false);
  field.root = root;
  auto& keep = root->AddComponent<FieldTemplates>();
  const AnimationSet* animations = AnimationSet::Current();
  std::string error;
  keep.enemies =
      EnemyTemplates::Build(data.enemies, animations ? animations->Controller("enemy") : nullptr, error);
  if (keep.enemies && data.units)
    keep.units =
        BattleTemplates::Build(data.units, animations ? animations->Controller("unit") : nullptr, error);
  if (!keep.enemies || !keep.units) {
    LogError("[BattleField] templates: " + error);
    Destroy(*root);
    return BattleField{};
  }
  auto iconPrefab = IconTemplate();
  TemplateLibrary::Register(*iconPrefab);
  const Template& icon = *iconPrefab;
  keep.extra.push_back(std::move(iconPrefab));

  Canvas& canvas = AddCanvas("FieldScreen", Canvas::Mode::Overlay, settings.screenOrder);
  field.screen = &canvas;
  keep.enemies->SetBurstCanvas(&canvas);
  Widget screen(canvas.object());

  SceneObject* backdrop = SceneObject::Create("Backdrop", root);
  backdrop->SetLocalScale(kBackdropScale);
  auto& art = backdrop->AddComponent<SpriteRenderer>();
  art.SetSprite(kDefaultBackdrop);
  art.sortingLayer = SortingLayers::Id("Background");
  art.sortingOrder = kBackdropOrder;

  field.enemies = SceneObject::Create("Enemies", root);
  SceneObject* vfx = SceneObject::Create("VFXRoot", root);
  vfx->SetTag("VFXRoot");
  field.vfxRoot = vfx;
  BuildGoal(field, screen);
  WaveSpawner& spawner = BuildSpawner(field, settings, keep);
  field.spawner = &spawner;
  auto& follow = backdrop->AddComponent<StageBackdrop>();
  follow.spawner = &spawner;
  follow.art = &art;
  backdrop->AddComponent<ViewFollow>();
  BuildPreview(field, screen, spawner, icon);

  root->SetActive(true);
  return field;
}

}  // namespace keg
