// DamagePopup: the number that floats up from a hit enemy. Its colours follow the grade of the unit
// that hit (a critical hit has its own), its size and drawing order grow with the damage, and a
// Rare, Hero or Legend hit adds a grade effect. It punches in, drifts up, fades and goes.
//
//   popup->GetComponent<DamagePopup>()->InitScaled(amount, critical, grade, Unit::GetMaxPlacedBaseDamage());
//
// The number is a TextRenderer among the popup's children; its style (gradient, outline, dilate,
// underlay) is the popup's own, so popups never touch each other's look.
#pragma once

#include "battle/feedback/hit_grade.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class SortingGroup;
class Template;
class TextRenderer;

class DamagePopup : public Component {
 public:
  using HitGrade = keg::HitGrade;
  enum class ScaleReference { DamageValue = 0, MaxPlacedBaseDamage = 1 };

  struct GradeGradient {
    Color topLeft, topRight, bottomLeft, bottomRight;
  };

  // The text's local scale is the popup scale times this: layout units of text to world units.
  float textWorldScale = 1.0f / 192;

  Ref<TextRenderer> text;
  float lifeTime = 1.2f;
  Vec3 movePerSecond{0, 2.5f, 0};
  bool usePopupAnimation = true;
  float popupScale = 1.8f;
  float popupDuration = 0.18f;
  float fadeOutStartRatio = 0.45f;
  bool useGradient = true;
  GradeGradient normalGradient{
      {1, 0.8f, 0.35f, 1}, {1, 0.8f, 0.35f, 1}, {1, 0.3f, 0.05f, 1}, {1, 0.3f, 0.05f, 1}};
  GradeGradient rareGradient{
      {0.7f, 0.95f, 1, 1}, {0.35f, 0.65f, 1, 1}, {0.1f, 0.45f, 0.95f, 1}, {0.05f, 0.25f, 0.75f, 1}};
  GradeGradient heroGradient{
      {0.95f, 0.8f, 1, 1}, {0.75f, 0.45f, 1, 1}, {0.55f, 0.25f, 0.9f, 1}, {0.35f, 0.15f, 0.75f, 1}};
  GradeGradient legendGradient{
      {1, 0.95f, 0.6f, 1}, {1, 0.8f, 0.25f, 1}, {1, 0.55f, 0.12f, 1}, {0.95f, 0.35f, 0.06f, 1}};
  GradeGradient criticalGradient{
      {1, 0.9f, 0.9f, 1}, {1, 0.5f, 0.5f, 1}, {0.95f, 0.18f, 0.18f, 1}, {0.75f, 0.06f, 0.06f, 1}};
  float normalScale = 1.5f;
  float criticalScale = 1.8f;
  bool useProportionalScale = true;
  ScaleReference scaleReference = ScaleReference::DamageValue;
  int minDamageForScale = 200;
  int maxDamageForScale = 1500;
  float minScale = 1;
  float maxScale = 2;
  float proportionalPower = 1;
  const Template* rareFxPrefab = nullptr;
  const Template* heroFxPrefab = nullptr;
  const Template* legendFxPrefab = nullptr;
  Vec3 fxOffset{0, 0.1f, 0};
  bool fxFollowPopup = true;
  bool autoDestroyFx = true;
  float fxLifeOverride = 0;
  bool useOutline = true;
  Color outlineColor{0, 0, 0, 1};
  Color criticalOutlineColor{0, 0, 0, 1};
  float outlineWidth = 0.25f;
  float outlineSoftness = 0.05f;
  bool useFaceDilate = false;
  float faceDilate = 0;
  float criticalFaceDilateAdd = 0.05f;
  bool useUnderlay = false;
  Color underlayColor{0, 0, 0, 0.65f};
  Color criticalUnderlayColor{0, 0, 0, 0.75f};
  float underlayOffsetX = 0;
  float underlayOffsetY = -0.15f;
  float underlayDilate = 0.15f;  // the text's shader has no shadow dilate; kept for authoring
  float underlaySoftness = 0.25f;
  int minSortingOrder = 100;
  int maxSortingOrder = 500;

  void InitScaled(int damage, bool isCritical, HitGrade grade, int maxBaseDamageAmongUnits);
  const GradeGradient& GetGradeGradient(HitGrade grade) const;
  // Removes every number still floating, for a screen that must not show numbers of past hits
  // (a new run's shop, a choice that stops the game with numbers frozen mid-air).
  static void FinishAll();
  // Seconds an effect's first clip runs; 0.4 when it has none.
  static float GetAnimLengthApprox(const SceneObject& fx);

  // How big and how far in front a hit of this damage draws; pure, for the popup and its tests.
  float ScaleRatio(int damage, int maxBaseDamage) const;
  float TextScaleFor(float ratio, bool isCritical) const;
  int SortingOrderFor(float ratio) const;
  // The punch and fade at an age in seconds: scale factor on the base scale, and alpha.
  float PunchAt(float age) const;
  float AlphaAt(float age) const;

  double dieAt() const { return _dieAt; }
  Vec3 popupBaseScale() const { return _popupBaseScale; }

 protected:
  void Awake() override;

 private:
  void ApplyLook(bool isCritical, HitGrade grade);
  void SpawnGradeFx(HitGrade grade);

  double _dieAt = 0;
  double _popupStartTime = 0;
  Vec3 _popupBaseScale{1, 1, 1};
  Ref<SortingGroup> _sg;
};

}  // namespace keg
