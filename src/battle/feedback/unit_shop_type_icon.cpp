/*
 * Keeps a tag sprite above its unit by deciding afresh, after each frame's updates, whether it
 * should show, which picture it carries and where it sits. The picture comes from a lookup
 * function shared by all units, and the last bound type is remembered so that the lookup is not
 * repeated while the picture holds. Placement runs only once a picture is known to be showing.
 */
#include "battle/feedback/unit_shop_type_icon.h"

#include <cmath>

#include "battle/feedback/unit_visual_controller.h"
#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

constexpr const char* kIconName = "_ShopTypeIcon";
constexpr float kZeroScale = 1e-4f;

// A function-local static is built on first use, so a source may be set during start-up whatever
// the order of other statics.
UnitShopTypeIcon::TagSpriteSource& Source() {
  static UnitShopTypeIcon::TagSpriteSource source;
  return source;
}

const Sprite* FindTypeTagSprite(UnitDef::UnitType type) {
  return Source() ? Source()(type) : nullptr;
}

ShopTypeIconSettings SettingsOf(const Unit* unit) {
  return unit ? unit->cfg().shopTypeIcon : ShopTypeIconSettings{};
}

// Only values near zero are replaced by 1. Negative scales pass through, so a mirrored unit
// cancels its own flip.
float SafeDivisor(float scale) {
  return std::abs(scale) < kZeroScale ? 1 : scale;
}

}  // namespace

void UnitShopTypeIcon::SetTypeTagSpriteSource(TagSpriteSource source) {
  Source() = std::move(source);
}

void UnitShopTypeIcon::Awake() {
  unit = GetComponent<Unit>();
  visualController = object().GetComponentInChildren<UnitVisualController>(true);
  EnsureIcon();
  RefreshIcon(true);
}

// Reuses a child of that name if the object already has one, so no second icon is made. The
// renderer starts disabled, which matches lastVisibleState being false.
void UnitShopTypeIcon::EnsureIcon() {
  if (iconRenderer) return;
  SceneObject* icon = object().FindChild(kIconName);
  if (!icon) icon = SceneObject::Create(kIconName, &object());
  iconTransform = icon;
  iconRenderer = icon->GetComponent<SpriteRenderer>();
  if (!iconRenderer) iconRenderer = &icon->AddComponent<SpriteRenderer>();
  icon->SetLocalScale(SettingsOf(unit.get()).iconLocalScale);
  iconRenderer->SetEnabled(false);
}

void UnitShopTypeIcon::RefreshIcon(bool forceSpriteRefresh) {
  SpriteRenderer* icon = iconRenderer.get();
  if (!icon) return;
  const Unit* owner = unit.get();
  const RunController* live = RunControllers::SlotMachine();
  bool wanted = owner && owner->cfg().shopTypeIcon.enabled && owner->unitDef && !owner->IsDead() && live &&
                live->phase == GamePhase::Shop;
  if (!wanted) {
    // Runs every frame outside the shop, so the renderer is touched only on the change from shown
    // to hidden.
    if (lastVisibleState) icon->SetEnabled(false);
    lastVisibleState = false;
    return;
  }
  UnitDef::UnitType type = owner->unitDef->type;
  // The check for an absent sprite repeats the lookup each frame until a picture is found, so a
  // source registered late still takes effect.
  if (forceSpriteRefresh || !lastBoundType || *lastBoundType != type || !icon->sprite()) {
    icon->SetSprite(FindTypeTagSprite(type));
    lastBoundType = type;
  }
  bool shown = icon->sprite() != nullptr;
  icon->SetEnabled(shown);
  lastVisibleState = shown;
  if (!shown) return;
  const SpriteRenderer* tracked = FindTrackedSprite();
  trackedUnitRenderer = const_cast<SpriteRenderer*>(tracked);
  Place(tracked);
}

SpriteRenderer* UnitShopTypeIcon::FindTrackedSprite() const {
  if (const UnitVisualController* visual = visualController.get())
    if (SpriteRenderer* target = visual->targetRenderer.get()) return target;
  // The icon's own renderer must be skipped: following its own bounds, the tag would climb a
  // little each frame.
  for (SpriteRenderer* renderer : object().GetComponentsInChildren<SpriteRenderer>(true))
    if (renderer != iconRenderer.get()) return renderer;
  return nullptr;
}

void UnitShopTypeIcon::Place(const SpriteRenderer* tracked) {
  SceneObject* icon = iconTransform.get();
  if (!icon) return;
  ShopTypeIconSettings settings = SettingsOf(unit.get());
  if (tracked && tracked->sprite()) {
    Rect bounds = tracked->worldBounds();
    icon->SetPosition(Vec3(bounds.center().x + settings.followSpriteExtraX,
                           bounds.y + bounds.height + settings.followSpriteExtraY, object().position().z));
    SortPlace place = OutermostSortPlace(*tracked, tracked->sortingLayer, tracked->sortingOrder);
    iconRenderer->sortingLayer = place.layer;
    iconRenderer->sortingOrder = place.order + settings.sortingOrderOffset;
  } else {
    icon->SetLocalPosition(settings.fallbackLocalOffset);
  }
  // One size on screen whatever the unit's scale.
  Vec3 world = object().lossyScale();
  Vec3 scale = settings.iconLocalScale;
  // Dividing by the unit's world scale cancels it: 0.24 on a unit scaled to 2 becomes 0.12
  // locally, which is 0.24 again in the world.
  icon->SetLocalScale(
      Vec3(scale.x / SafeDivisor(world.x), scale.y / SafeDivisor(world.y), scale.z / SafeDivisor(world.z)));
}

}  // namespace keg
