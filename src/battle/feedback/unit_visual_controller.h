// UnitVisualController: a board unit's look per fusion level, from its UnitVisualData stages: the
// sprite and animator controller, a scale on the visual root and on the HP bar, a tint, and an
// object shown at level 2 only. Skill clones add an extra scale and alpha on top. A dead unit's
// look is left alone until it revives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Animator;
class SceneObject;
class SpriteRenderer;
class Unit;
struct AnimatorController;

struct UnitVisualData {
  struct Stage {
    int minLevel = 1;  // below 1 counts as 1
    int maxLevel = 1;  // below the minimum counts as the minimum
    std::string sprite;
    std::shared_ptr<const AnimatorController> animatorController;
    Vec3 localScale{1, 1, 1};
    Vec3 localPositionOffset{0, 0, 0};  // authored; the look does not move the visual root
    Vec3 hpBarLocalScale{1, 1, 1};
    Vec3 hpBarLocalPositionOffset{0, 0, 0};
    Color tint = Color::White();
  };
  std::vector<Stage> stages;

  // The matching stage with the highest minimum; the last stage when none matches.
  const Stage* GetStage(int level) const;
};

class UnitVisualController : public Component {
 public:
  std::shared_ptr<const UnitVisualData> visualData;
  Ref<SpriteRenderer> targetRenderer;
  Ref<Animator> targetAnimator;
  Ref<SceneObject> visualRoot;
  Ref<SceneObject> hpRoot;
  int level = 1;
  Ref<Unit> unitOwner;
  Ref<SceneObject> effect2_0;

  void SetLevel(int newLevel, bool playVfx);
  void LevelUp(bool playVfx) { SetLevel(level + 1, playVfx); }
  void SetExtraVisualScale(float scale);
  void SetExtraAlpha(float alpha);
  void ApplyVisual(int applyLevel, bool playVfx);
  float extraVisualScale() const { return _extraVisualScale; }
  float extraAlpha() const { return _extraAlpha; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ResolveTargets();
  void CaptureBasePose();

  bool _basePoseCached = false;
  Vec3 _visualBaseLocalScale{1, 1, 1};
  Vec3 _visualBaseLocalPosition{0, 0, 0};
  Vec3 _hpBaseLocalScale{1, 1, 1};
  Vec3 _hpBaseLocalPosition{0, 0, 0};
  float _extraVisualScale = 1;
  float _extraAlpha = 1;
};

}  // namespace keg
