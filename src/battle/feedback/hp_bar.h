// HPbar: the sprite HP bar of units, healers, enemies and the tower. The fill is a sprite one local
// unit wide, centred on its object; a ratio shrinks it from the right, keeping its left edge. At a
// ratio of 0.001 or less the bar hides. An optional level icon shows entry level - 1 of
// levelSprites.
//
//   bar.SetStatus(unit.HpRatio(), unit.level());
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;
class SpriteRenderer;

class HPbar : public Component {
 public:
  Ref<SceneObject> fill;
  Ref<SpriteRenderer> fillSR;
  Ref<SpriteRenderer> frameSR;
  Ref<SpriteRenderer> levelIconSR;
  std::vector<std::string> levelSprites;  // entry i is shown for level i + 1
  bool debugLog = false;

  void SetRatio(float hpRatio);
  void SetStatus(float hpRatio, int level);
  void SetLevel(int level);
  void HideBarOnly() { SetVisualVisible(false); }
  void ShowBarOnly() { SetVisualVisible(true); }
  void SetVisualVisible(bool visible);
  void ResetToFull();

  // The fill's share as last drawn, 0..1 (1 before any ratio).
  float shownRatio() const;
  bool fillVisible() const;

 protected:
  void Awake() override { CaptureBase(); }
  void OnEnable() override { CaptureBase(); }

 private:
  void CaptureBase();

  Vec3 _baseScale{1, 1, 1};
  Vec3 _baseLocalPos{0, 0, 0};
  bool _baseCaptured = false;
};

}  // namespace keg
