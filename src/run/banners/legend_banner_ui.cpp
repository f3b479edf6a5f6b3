/*
 * Plays a banner as one coroutine: it fades in with a kick, recoils and shakes, holds, then fades
 * out and hides itself. Awake records the resting position and hides the root; Show sets the
 * sprite, activates the root and restarts the routine, which reads that position. Frame steps use
 * unscaled time, so slowing the game does not slow them. A separate table loaded from JSON finds a
 * sprite entry by unit id.
 */
#include "run/banners/legend_banner_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/asset_files.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr float kRecoilAt = 0.45f;  // of the settle, where the scale bottoms out
constexpr float kShakeTurns = 3;    // sideways swings over the settle
constexpr float kFadeOutGrowth = 1.03f;

float Cube(float x) {
  return x * x * x;
}

}  // namespace

// The first entry with the id wins. The pointer refers into `entries`, so it holds only while that
// list is unchanged.
const LegendBannerSpriteDB::Entry* LegendBannerSpriteDB::TryGet(std::string_view unitId) const {
  if (unitId.empty()) return nullptr;
  for (const Entry& entry : entries)
    if (entry.unitId == unitId) return &entry;
  return nullptr;
}

ReadResult<LegendBannerSpriteDB> LegendBannerSpriteDB::Load() {
  return LoadAssetRecord<LegendBannerSpriteDB>("data/legend_banners.json");
}

void LegendBannerUI::Awake() {
  if (!root) root = Ref<SceneObject>(&object());
  _rt = Ref<RectTransform>(root->GetComponent<RectTransform>());
  if (!canvasGroup) canvasGroup = Ref<CanvasGroup>(root->GetComponent<CanvasGroup>());
  // Taken once, before any animation moves the rect; a Show that interrupts another still returns
  // to this place, not to a shaken one.
  if (RectTransform* rt = _rt.get()) _anchoredBasePos = rt->anchoredPosition();
  root->SetActive(false);
}

void LegendBannerUI::Show(std::string_view sprite) {
  if (sprite.empty()) return;
  // Two routines running together would both write the pose and alpha each frame.
  if (_co.running()) StopRoutine(_co);
  if (Image* image = bannerImage.get()) image->SetSprite(sprite);
  if (!root) return;
  root->SetActive(true);
  // The routine belongs to this component: started on an inactive root it would not run.
  _co = StartRoutine(CoShow());
}

Routine LegendBannerUI::CoShow() {
  Ref<RectTransform> rt = _rt;
  Ref<CanvasGroup> group = canvasGroup;
  const Vec2 base = _anchoredBasePos;
  const Vec2 kicked = base + Vec2{0, impactKickY};
  auto pose = [&](Vec2 position, float scale) {
    if (!rt) return;
    rt->SetAnchoredPosition(position);
    rt->object().SetLocalScale(scale);
  };
  auto alpha = [&](float a) {
    if (CanvasGroup* g = group.get()) g->alpha = a;
  };
  alpha(0);
  pose(kicked, startScale);
  for (float t = 0; t < fadeIn;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    // Quartic ease-out: halfway through, a is 1 - 0.5^4 = 0.9375, so most of the motion comes
    // early.
    const float a = 1 - std::pow(1 - Clamp01(t / fadeIn), 4.0f);
    alpha(a);
    pose(kicked + (base - kicked) * a, LerpF(startScale, overshootScale, a));
  }
  const float d = std::max(settle, impactShakeDuration);
  // Starts from the scale actually reached: with a fadeIn of 0 the loop above is skipped and this
  // is startScale.
  const float from = rt ? rt->object().localScale().x : overshootScale;
  for (float t = 0; t < d;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float p = Clamp01(t / d);
    const float target = p < kRecoilAt ? LerpF(overshootScale, recoilScale, p / kRecoilAt)
                                       : LerpF(recoilScale, 1, (p - kRecoilAt) / (1 - kRecoilAt));
    // The factor 1 - p shrinks the swings to nothing, so the banner ends at its base without a
    // jump.
    const float shake =
        (1 - p) * std::sin(2 * kShakeTurns * std::numbers::pi_v<float> * p) * impactShakeStrength;
    // The weight runs from 0 to 1 (0.875 at p = 0.5), easing from the starting scale into the
    // recoil curve.
    pose(base + Vec2{shake, 0}, LerpF(from, target, 1 - Cube(1 - p)));
  }
  pose(base, 1);
  co_await RealSeconds(hold);
  for (float t = 0; t < fadeOut;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float p = Clamp01(t / fadeOut);
    alpha(Cube(1 - p));
    if (rt) rt->object().SetLocalScale(LerpF(1, kFadeOutGrowth, p));
  }
  pose(base, 1);
  if (root) root->SetActive(false);
}

}  // namespace keg
