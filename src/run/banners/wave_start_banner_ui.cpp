/*
 * Runs the start banner and the clear banner through one shared coroutine. Play and PlayClear stop
 * the running routine, hide both banners and pack the chosen banner's references and positions
 * into a Banner, which CoPlay takes by value and animates: rise in, punch, wait, then rise out
 * while fading. Awake comes first, since it records the start banner's resting x and hides both.
 */
#include "run/banners/wave_start_banner_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr float kExitRise = 40;
// Floor for a punch's length, so that t / p in CoPlay never divides by zero.
constexpr float kMinPunch = 0.01f;

void SetAlpha(const Ref<CanvasGroup>& group, float alpha) {
  if (CanvasGroup* g = group.get()) g->alpha = alpha;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get(); o && o->activeSelf() != active) o->SetActive(active);
}

// Cubic ease-out, quick at first and slow at the end: p = 0.5 already gives 1 - 0.125 = 0.875.
float EaseOut3(float p) {
  const float u = 1 - Clamp01(p);
  return Clamp01(1 - u * u * u);
}

}  // namespace

void WaveStartBannerUI::Awake() {
  I = Ref<WaveStartBannerUI>(this);
  if (RectTransform* rt = bannerRoot.get()) _basePos = rt->anchoredPosition();
  HideBoth();
}

void WaveStartBannerUI::OnDestroy() {
  if (I.get() == this) I = {};
}

void WaveStartBannerUI::HideBoth() {
  SetActive(root, false);
  SetActive(clearRoot, false);
  SetAlpha(canvasGroup, 0);
  SetAlpha(clearCanvasGroup, 0);
}

void WaveStartBannerUI::Play(int waveNumber) {
  // The two banners share one routine: the one interrupted must not stay on screen for the wave.
  if (_playCo.running()) StopRoutine(_playCo);
  HideBoth();
  if (Label* text = waveText.get()) text->SetText(Format("웨이브 {0}", waveNumber));
  _playCo = StartRoutine(CoPlay({root, bannerRoot, canvasGroup, _basePos.x, startY, showY}));
}

void WaveStartBannerUI::PlayClear() {
  if (_playCo.running()) StopRoutine(_playCo);
  HideBoth();
  // Read at each call instead of in Awake; CoPlay moves only y, so x is the same from one play to
  // the next.
  const float x = clearBannerRoot ? clearBannerRoot->anchoredPosition().x : 0;
  _playCo = StartRoutine(CoPlay({clearRoot, clearBannerRoot, clearCanvasGroup, x, clearStartY, clearShowY}));
}

Routine WaveStartBannerUI::CoPlay(Banner banner) {
  SetActive(banner.root, true);
  const Vec2 hidden{banner.x, banner.startY};
  const Vec2 shown{banner.x, banner.showY};
  auto pose = [&](Vec2 position, float scale, float alpha) {
    if (RectTransform* rt = banner.rect.get()) {
      rt->SetAnchoredPosition(position);
      rt->object().SetLocalScale(scale);
    }
    SetAlpha(banner.group, alpha);
  };
  auto scaleOnly = [&](float scale) {
    if (RectTransform* rt = banner.rect.get()) rt->object().SetLocalScale(scale);
  };
  // Posed before the first wait, so no frame shows the banner at the place or scale the last play
  // left.
  pose(hidden, startScale, 0);
  // Each step adds the frame's time before it applies, so a phase of zero length is skipped.
  for (float t = 0; t < enterDuration;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float e = EaseOut3(t / enterDuration);
    pose(hidden + (shown - hidden) * e, LerpF(startScale, 1, e), e);
  }
  // The stay includes the punches: by default 0.4 - 2 * 0.18 leaves 0.04 s of plain waiting. If
  // the punches use it all up, the exit follows at once.
  float remaining = stayDuration;
  for (int i = 0; i < punchCount; ++i) {
    const float p = std::max(punchDuration, kMinPunch);
    for (float t = 0; t < p;) {
      co_await NextFrame();
      t += Time().unscaledDeltaTime;
      // Half a sine: 0, up to 1 at mid-punch, back to 0. The clamp drops the tiny negative that
      // the sine of a float pi gives at the end.
      const float wave = std::clamp(std::sin(std::numbers::pi_v<float> * Clamp01(t / p)), 0.0f, 1.0f);
      scaleOnly(1 + (punchScale - 1) * wave);
    }
    scaleOnly(1);
    remaining -= p;
  }
  if (remaining > 0) co_await RealSeconds(remaining);
  const Vec2 exit{banner.x, banner.showY + kExitRise};
  for (float t = 0; t < exitDuration;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float u = Clamp01(t / exitDuration);
    if (RectTransform* rt = banner.rect.get()) rt->SetAnchoredPosition(shown + (exit - shown) * u);
    SetAlpha(banner.group, 1 - u);
  }
  SetActive(banner.root, false);
  SetAlpha(banner.group, 0);
}

}  // namespace keg
