/*
 * Sizes, colours and animates one damage number from a single InitScaled call. The damage becomes
 * a ratio from 0 to 1, which sets both the text scale and the sorting order; grade and critical
 * flag choose the look and the effect. A tween then moves the popup, applies PunchAt and AlphaAt
 * to the text, and destroys the object at its end.
 */
#include "battle/feedback/damage_popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/rounding.h"
#include "engine/render/animation/animator.h"
#include "engine/render/animation/simple_animation.h"
#include "engine/render/sorting.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kMinLife = 0.05f;
constexpr float kTiny = 0.0001f;
constexpr float kDefaultFxLength = 0.4f;

float Clamp(float v, float lo, float hi) {
  return std::min(hi, std::max(lo, v));
}

}  // namespace

void DamagePopup::Awake() {
  if (!text) text = object().GetComponentInChildren<TextRenderer>(true);
  _sg = object().GetComponentInChildren<SortingGroup>(true);
}

// Maps damage to 0..1, either against the strongest placed base damage or within a fixed range.
// With the default range of 200 to 1500, a hit of 850 gives 650 / 1300 = 0.5.
float DamagePopup::ScaleRatio(int damage, int maxBaseDamage) const {
  float value = float(std::max(0, damage));
  float ratio;
  if (scaleReference == ScaleReference::MaxPlacedBaseDamage) {
    ratio = value / float(std::max(1, maxBaseDamage));
  } else {
    int lo = std::max(0, minDamageForScale);
    // Keeps the range at least 1 wide, so the division below never meets zero.
    int hi = std::max(lo + 1, maxDamageForScale);
    ratio = (value - float(lo)) / float(hi - lo);
  }
  return Clamp01(ratio);
}

float DamagePopup::TextScaleFor(float ratio, bool isCritical) const {
  if (!useProportionalScale) return isCritical ? criticalScale : normalScale;
  // The floor on the power matters at ratio 0: a power of 0 would make pow return 1 and give the
  // weakest hit the largest scale.
  float curve = Clamp01(std::pow(ratio, std::max(kTiny, proportionalPower)));
  float s = minScale + (maxScale - minScale) * curve;
  // Critical scale multiplies the proportional one: by default ratio 0.5 gives 1.5, and a critical
  // hit 1.5 * 1.8 = 2.7.
  if (isCritical) s *= criticalScale;
  return std::max(0.01f, s);
}

int DamagePopup::SortingOrderFor(float ratio) const {
  // With the defaults, ratio 0.5 gives order 300.
  return RoundHalfEven(float(minSortingOrder) + Clamp01(ratio) * float(maxSortingOrder - minSortingOrder));
}

// Rises from 1 to popupScale with a cubic ease-out, then falls back to 1 linearly over the rest of
// the life. By default the factor is 1.7 at 0.09 s, 1.8 at 0.18 s and 1.4 at 0.69 s.
float DamagePopup::PunchAt(float age) const {
  float life = std::max(kTiny, lifeTime);
  if (age <= popupDuration) {
    float u = 1 - Clamp01(age / popupDuration);
    return 1 + (1 - u * u * u) * (popupScale - 1);
  }
  float back = Clamp01((age - popupDuration) / std::max(kTiny, life - popupDuration));
  return popupScale + back * (1 - popupScale);
}

// Opaque until fadeOutStartRatio of the life has passed, then linear to 0. By default the fade
// starts at 0.54 s and alpha is 0.5 at 0.87 s.
float DamagePopup::AlphaAt(float age) const {
  float b = Clamp01(age / std::max(kTiny, lifeTime));
  if (b < fadeOutStartRatio) return 1;
  return 1 - Clamp01((b - fadeOutStartRatio) / std::max(kTiny, 1 - fadeOutStartRatio));
}

const DamagePopup::GradeGradient& DamagePopup::GetGradeGradient(HitGrade grade) const {
  switch (grade) {
    case HitGrade::Legend:
      return legendGradient;
    case HitGrade::Hero:
      return heroGradient;
    case HitGrade::Rare:
      return rareGradient;
    default:
      return normalGradient;
  }
}

// Place the popup before calling this: the drift starts from its position at the call, and so does
// the effect. Without a text the popup still drifts, spawns its effect and expires.
void DamagePopup::InitScaled(int damage, bool isCritical, HitGrade grade, int maxBaseDamageAmongUnits) {
  float ratio = ScaleRatio(damage, maxBaseDamageAmongUnits);
  if (text) {
    text->SetText(std::to_string(damage));
    text->layout.wrap = false;
    float scale = TextScaleFor(ratio, isCritical) * textWorldScale;
    _popupBaseScale = Vec3(scale, scale, 1);
    text->object().SetLocalScale(_popupBaseScale);
    text->style.alpha = 1;
    ApplyLook(isCritical, grade);
  }
  SpawnGradeFx(grade);
  if (_sg) _sg->sortingOrder = SortingOrderFor(ratio);

  float life = std::max(kMinLife, lifeTime);
  _popupStartTime = Time().time;
  // Only a record for dieAt(); the tween below does the destroying.
  _dieAt = _popupStartTime + life;
  Vec3 start = object().position();
  StartRoutine(Tween(life, Clock::Game, [this, start, life](float t) {
    float age = t * life;
    // Computed from the start rather than added up, so the path does not depend on frame rate, and
    // a move made elsewhere is overwritten. The default drift totals 2.5 * 1.2 = 3 units.
    object().SetPosition(start + movePerSecond * age);
    if (usePopupAnimation && text) {
      text->object().SetLocalScale(_popupBaseScale * PunchAt(age));
      text->style.alpha = AlphaAt(age);
    }
    if (t >= 1) Destroy(object());
  }));
}

void DamagePopup::ApplyLook(bool isCritical, HitGrade grade) {
  TextStyle& style = text->style;
  if (useGradient) {
    // A critical hit overrides the grade's colours, though its grade still picks the effect.
    const GradeGradient& g = isCritical ? criticalGradient : GetGradeGradient(grade);
    style.color = Color::White();
    style.gradient = true;
    // The style's corners run bottom left, bottom right, top right, top left.
    style.gradientCorners[0] = g.bottomLeft;
    style.gradientCorners[1] = g.bottomRight;
    style.gradientCorners[2] = g.topRight;
    style.gradientCorners[3] = g.topLeft;
  } else {
    style.gradient = false;
    style.color = Color::White();
  }
  if (useOutline) {
    style.outlineColor = isCritical ? criticalOutlineColor : outlineColor;
    style.outlineWidth = Clamp01(outlineWidth);
    style.outlineSoftness = Clamp01(outlineSoftness);
  } else {
    style.outlineWidth = 0;
  }
  // The critical addition counts only while useFaceDilate is on.
  style.dilate = useFaceDilate ? Clamp(faceDilate + (isCritical ? criticalFaceDilateAdd : 0), -1, 1) : 0;
  if (useUnderlay) {
    style.underlayColor = isCritical ? criticalUnderlayColor : underlayColor;
    style.underlayOffset = {underlayOffsetX, underlayOffsetY};
    style.underlaySoftness = Clamp01(underlaySoftness);
  } else {
    // Zero alpha hides the underlay while keeping its colour channels.
    style.underlayColor = style.underlayColor.WithAlpha(0);
    style.underlayOffset = {0, 0};
    style.underlaySoftness = 0;
  }
}

void DamagePopup::SpawnGradeFx(HitGrade grade) {
  const Template* prefab = nullptr;
  if (grade == HitGrade::Rare) prefab = rareFxPrefab;
  if (grade == HitGrade::Hero) prefab = heroFxPrefab;
  if (grade == HitGrade::Legend) prefab = legendFxPrefab;
  // Normal hits, and grades with no prefab assigned, end here without an effect.
  if (!prefab) return;
  SceneObject* fx = prefab->Instantiate(nullptr, object().position() + fxOffset);
  if (!fx) return;
  if (fxFollowPopup) {
    fx->SetParent(&object(), false);
    // Once parented, the offset is relative to the popup, so the effect drifts along with it.
    fx->SetLocalPosition(fxOffset);
    fx->SetLocalRotation(0);
    fx->SetLocalScale(Vec3(1, 1, 1));
  }
  if (Animator* animator = fx->GetComponentInChildren<Animator>(true)) {
    animator->Rebind();
    animator->Update(0);
  }
  if (SimpleAnimation* legacy = fx->GetComponentInChildren<SimpleAnimation>(true)) legacy->Play();
  if (autoDestroyFx) {
    // A positive override wins over the clip's length; kMinLife bounds either.
    float life = fxLifeOverride > 0 ? fxLifeOverride : GetAnimLengthApprox(*fx);
    Destroy(*fx, std::max(kMinLife, life));
  }
}

void DamagePopup::FinishAll() {
  for (DamagePopup* popup : World::Current().FindObjectsOfType<DamagePopup>(true)) Destroy(popup->object());
}

// Takes the first state that has a clip, in the controller's order, which need not be the state
// playing. An animator without clips falls through to SimpleAnimation, then to the default.
float DamagePopup::GetAnimLengthApprox(const SceneObject& fx) {
  if (Animator* animator = fx.GetComponentInChildren<Animator>(true)) {
    const auto& controller = animator->controller();
    if (controller)
      for (const AnimatorState& state : controller->states)
        if (state.clip) return state.clip->length;
  }
  if (SimpleAnimation* legacy = fx.GetComponentInChildren<SimpleAnimation>(true))
    if (legacy->clip()) return legacy->clip()->length;
  return kDefaultFxLength;
}

}  // namespace keg
