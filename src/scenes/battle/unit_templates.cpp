#include "scenes/battle/unit_templates.h"

#include <algorithm>

#include "battle/feedback/hp_bar.h"
#include "battle/feedback/looping_motions.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/skills/chain_lightning.h"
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
constexpr GradedLook kLegendHeal{"fx/heal_plus_legend", "fx/heal_plus", kLegendHalo, 1.45f, 0.75f};
constexpr int kHaloOrder = -1;  // behind the effect, within its group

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

void BuildUnit(SceneObject& root, const UnitDef& def, const UnitSettings& settings, const Rig& rig,
               const std::shared_ptr<const AnimatorController>& animator, const TotemSettings* totem) {
  root.SetLayer(kUnitLayer);
  // The stats come first, so that they have woken when the unit asks them for its HP.
  root.AddComponent<UnitStats>();
  auto& unit = root.AddComponent<Unit>();
  unit.unitId = def.id;
  unit.unitDef = &def;
  unit.settings = settings;
  root.AddComponent<UnitAttack>();
  root.AddComponent<UnitSkillTrigger>();
  // Every unit can chain lightning, so that a skill won for the whole army works on all of them.
  root.AddComponent<ChainLightningSkillHandler>().chainLightningSortingLayerName = kLightningLayer;
  auto& collider = root.AddComponent<CircleCollider>(kBodyRadius);
  collider.SetOffset(kBodyCentre);
  root.AddComponent<Rigidbody>().isKinematic = true;
  // The board's cells are UI themselves: with the UI check on, no drop would ever land.
  root.AddComponent<UnitDrag>().blockIfPointerOverUI = false;

  const std::string folder = "units/" + def.id;
  SceneObject* visual = SceneObject::Create("Visual", &root);
  visual->AddComponent<SortingGroup>();
  SceneObject* body = SceneObject::Create("Body", visual);
  SceneObject* figure = SceneObject::Create("Figure", body);
  BuildRigFigure(*figure, rig, folder, {kTopBadgePart});
  auto& anim = figure->AddComponent<Animator>();
  anim.SetController(animator);
  figure->AddComponent<UnitAnimationEventRelay>();
  figure->AddComponent<UnitFootstepEvent>();

  bool hasBadge = HasPart(rig, kBadgePart);
  auto& looks = body->AddComponent<UnitVisualController>();
  looks.visualData = LevelLooks(folder, hasBadge);
  looks.visualRoot = body;
  looks.targetAnimator = &anim;
  if (SceneObject* badge = figure->FindChild(hasBadge ? kBadgePart : "body"))
    looks.targetRenderer = badge->GetComponent<SpriteRenderer>();
  looks.hpRoot = &BuildHpBar(root, {0, kHpBarHeight}, kHpFillWidth).object();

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
  root.SetLayer(kUnitLayer);
  auto& healer = root.AddComponent<HealerUnit>();
  healer.unitId = def.id;
  healer.baseHP = std::max(def.baseHP, 1);
  healer.baseHeal = std::max(def.baseHeal, 1);
  healer.healProjectilePrefab = TemplateLibrary::Find(kHealShotTemplate);
  healer.combatStartYOffset = kHealerCombatStep;
  // Facing flips one renderer, which would tear a figure of parts apart: the healer turns none.
  healer.sprite = Ref<SpriteRenderer>(&SceneObject::Create("Facing", &root)->AddComponent<SpriteRenderer>());
  auto& collider = root.AddComponent<CircleCollider>(kBodyRadius);
  collider.SetOffset(kBodyCentre);
  root.AddComponent<Rigidbody>().isKinematic = true;

  const std::string folder = "units/" + def.id;
  SceneObject* visual = SceneObject::Create("Visual", &root);
  visual->AddComponent<SortingGroup>();
  SceneObject* body = SceneObject::Create("Body", visual);
  SceneObject* figure = SceneObject::Create("Figure", body);
  BuildRigFigure(*figure, rig, folder, {kTopBadgePart});
  auto& anim = figure->AddComponent<Animator>();
  anim.SetController(animator);
  healer.animator = Ref<Animator>(&anim);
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
  healer.hpBar = Ref<HPbar>(&bar);
  healer.visualController = Ref<UnitVisualController>(&looks);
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

void BuildShot(SceneObject& root, const std::string& sprite, bool faceMoveDirection, const GradedLook* look) {
  auto& picture = root.AddComponent<SpriteRenderer>();
  picture.SetSprite(sprite);
  auto& shot = root.AddComponent<HomingProjectile>();
  shot.faceMoveDirection = faceMoveDirection;
  shot.enemyLayer = LayerBit(kEnemyLayer);
  shot.rangeCirclePrefab = "fx/ring";
  shot.rangeCircleBaseWorldDiameter = kRingDiameter;
  if (!look) return;
  // The group keeps the halo behind the shot when the shot is lifted above everything in flight.
  root.AddComponent<SortingGroup>();
  shot.spriteTarget = &picture;
  root.SetLocalScale(Vec3(look->scale, look->scale, 1));
  AddHalo(root, *look, picture.sortingLayer);
}

std::unique_ptr<Template> Shot(const std::string& name, bool faceMoveDirection) {
  return std::make_unique<Template>(name, [name, faceMoveDirection](SceneObject& root) {
    BuildShot(root, name, faceMoveDirection, nullptr);
  });
}

std::unique_ptr<Template> GradedShot(const GradedLook& look) {
  return std::make_unique<Template>(
      look.name, [&look](SceneObject& root) { BuildShot(root, look.sprite, true, &look); });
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

  for (const char* name : {"fx/arrow", "fx/star", "fx/dragon_breath"}) made->Add(Shot(name, true));
  made->Add(Shot("fx/oak_barrel", false));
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
