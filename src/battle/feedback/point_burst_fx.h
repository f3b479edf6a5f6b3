// PointBurstFx: one piece of the burst that flies out of a dying enemy. A piece with a UI image
// flies on a canvas, in canvas units from the enemy's screen point; one with a sprite flies in
// the world from the enemy itself. It eases out along its direction, grows and fades, then goes.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Image;
class SpriteRenderer;

class PointBurstFx : public Component {
 public:
  Ref<Image> icon;
  Ref<SpriteRenderer> spriteRenderer;
  float moveDistance = 80;  // canvas units for an image; a sprite piece wants world units
  float duration = 0.5f;
  float startScale = 0.7f;
  float endScale = 1.1f;

  // Whether the template draws an image (a UI piece) or a sprite; prototypes answer too.
  bool HasUiIcon() const;
  bool HasSpriteRenderer() const;
  void SetScaleMultiplier(float multiplier) { _scaleMultiplier = multiplier; }
  float scaleMultiplier() const { return _scaleMultiplier; }
  void Play(Vec3 worldStartPos, Vec2 screenStartPos, Vec2 screenDir);

 protected:
  void OnDisable() override;

 private:
  void FillReferences();

  Vec3 _start{0, 0, 0};
  Vec3 _end{0, 0, 0};
  Ref<CanvasGroup> _cg;
  bool _useSpriteRenderer = false;
  float _scaleMultiplier = 1;
  bool _flying = false;
};

}  // namespace keg
