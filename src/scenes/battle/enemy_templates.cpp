#include "scenes/battle/enemy_templates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_catalog.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/enemies/enemy_projectile.h"
#include "battle/feedback/damage_popup.h"
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/looping_motions.h"
#include "battle/feedback/point_burst_fx.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/battle/hp_bar_art.h"
#include "scenes/battle/rig_figure.h"
#include "scenes/battle/unit_templates.h"

namespace keg {
namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kShadowPart = "shadow";
constexpr const char* kMainPart = "body";
// The collider sits on the figure's middle, which grows with its size.
constexpr float kBodyCentreHeight = 0.5f;
constexpr float kMissileRadius = 0.12f;
constexpr float kMissileScale = 0.7f;
// Below this a step is standing still; above it sideways the figure turns to face the way it goes.
constexpr float kWalkingStep = 0.002f;
constexpr float kTurningStep = 0.004f;

constexpr float kPopupTextSize = 40;
// A crowded wave throws dozens of numbers at once: the biggest hit stands out by about twice the
// smallest, not by five times, so that the numbers never hide the fight they describe.
constexpr float kPopupMaxScale = 1.5f;
constexpr float kPopupCriticalScale = 1.3f;
constexpr float kPopupPunch = 1.4f;
// World units a second: a number rises about a head's height before it fades, not into the top bar.
constexpr float kPopupRise = 0.9f;
constexpr float kGradeGlowScale = 1.1f;
constexpr float kGradeGlowLife = 0.45f;
constexpr Color kRareGlow = Color{0.35f, 0.65f, 1, 0.85f};
constexpr Color kHeroGlow = Color{0.75f, 0.45f, 1, 0.85f};
constexpr Color kLegendGlow = Color{1, 0.8f, 0.25f, 0.95f};
constexpr float kSparkScale = 0.7f;
constexpr float kSparkLife = 0.14f;
constexpr Vec2 kBurstPieceSize{64, 64};
constexpr float kBurstDistance = 150;  // layout units, from the enemy's screen point
// Game seconds over which a new enemy comes into sight: out of view above a 9:16 screen all along,
// seen on a taller one, where the enemies drop in from within the view.
constexpr float kFadeInSeconds = 0.35f;

// The figure's side of an enemy: its clips' hit frame reaches the enemy on the root, its walk
// clip plays while the enemy moves, and it turns to face the way it walks (the art faces left).
// The main part's flash is worn by every part, so the whole figure flashes on a hit.
// A new enemy's pictures, its bar's included, fade in from clear to their own alpha, from its wake
// on, so that its first frame does not flash. (The figure does it rather than a component of its
// own: the enemies' instance ids, which their drop-in pushes read, stay as they are.)
class EnemyFigure : public Component {
 public:
  Ref<Enemy> enemy;
  Ref<Animator> animator;
  Ref<SpriteRenderer> main;
  std::vector<Ref<SpriteRenderer>> parts;

 protected:
  void Awake() override {
    if (!enemy) return;
    for (SpriteRenderer* sprite : enemy->object().GetComponentsInChildren<SpriteRenderer>())
      _fading.push_back({sprite, sprite->color.a});
    Fade(0);
  }
  void Start() override { _last = enemy ? Vec2(enemy->object().position()) : Vec2(0, 0); }
  void LateUpdate() override {
    if (!enemy) return;
    if (!_fading.empty()) {
      _faded += Time().deltaTime;
      Fade(std::min(1.0f, _faded / kFadeInSeconds));
      if (_faded >= kFadeInSeconds) _fading.clear();
    }
    Vec2 now = Vec2(enemy->object().position());
    Vec2 step = now - _last;
    _last = now;
    if (animator && !enemy->isDead) animator->SetBool("IsMoving", glm::length(step) > kWalkingStep);
    if (std::abs(step.x) > kTurningStep && !enemy->isDead) {
      Vec3 scale = object().localScale();
      float facing = step.x > 0 ? -1.0f : 1.0f;
      object().SetLocalScale(Vec3(std::abs(scale.x) * facing, scale.y, scale.z));
    }
    if (!main) return;
    for (const Ref<SpriteRenderer>& part : parts)
      if (part) part->color = main->color;
  }
  void Fade(float share) {
    for (const auto& [sprite, alpha] : _fading)
      if (sprite) sprite->color.a = alpha * share;
  }
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue&) override {
    if (name == "PlayFootstep") return MessageValue{};
    if (name != "OnAttackHit") return std::nullopt;
    if (enemy) enemy->OnAttackHit();
    return MessageValue{};
  }

 private:
  Vec2 _last{0, 0};
  std::vector<std::pair<Ref<SpriteRenderer>, float>> _fading;
  float _faded = 0;
};

void BuildEnemy(SceneObject& root, const EnemyRecord& record, const Rig& rig,
                const std::shared_ptr<const AnimatorController>& animator, const Template* missile,
                Canvas* burstCanvas) {
  // The next wave's preview lines count enemies by their object's name.
  root.SetName(record.enemyTitle);
  root.SetLayer(kEnemyLayer);
  root.SetTag(kEnemyTag);
  auto& collider = root.AddComponent<CircleCollider>(record.bodyRadius);
  collider.SetOffset({0, kBodyCentreHeight * record.size});
  root.AddComponent<Rigidbody>().isKinematic = true;

  // Perspective overwrites the visual root's scale, so the art's size sits on a child.
  SceneObject* visual = SceneObject::Create("Visual", &root);
  visual->AddComponent<SortingGroup>();
  SceneObject* body = SceneObject::Create("Body", visual);
  body->SetLocalScale(record.size);
  SceneObject* figure = SceneObject::Create("Figure", body);
  BuildRigFigure(*figure, rig, record.ArtFolder());
  auto& anim = figure->AddComponent<Animator>();
  anim.SetController(animator);
  HPbar& bar = BuildHpBar(root, {0, record.hpBarHeight}, record.hpBarWidth, kEnemyHpFill);
  bar.object().GetComponent<SortingGroup>()->sortingLayer = SortingLayers::Id(kHpBarLayer);

  Enemy& enemy = root.AddComponent<Enemy>();
  static_cast<EnemySettings&>(enemy) = record;
  enemy.previewIcon = FindSprite(record.PreviewIcon());
  enemy.hpBar = &bar;
  enemy.animator = &anim;
  enemy.visualRoot = visual;
  enemy.hitScaleRoot = body;
  if (SceneObject* main = figure->FindChild(kMainPart)) enemy.sprite = main->GetComponent<SpriteRenderer>();
  enemy.hitSparkPrefab = TemplateLibrary::Find("fx/hit_spark");
  enemy.damagePopupPrefab = TemplateLibrary::Find("fx/damage_popup");
  enemy.pointBurstPrefab = TemplateLibrary::Find("fx/point_burst");
  enemy.projectilePrefab = missile;
  enemy.fxCanvas = burstCanvas;
  root.AddComponent<EnemyDropIn>();

  auto& look = figure->AddComponent<EnemyFigure>();
  look.enemy = &enemy;
  look.animator = &anim;
  look.main = enemy.sprite;
  for (SceneObject* part : figure->children())
    if (part->name() != kMainPart && part->name() != kShadowPart)
      if (auto* sr = part->GetComponent<SpriteRenderer>()) look.parts.emplace_back(sr);
}

std::unique_ptr<Template> Missile(const std::string& picture) {
  return std::make_unique<Template>("missiles/" + picture, [picture](SceneObject& root) {
    root.SetLocalScale(kMissileScale);
    root.AddComponent<SpriteRenderer>().SetSprite(picture);
    root.AddComponent<CircleCollider>(kMissileRadius).isTrigger = true;
    root.AddComponent<Rigidbody>().isKinematic = true;
    root.AddComponent<EnemyProjectile>();
  });
}

std::unique_ptr<Template> GradeGlow(const std::string& name, Color color, bool star) {
  return std::make_unique<Template>(name, [color, star](SceneObject& root) {
    root.SetLocalScale(kGradeGlowScale);
    auto& glow = root.AddComponent<SpriteRenderer>();
    glow.SetSprite(star ? "fx/star" : "fx/glow");
    glow.color = color;
    // Behind the number in the popup's group.
    glow.sortingOrder = -1;
    auto& pulse = root.AddComponent<GlowPulse>();
    pulse.scaleSpeed = 14;
    pulse.alphaSpeed = 14;
    root.AddComponent<AutoDestroyAfter>().life = kGradeGlowLife;
  });
}

void BuildDamagePopup(SceneObject& root) {
  auto& group = root.AddComponent<SortingGroup>();
  group.sortingLayer = SortingLayers::Id(kFxLayer);
  SceneObject* number = SceneObject::Create("Number", &root);
  auto& text = number->AddComponent<TextRenderer>();
  text.layout.size = kPopupTextSize;
  text.layout.hAlign = HAlign::Center;
  text.layout.vAlign = VAlign::Middle;
  text.layout.richText = false;
  auto& popup = root.AddComponent<DamagePopup>();
  popup.text = &text;
  popup.movePerSecond = {0, kPopupRise, 0};
  popup.maxScale = kPopupMaxScale;
  popup.criticalScale = kPopupCriticalScale;
  popup.popupScale = kPopupPunch;
  popup.rareFxPrefab = TemplateLibrary::Find("fx/grade_rare");
  popup.heroFxPrefab = TemplateLibrary::Find("fx/grade_hero");
  popup.legendFxPrefab = TemplateLibrary::Find("fx/grade_legend");
  popup.fxLifeOverride = kGradeGlowLife;
}

}  // namespace

std::unique_ptr<EnemyTemplates> EnemyTemplates::Build(
    const std::shared_ptr<const EnemyCatalog>& enemies,
    const std::shared_ptr<const AnimatorController>& enemyAnimator, std::string& error) {
  std::unique_ptr<EnemyTemplates> made(new EnemyTemplates());
  made->_enemies = enemies;

  // Effects first: the popup and the enemies look them up by name as they are built.
  made->Add(GradeGlow("fx/grade_rare", kRareGlow, false));
  made->Add(GradeGlow("fx/grade_hero", kHeroGlow, false));
  made->Add(GradeGlow("fx/grade_legend", kLegendGlow, true));
  made->Add(std::make_unique<Template>("fx/damage_popup", BuildDamagePopup));
  made->Add(std::make_unique<Template>("fx/hit_spark", [](SceneObject& root) {
    root.SetLocalScale(kSparkScale);
    auto& spark = root.AddComponent<SpriteRenderer>();
    spark.SetSprite("fx/spark");
    spark.sortingLayer = SortingLayers::Id(kFxLayer);
    root.AddComponent<AutoDestroyAfter>().life = kSparkLife;
  }));
  made->Add(std::make_unique<Template>("fx/point_burst", [](SceneObject& root) {
    root.AddComponent<RectTransform>().SetSizeDelta(kBurstPieceSize);
    auto& mug = root.AddComponent<Image>();
    mug.SetSprite("ui/icons/beer");
    mug.preserveAspect = true;
    mug.raycastTarget = false;
    root.AddComponent<PointBurstFx>().moveDistance = kBurstDistance;
  }));

  std::set<std::string> missiles;
  for (const EnemyRecord& record : enemies->enemies)
    if (!record.projectile.empty() && missiles.insert(record.projectile).second)
      made->Add(Missile(record.projectile));

  for (const EnemyRecord& record : enemies->enemies) {
    ReadResult<Rig> rig = LoadRig(record.RigFile());
    if (!rig) {
      error = rig.error;
      return nullptr;
    }
    const Template* missile =
        record.projectile.empty() ? nullptr : TemplateLibrary::Find("missiles/" + record.projectile);
    made->Add(std::make_unique<Template>(
        EnemyTemplateName(record.id),
        [&record, r = *rig, enemyAnimator, missile, self = made.get()](SceneObject& root) {
          BuildEnemy(root, record, r, enemyAnimator, missile, self->burstCanvas());
        }));
  }
  return made;
}

const Template* EnemyTemplates::Enemy(std::string_view id) const {
  std::string name = EnemyTemplateName(id);
  for (const auto& t : _templates)
    if (t->name() == name) return t.get();
  return nullptr;
}

const Template& EnemyTemplates::Add(std::unique_ptr<Template> t) {
  TemplateLibrary::Register(*t);
  _templates.push_back(std::move(t));
  return *_templates.back();
}

EnemyTemplates::~EnemyTemplates() {
  for (const auto& t : _templates) TemplateLibrary::Unregister(*t);
}

}  // namespace keg
