#include "scenes/battle/unit_templates.h"

#include <algorithm>
#include <array>

#include "battle/feedback/hp_bar.h"
#include "battle/feedback/looping_motions.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/skills/chain_lightning.h"
#include "battle/skills/skill_fx.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/attack_hitbox.h"
#include "battle/units/heal_projectile.h"
#include "battle/units/healer_unit.h"
#include "battle/units/homing_projectile.h"
#include "battle/units/spell_totem.h"
#include "battle/units/unit.h"
#include "battle/units/unit_animation_events.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_settings.h"
#include "battle/units/unit_stats.h"
#include "board/drag/unit_drag.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "scenes/battle/hp_bar_art.h"
#include "scenes/battle/rig_figure.h"

namespace keg {
namespace {

constexpr float kPixelsPerUnit = 192;
constexpr float kBodyRadius = 0.32f;
constexpr Vec2 kBodyCentre{0, 0.45f};
// Just over the head of the tallest figure at level 3.
constexpr float kHpBarHeight = 1.15f;
constexpr float kHpFillWidth = 0.8f;
constexpr float kRingDiameter = 256 / kPixelsPerUnit;
constexpr float kHealShotRadius = 0.22f;
constexpr const char* kHealShotTemplate = "fx/heal_orb";
// As far down as the army steps for combat.
constexpr float kHealerCombatStep = 1.6f;
constexpr float kTombstoneHalfHeight = 90 / kPixelsPerUnit;
// Levels look grander: a little larger, and a badge (the rig's lv2 part, lv3 at level 3).
constexpr float kLevelScale[] = {1.0f, 1.06f, 1.12f};
constexpr const char* kBadgePart = "lv2";
constexpr const char* kTopBadgePart = "lv3";
// The cells a totem covers glow in the colour of what it gives.
struct TotemCellLook {
  const char* name;
  Color tint;
};
constexpr TotemCellLook kTotemCells[] = {
    {"fx/totem_cell_attack", {1, 0.45f, 0.3f, 0.8f}},
    {"fx/totem_cell_heal", {0.45f, 1, 0.5f, 0.8f}},
    {"fx/totem_cell_health", {1, 0.85f, 0.35f, 0.8f}},
    {"fx/totem_cell_speed", {0.5f, 0.8f, 1, 0.8f}},
};
// The type tag over a unit in the shop, readable at a glance (its picture is half a unit wide).
constexpr float kTypeTagScale = 0.55f;
// Lightning draws above every actor.
constexpr const char* kLightningLayer = "FX";
// Rarer units throw, swing and heal with more: the same picture a little larger, with a halo of
// the rarity's colour behind it. A hitbox keeps its size, so only its halo grows.
constexpr Color kRareHalo{0.35f, 0.65f, 1, 0.6f};
constexpr Color kHeroHalo{0.75f, 0.45f, 1, 0.65f};
constexpr Color kLegendHalo{1, 0.8f, 0.25f, 0.85f};
struct GradedLook {
  const char* name;
  const char* sprite;
  Color halo;
  float scale;      // of the whole effect; 1 for a hitbox
  float haloScale;  // of the 128-pixel glow, on top of the effect's scale
};
constexpr GradedLook kGradedShots[] = {
    {"fx/arrow_rare", "fx/arrow", kRareHalo, 1.15f, 0.5f},
    {"fx/star_rare", "fx/star", kRareHalo, 1.15f, 0.6f},
    {"fx/star_hero", "fx/star", kHeroHalo, 1.3f, 0.7f},
};
constexpr GradedLook kGradedSlashes[] = {
    {"fx/slash_hero", "fx/slash", kHeroHalo, 1, 1.2f},
    {"fx/slash_legend", "fx/slash", kLegendHalo, 1, 1.6f},
};
// Lightning from a rarer unit is a wider bolt over a glow of its rarity's colour.
constexpr std::array<ChainLightningLook, 4> kGradedLightning{{
    {1, {0, 0, 0, 0}, 3},
    {1.25f, kRareHalo.WithAlpha(0.45f), 3},
    {1.5f, kHeroHalo.WithAlpha(0.5f), 3.2f},
    {1.9f, kLegendHalo.WithAlpha(0.6f), 3.5f},
}};
constexpr GradedLook kLegendHeal{"fx/heal_plus_legend", "fx/heal_plus", kLegendHalo, 1.45f, 0.75f};
constexpr int kHaloOrder = -1;  // behind the effect, within its group
// Where a thrown thing bursts, the ring of its reach holds a puff of smoke, or for a legend a
// burst of fire in a gold ring. Both are drawn on the ring's 256-pixel canvas and scaled with it.
struct BlastLook {
  const char* name;
  const char* burst;
  Color ring;
  float burstScale;  // of the ring's diameter
};
constexpr BlastLook kBlast{"fx/blast", "fx/smoke", Color{1, 1, 1, 0.9f}, 0.9f};
constexpr BlastLook kLegendBlast{"fx/blast_legend", "fx/explosion", kLegendHalo, 0.6f};
constexpr float kBlastLife = 0.25f;  // as long as the ring it stands in
constexpr float kBlastPop = 0.5f;
struct ShotLook {
  const char* name;
  bool faceMoveDirection;
  const char* blast;
};
constexpr ShotLook kShots[] = {
    {"fx/arrow", true, "fx/ring"},
    {"fx/star", true, "fx/ring"},
    {"fx/dragon_breath", true, kLegendBlast.name},
    {"fx/oak_barrel", false, kBlast.name},
};

std::shared_ptr<const UnitVisualData> LevelLooks(const std::string& folder, bool hasBadge) {
  auto data = std::make_shared<UnitVisualData>();
  for (int level = 1; level <= 3; ++level) {
    UnitVisualData::Stage stage;
    stage.minLevel = stage.maxLevel = level;
    stage.localScale = Vec3(kLevelScale[level - 1], kLevelScale[level - 1], 1);
    if (hasBadge) {
      stage.sprite = folder + "/" + (level == 3 ? kTopBadgePart : kBadgePart);
      // No badge at level 1.
      if (level == 1) stage.tint = Color::White().WithAlpha(0);
    }
    data->stages.push_back(stage);
  }
  return data;
}

bool HasPart(const Rig& rig, std::string_view name) {
  return std::any_of(rig.parts.begin(), rig.parts.end(), [&](const RigPart& p) { return p.name == name; });
}

void BuildTotem(SceneObject& root, const TotemSettings& settings) {
  auto& totem = root.AddComponent<SpellTotem>();
  static_cast<TotemSettings&>(totem) = settings;
  // A separate object, so that hiding it in combat leaves the totem working.
  totem.visualRoot = root.FindChild("Visual");
}

// The circle both kinds of unit are hit and found by, on the unit layer.
void AddBody(SceneObject& root) {
  root.SetLayer(kUnitLayer);
  auto& collider = root.AddComponent<CircleCollider>(kBodyRadius);
  collider.SetOffset(kBodyCentre);
  root.AddComponent<Rigidbody>().isKinematic = true;
}

// What both kinds of unit show: under "Visual" the rig figure with its animator and its level
// looks, and the HP bar over its head.
struct Figure {
  Animator& animator;
  UnitVisualController& looks;
  HPbar& hpBar;
};

Figure BuildFigure(SceneObject& root, const UnitDef& def, const Rig& rig,
                   const std::shared_ptr<const AnimatorController>& animator) {
  const std::string folder = "units/" + def.id;
  SceneObject* visual = SceneObject::Create("Visual", &root);
  visual->AddComponent<SortingGroup>();
  SceneObject* body = SceneObject::Create("Body", visual);
  SceneObject* figure = SceneObject::Create("Figure", body);
  BuildRigFigure(*figure, rig, folder, {kTopBadgePart});
  auto& anim = figure->AddComponent<Animator>();
  anim.SetController(animator);
  figure->AddComponent<UnitAnimationEventRelay>();

  const bool hasBadge = HasPart(rig, kBadgePart);
  auto& looks = body->AddComponent<UnitVisualController>();
  looks.visualData = LevelLooks(folder, hasBadge);
  looks.visualRoot = body;
  looks.targetAnimator = &anim;
  if (SceneObject* badge = figure->FindChild(hasBadge ? kBadgePart : "body"))
    looks.targetRenderer = badge->GetComponent<SpriteRenderer>();
  HPbar& bar = BuildHpBar(root, {0, kHpBarHeight}, kHpFillWidth);
  looks.hpRoot = &bar.object();
  return {anim, looks, bar};
}

void BuildUnit(SceneObject& root, const UnitDef& def, const UnitSettings& settings, const Rig& rig,
               const std::shared_ptr<const AnimatorController>& animator, const TotemSettings* totem) {
  // The stats come first, so that they have woken when the unit asks them for its HP.
  root.AddComponent<UnitStats>();
  auto& unit = root.AddComponent<Unit>();
  unit.unitId = def.id;
  unit.unitDef = &def;
  unit.settings = settings;
  root.AddComponent<UnitAttack>();
  root.AddComponent<UnitSkillTrigger>();
  // Every unit can chain lightning, so that a skill won for the whole army works on all of them.
  auto& lightning = root.AddComponent<ChainLightningSkillHandler>();
  lightning.chainLightningSortingLayerName = kLightningLayer;
  lightning.gradeLooks = kGradedLightning;
  AddBody(root);
  // The board's cells are UI themselves: with the UI check on, no drop would ever land.
  root.AddComponent<UnitDrag>().blockIfPointerOverUI = false;

  Figure figure = BuildFigure(root, def, rig, animator);
  figure.animator.object().AddComponent<UnitFootstepEvent>();

  unit.settings.shopTypeIcon.iconLocalScale = Vec3(kTypeTagScale, kTypeTagScale, 1);
  // Authored settings name the visual root; the main sprite is the body.
  if (unit.settings.render.visualRoot.empty()) unit.settings.render.visualRoot = "Visual";
  if (unit.settings.anim.sprite.empty()) unit.settings.anim.sprite = "Visual/Body/Figure/body";
  if (unit.settings.flat.anim.sprite.empty()) unit.settings.flat.anim.sprite = "Visual/Body/Figure/body";
  if (totem) BuildTotem(root, *totem);
}

// The card shop's healer: the unit's own figure over a HealerUnit, which walks to the most hurt
// ally in combat and heals it with heal orbs.
void BuildHealer(SceneObject& root, const UnitDef& def, const Rig& rig,
                 const std::shared_ptr<const AnimatorController>& animator) {
  auto& healer = root.AddComponent<HealerUnit>();
  healer.unitId = def.id;
  healer.baseHP = std::max(def.baseHP, 1);
  healer.baseHeal = std::max(def.baseHeal, 1);
  healer.healProjectilePrefab = TemplateLibrary::Find(kHealShotTemplate);
  healer.combatStartYOffset = kHealerCombatStep;
  // Facing flips one renderer, which would tear a figure of parts apart: the healer turns none.
  healer.sprite = Ref<SpriteRenderer>(&SceneObject::Create("Facing", &root)->AddComponent<SpriteRenderer>());
  AddBody(root);

  Figure figure = BuildFigure(root, def, rig, animator);
  healer.animator = Ref<Animator>(&figure.animator);
  healer.hpBar = Ref<HPbar>(&figure.hpBar);
  healer.visualController = Ref<UnitVisualController>(&figure.looks);
}

// A soft disc of the rarity's colour behind an effect, on the effect's own sorting layer.
void AddHalo(SceneObject& root, const GradedLook& look, int layer) {
  SceneObject* halo = SceneObject::Create("Halo", &root);
  halo->SetLocalScale(Vec3(look.haloScale, look.haloScale, 1));
  auto& glow = halo->AddComponent<SpriteRenderer>();
  glow.SetSprite("fx/glow");
  glow.color = look.halo;
  glow.sortingLayer = layer;
  glow.sortingOrder = kHaloOrder;
}

void BuildShot(SceneObject& root, const std::string& sprite, bool faceMoveDirection, const char* blast,
               const GradedLook* look) {
  auto& picture = root.AddComponent<SpriteRenderer>();
  picture.SetSprite(sprite);
  auto& shot = root.AddComponent<HomingProjectile>();
  shot.faceMoveDirection = faceMoveDirection;
  shot.enemyLayer = LayerBit(kEnemyLayer);
  shot.rangeCirclePrefab = blast;
  shot.rangeCircleBaseWorldDiameter = kRingDiameter;
  if (!look) return;
  // The group keeps the halo behind the shot when the shot is lifted above everything in flight.
  root.AddComponent<SortingGroup>();
  shot.spriteTarget = &picture;
  root.SetLocalScale(Vec3(look->scale, look->scale, 1));
  AddHalo(root, *look, picture.sortingLayer);
}

std::unique_ptr<Template> Shot(const ShotLook& look) {
  return std::make_unique<Template>(look.name, [&look](SceneObject& root) {
    BuildShot(root, look.name, look.faceMoveDirection, look.blast, nullptr);
  });
}

std::unique_ptr<Template> GradedShot(const GradedLook& look) {
  return std::make_unique<Template>(
      look.name, [&look](SceneObject& root) { BuildShot(root, look.sprite, true, "fx/ring", &look); });
}

std::unique_ptr<Template> Blast(const BlastLook& look) {
  return std::make_unique<Template>(look.name, [&look](SceneObject& root) {
    auto& ring = root.AddComponent<SpriteRenderer>();
    ring.SetSprite("fx/ring");
    ring.color = look.ring;
    root.AddComponent<SortingGroup>();
    SceneObject* burst = SceneObject::Create("Burst", &root);
    burst->SetLocalScale(Vec3(look.burstScale, look.burstScale, 1));
    burst->AddComponent<SpriteRenderer>().SetSprite(look.burst);
    auto& fade = burst->AddComponent<SkillFxFade>();
    fade.lifeTime = kBlastLife;
    fade.popScale = kBlastPop;
  });
}

void BuildSlash(SceneObject& root, const GradedLook* look) {
  auto& sprite = root.AddComponent<SpriteRenderer>();
  sprite.SetSprite("fx/slash");
  sprite.sortingLayer = SortingLayers::Id("FX");
  root.AddComponent<BoxCollider>().isTrigger = true;
  root.AddComponent<AttackHitbox2D>();
  if (!look) return;
  root.AddComponent<SortingGroup>().sortingLayer = sprite.sortingLayer;
  AddHalo(root, *look, sprite.sortingLayer);
}

void BuildHealPlus(SceneObject& root, const GradedLook* look) {
  auto& sprite = root.AddComponent<SpriteRenderer>();
  sprite.SetSprite("fx/heal_plus");
  sprite.sortingLayer = SortingLayers::Id("FX");
  if (look) {
    root.SetLocalScale(Vec3(look->scale, look->scale, 1));
    root.AddComponent<SortingGroup>().sortingLayer = sprite.sortingLayer;
    AddHalo(root, *look, sprite.sortingLayer);
  }
  root.AddComponent<GlowPulse>();
}

}  // namespace

std::string HealerTemplateName(std::string_view unitId) {
  return "healers/" + std::string(unitId);
}

std::unique_ptr<BattleTemplates> BattleTemplates::Build(
    const std::shared_ptr<const UnitDatabase>& units,
    const std::shared_ptr<const AnimatorController>& unitAnimator, std::string& error) {
  std::unique_ptr<BattleTemplates> made(new BattleTemplates());
  made->_units = units;
  ReadResult<TotemTable> totems = TotemTable::Load();
  if (!totems) {
    error = totems.error;
    return nullptr;
  }
  made->_totems = std::make_shared<TotemTable>(std::move(*totems));
  for (const UnitDef& def : units->units) {
    if (def.prefab.empty()) continue;
    ReadResult<Rig> rig = LoadRig(UnitRigFile(def.prefab));
    if (!rig) {
      error = rig.error;
      return nullptr;
    }
    ReadResult<UnitSettings> settings = LoadUnitSettings(UnitTemplateSettingsFile(def.prefab));
    if (!settings) {
      error = settings.error;
      return nullptr;
    }
    const TotemSettings* totem = made->_totems->Find(def.id);
    made->Add(std::make_unique<Template>(
        def.prefab, [&def, s = *settings, r = *rig, unitAnimator, totem](SceneObject& root) {
          BuildUnit(root, def, s, r, unitAnimator, totem);
        }));
    if (def.IsHealer() && !totem)
      made->Add(std::make_unique<Template>(
          HealerTemplateName(def.id),
          [&def, r = *rig, unitAnimator](SceneObject& root) { BuildHealer(root, def, r, unitAnimator); }));
  }

  for (const ShotLook& look : kShots) made->Add(Shot(look));
  for (const BlastLook* look : {&kBlast, &kLegendBlast}) made->Add(Blast(*look));
  made->Add(std::make_unique<Template>(kHealShotTemplate, [](SceneObject& root) {
    root.AddComponent<SpriteRenderer>().SetSprite(kHealShotTemplate);
    root.AddComponent<CircleCollider>(kHealShotRadius).isTrigger = true;
    root.AddComponent<Rigidbody>().isKinematic = true;
    root.AddComponent<HealProjectile>();
  }));
  for (const GradedLook& look : kGradedShots) made->Add(GradedShot(look));
  made->Add(std::make_unique<Template>("fx/slash", [](SceneObject& root) { BuildSlash(root, nullptr); }));
  for (const GradedLook& look : kGradedSlashes)
    made->Add(std::make_unique<Template>(look.name, [&look](SceneObject& root) { BuildSlash(root, &look); }));
  made->Add(
      std::make_unique<Template>("fx/heal_plus", [](SceneObject& root) { BuildHealPlus(root, nullptr); }));
  made->Add(std::make_unique<Template>(kLegendHeal.name,
                                       [](SceneObject& root) { BuildHealPlus(root, &kLegendHeal); }));
  made->Add(std::make_unique<Template>(
      "fx/ring", [](SceneObject& root) { root.AddComponent<SpriteRenderer>().SetSprite("fx/ring"); }));
  for (const TotemCellLook& look : kTotemCells) {
    made->Add(std::make_unique<Template>(look.name, [look](SceneObject& root) {
      auto& sprite = root.AddComponent<SpriteRenderer>();
      sprite.SetSprite("fx/totem_cell");
      sprite.color = look.tint;
      auto& pulse = root.AddComponent<GlowPulse>();
      pulse.scaleAmount = 0.04f;
      pulse.scaleSpeed = 3;
      pulse.minAlpha = 0.45f;
      pulse.alphaSpeed = 3;
    }));
  }
  made->Add(std::make_unique<Template>("world/tombstone", [](SceneObject& root) {
    auto& sprite = root.AddComponent<SpriteRenderer>();
    sprite.SetSprite("world/tombstone");
    // Stands on the spot where the unit stood.
    sprite.offset = Vec2(0, kTombstoneHalfHeight);
  }));
  return made;
}

void BattleTemplates::Add(std::unique_ptr<Template> t) {
  TemplateLibrary::Register(*t);
  _templates.push_back(std::move(t));
}

BattleTemplates::~BattleTemplates() {
  for (const auto& t : _templates) TemplateLibrary::Unregister(*t);
}

}  // namespace keg
