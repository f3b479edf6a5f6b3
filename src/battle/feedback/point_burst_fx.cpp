#include "battle/feedback/point_burst_fx.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/tween.h"

namespace keg {

bool PointBurstFx::HasUiIcon() const {
  return icon || object().GetComponentInChildren<Image>(true);
}

bool PointBurstFx::HasSpriteRenderer() const {
  return spriteRenderer || object().GetComponentInChildren<SpriteRenderer>(true);
}

void PointBurstFx::FillReferences() {
  if (!icon) icon = object().GetComponentInChildren<Image>(true);
  if (!spriteRenderer) spriteRenderer = object().GetComponentInChildren<SpriteRenderer>(true);
}

void PointBurstFx::Play(Vec3 worldStartPos, Vec2 screenStartPos, Vec2 screenDir) {
  // Born on a hidden screen (a wave fought on behind the lobby), a piece could never fly.
  if (!object().activeInHierarchy()) {
    Destroy(object());
    return;
  }
  FillReferences();
  if (!icon && !spriteRenderer) return;
  _useSpriteRenderer = !icon;
  if (_useSpriteRenderer) {
    object().SetPosition(worldStartPos);
    spriteRenderer->color = Color::White();
    _start = worldStartPos;
  } else {
    // The screen point, in the space of the canvas the piece flies on.
    Vec2 start = screenStartPos;
    if (Canvas* canvas = icon->canvas())
      start = canvas->LayoutToWorld(Canvas::screen().ScreenToLayout(start));
    _start = Vec3(start, object().position().z);
    object().SetPosition(_start);
    _cg = GetComponent<CanvasGroup>();
    if (!_cg) _cg = &object().AddComponent<CanvasGroup>();
  }
  _end = _start + Vec3(screenDir, 0) * moveDistance;
  object().SetLocalScale(Vec3(1, 1, 1) * startScale * _scaleMultiplier);
  _flying = true;
  StartRoutine(Tween(duration, Clock::Game, [this](float t) {
    float e = EaseOutCubic(t);
    object().SetPosition(_start + (_end - _start) * e);
    object().SetLocalScale(Vec3(1, 1, 1) * LerpF(startScale, endScale, e) * _scaleMultiplier);
    float alpha = 1 - t;
    if (_useSpriteRenderer && spriteRenderer) spriteRenderer->color.a = alpha;
    if (!_useSpriteRenderer && _cg) _cg->alpha = alpha;
    if (t >= 1) Destroy(object());
  }));
}

// The flight ends with the object's activity: a piece hidden mid-flight, as the lobby takes over
// from the run's view, would otherwise wait frozen on screen for the next run.
void PointBurstFx::OnDisable() {
  if (_flying) Destroy(object());
}

}  // namespace keg
