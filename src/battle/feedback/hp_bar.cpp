/*
 * Draws a health share by shrinking and shifting a fill sprite, measured against a pose captured
 * from the scene. Both drawing paths capture that pose before they touch the fill, so each ratio
 * is worked out from the authored scale and not from an already shrunk one. A missing fill turns
 * drawing into a no-op, and the frame and the icon may be absent too.
 */
#include "battle/feedback/hp_bar.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

constexpr float kHiddenRatio = 0.001f;

}  // namespace

// Works once: after the first success the flag blocks further captures, since a later one would
// take a shrunken fill for full size. With no fill set yet the flag stays down, so the next call
// tries again.
void HPbar::CaptureBase() {
  SceneObject* f = fill.get();
  if (_baseCaptured || !f) return;
  _baseLocalPos = f->localPosition();
  _baseScale = f->localScale();
  _baseCaptured = true;
  if (debugLog) LogInfo(Format("[HPbar][CaptureBase] baseScale={0}, basePos={1}", _baseScale, _baseLocalPos));
}

void HPbar::SetRatio(float hpRatio) {
  SceneObject* f = fill.get();
  if (!f) return;
  CaptureBase();
  float r = std::clamp(hpRatio, 0.0f, 1.0f);
  if (r <= kHiddenRatio) {
    SetVisualVisible(false);
    return;
  }
  SetVisualVisible(true);
  Vec3 scale{r * _baseScale.x, _baseScale.y, _baseScale.z};
  // The centre moves left by half the lost width. With base width 2, base x 0 and r 0.25, the
  // width is 0.5 and x is -0.75, so the left edge stays at -1.
  Vec3 pos{_baseLocalPos.x - (_baseScale.x - r * _baseScale.x) * 0.5f, _baseLocalPos.y, _baseLocalPos.z};
  f->SetLocalScale(scale);
  f->SetLocalPosition(pos);
  if (SpriteRenderer* sr = fillSR.get()) sr->SetEnabled(true);
  if (debugLog) LogInfo(Format("[HPbar][SetRatio] ratio={0} scale={1} pos={2}", r, scale, pos));
}

void HPbar::SetStatus(float hpRatio, int level) {
  SetRatio(hpRatio);
  SetLevel(level);
}

void HPbar::SetLevel(int level) {
  SpriteRenderer* icon = levelIconSR.get();
  if (!icon) return;
  // Levels count from 1. Level 0, or one past the end of the list, switches the icon off.
  int index = level - 1;
  if (index < 0 || index >= static_cast<int>(levelSprites.size())) {
    icon->SetEnabled(false);
    return;
  }
  const std::string& name = levelSprites[static_cast<size_t>(index)];
  if (!name.empty()) icon->SetSprite(name);
  icon->SetEnabled(!name.empty() && icon->sprite());
}

void HPbar::SetVisualVisible(bool visible) {
  if (SceneObject* f = fill.get(); f && f->activeSelf() != visible) f->SetActive(visible);
  if (SpriteRenderer* sr = fillSR.get()) sr->SetEnabled(visible);
  if (SpriteRenderer* sr = frameSR.get()) sr->SetEnabled(visible);
  if (SpriteRenderer* icon = levelIconSR.get()) icon->SetEnabled(visible && icon->sprite());
}

void HPbar::ResetToFull() {
  SceneObject* f = fill.get();
  if (!f) return;
  if (!object().activeSelf()) object().SetActive(true);
  CaptureBase();
  f->SetLocalScale(_baseScale);
  f->SetLocalPosition(_baseLocalPos);
  if (SpriteRenderer* sr = fillSR.get()) sr->SetEnabled(true);
  if (debugLog) LogInfo(Format("[HPbar][ResetToFull] scale={0} pos={1}", _baseScale, _baseLocalPos));
}

float HPbar::shownRatio() const {
  const SceneObject* f = fill.get();
  // Also keeps the division below away from a zero base width.
  if (!f || !_baseCaptured || _baseScale.x == 0) return 1;
  return f->localScale().x / _baseScale.x;
}

bool HPbar::fillVisible() const {
  const SceneObject* f = fill.get();
  const SpriteRenderer* sr = fillSR.get();
  return f && f->activeInHierarchy() && (!sr || sr->enabled());
}

}  // namespace keg
