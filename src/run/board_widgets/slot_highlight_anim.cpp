/*
 * Drives up to four looping effects on one widget from a single clock reading. Each Update works
 * from the rest values stored in Awake and not from the last frame's result, so nothing drifts.
 * Play and StopAndReset switch the motion on and off; disabling the component restores the visuals
 * but leaves the playing flag alone.
 */
#include "run/board_widgets/slot_highlight_anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// The phase is worked out in double and narrowed only after the sine, so a large clock time costs
// little precision.
float Sine(float speed, double tau) {
  return static_cast<float>(std::sin(2 * std::numbers::pi * speed * tau));
}

// Maps the sine from -1..1 to 0..1. A zero sine gives 0.5, the middle of the range: the default
// scale is then 0.96 + 0.08 * 0.5 = 1.
float Wave(float speed, double tau) {
  return std::clamp((Sine(speed, tau) + 1) / 2, 0.0f, 1.0f);
}

}  // namespace

void SlotHighlightAnim::Awake() {
  if (!target) target = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!canvasGroup) {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    // A missing group is added so that the alpha effect has something to act on; a missing rect or
    // image just leaves its effects out.
    canvasGroup = Ref<CanvasGroup>(group ? group : &object().AddComponent<CanvasGroup>());
  }
  if (!targetImage) targetImage = Ref<Image>(GetComponent<Image>());
  if (RectTransform* rect = target.get()) {
    _baseScale = rect->object().localScale();
    _baseAnchoredPos = rect->anchoredPosition();
  }
  _baseColor = targetImage ? targetImage->color : Color::White();
  timeOffset = 0;
}

void SlotHighlightAnim::OnEnable() {
  if (playOnEnable)
    Play();
  else
    StopAndReset();
}

void SlotHighlightAnim::Play() {
  _isPlaying = true;
  if (hideWhenStopped && !object().activeSelf()) object().SetActive(true);
}

void SlotHighlightAnim::StopAndReset() {
  _isPlaying = false;
  ResetVisuals();
  if (hideWhenStopped && object().activeSelf()) object().SetActive(false);
}

void SlotHighlightAnim::SetPlaying(bool on) {
  if (on)
    Play();
  else
    StopAndReset();
}

void SlotHighlightAnim::ResetVisuals() {
  if (RectTransform* rect = target.get()) {
    rect->object().SetLocalScale(_baseScale);
    rect->SetAnchoredPosition(_baseAnchoredPos);
  }
  // Alpha goes back to full, not to a recorded value as the others do.
  if (CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
  if (Image* image = targetImage.get()) image->color = _baseColor;
}

void SlotHighlightAnim::Update() {
  if (!_isPlaying) return;
  const FrameClock& clock = Time();
  const double tau = (useUnscaledTime ? clock.unscaledTime : clock.time) + timeOffset;
  RectTransform* rect = target.get();
  if (useScale && rect)
    rect->object().SetLocalScale(_baseScale * (minScale + (maxScale - minScale) * Wave(scaleSpeed, tau)));
  if (useAlpha && canvasGroup) canvasGroup->alpha = minAlpha + (maxAlpha - minAlpha) * Wave(alphaSpeed, tau);
  if (useColorLerp && targetImage) targetImage->color = Lerp(colorA, colorB, Wave(colorSpeed, tau));
  // Uses the raw sine, so the bob goes floatAmount both above and below the rest position.
  if (useFloat && rect)
    rect->SetAnchoredPosition(_baseAnchoredPos + Vec2(0, floatAmount * Sine(floatSpeed, tau)));
}

}  // namespace keg
