// The pointing finger and the dialogue pop. Both run on real time, so they keep moving while the
// game is paused.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {
namespace {

// A step's targets choose what the finger does: two ends make it glide in a loop, a start alone
// parks it there with an optional pulse, and anything else hides it. Update drives both motions
// each frame, and each returns at once unless its flag is set; starting one clears the other's
// flag, so they don't compete. The pulse and the dialogue pop multiply base scales that Awake
// captures, so Awake has to run before either. The pop runs as a routine of its own, outside
// Update.
constexpr float kMinDuration = 0.01f;
// Keeps a zero or negative authored scale from collapsing or mirroring the object.
constexpr float kMinScale = 0.01f;
constexpr float kKeepOnScreenMargin = 20;
// The pop grows to its overshoot in the first 70% of its time and settles in the rest.
constexpr float kPopOvershootAt = 0.7f;

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// Stays at least `margin` inside [lo, hi]; in a span narrower than two margins the lower bound wins.
float KeepInside(float v, float lo, float hi, float margin) {
  // With a margin of 20, 500 in [0, 400] becomes 380; in [0, 30] any value becomes 20.
  return std::max(std::min(v, hi - margin), lo + margin);
}

}  // namespace

void TutorialController::Awake() {
  if (!dialoguePopTarget && dialoguePanel)
    dialoguePopTarget = Ref<RectTransform>(dialoguePanel->GetComponent<RectTransform>());
  // Captured once, before any pop has touched the scale, so repeated pops can't drift.
  if (RectTransform* pop = dialoguePopTarget.get()) _dialogueBaseScale = pop->object().localScale();
  if (RectTransform* f = finger.get()) {
    _fingerBaseScale = f->object().localScale();
    CanvasGroup* group = f->object().GetComponent<CanvasGroup>();
    if (!group) group = &f->object().AddComponent<CanvasGroup>();
    _fingerCanvasGroup = Ref<CanvasGroup>(group);
  }
  // Must follow the capture above: hiding writes _fingerBaseScale back to the finger, which would
  // replace its authored scale with 1.
  HideFinger();
}

void TutorialController::Update() {
  UpdateFingerMotion();
  UpdateFingerIdlePulse();
}

SceneObject* TutorialController::FingerObject() const {
  if (SceneObject* root = fingerRoot.get()) return root;
  RectTransform* f = finger.get();
  return f ? &f->object() : nullptr;
}

bool TutorialController::FingerShown() const {
  const SceneObject* shown = FingerObject();
  return shown && shown->activeSelf();
}

void TutorialController::ShowFinger() {
  if (SceneObject* shown = FingerObject()) shown->SetActive(true);
}

void TutorialController::HideFinger() {
  _fingerMotionActive = false;
  _fingerIdlePulseActive = false;
  ResetFingerPulseVisual();
  if (SceneObject* shown = FingerObject()) shown->SetActive(false);
}

void TutorialController::ResetFingerPulseVisual() {
  if (RectTransform* f = finger.get()) f->object().SetLocalScale(_fingerBaseScale);
  if (CanvasGroup* group = _fingerCanvasGroup.get()) group->alpha = 1;
}

void TutorialController::SetupFingerForStep(const Step* step) {
  // Dropped first, or a glide left from the previous step would keep moving a finger that is now
  // parked.
  _fingerMotionActive = false;
  RectTransform* start = step ? step->fingerStartTarget.get() : nullptr;
  RectTransform* end = step ? step->fingerEndTarget.get() : nullptr;
  if (start && end) {
    StartFingerMotion(start, end);
    return;
  }
  if (start) {
    ShowFingerAt(start);
    StartFingerIdlePulse();
    return;
  }
  HideFinger();
}

void TutorialController::StartFingerMotion(RectTransform* start, RectTransform* end) {
  if (!finger || !start || !end) {
    HideFinger();
    return;
  }
  ShowFinger();
  _fingerIdlePulseActive = false;
  ResetFingerPulseVisual();
  _fingerStartTarget = Ref<RectTransform>(start);
  _fingerEndTarget = Ref<RectTransform>(end);
  _fingerMotionStartTime = Time().unscaledTime;
  _fingerMotionActive = true;
  // Places the finger at the start target now instead of leaving it at its old position until the
  // next Update.
  UpdateFingerMotion();
}

void TutorialController::UpdateFingerMotion() {
  RectTransform* f = finger.get();
  if (!_fingerMotionActive || !f || !_fingerStartTarget || !_fingerEndTarget) return;
  const float move = std::max(fingerMoveDuration, kMinDuration);
  const float pause = std::max(fingerEndPauseDuration, 0.0f);
  const float cycle = std::max(move + pause, kMinDuration);
  // With the defaults a cycle lasts 0.65 + 0.12 = 0.77 s. At 0.70 s the finger rests on the end
  // target; at 0.80 s, c is 0.03 and it has jumped back to glide from the start again.
  const float c = std::fmod(static_cast<float>(Time().unscaledTime - _fingerMotionStartTime), cycle);
  const float p = c <= move ? std::clamp(c / move, 0.0f, 1.0f) : 1.0f;
  const float eased = std::clamp(EaseOutCubic(p), 0.0f, 1.0f);
  // Both ends are read every frame, so the finger follows a target that moves.
  const Vec2 from = GetAnchoredPointForTarget(_fingerStartTarget.get());
  const Vec2 to = GetAnchoredPointForTarget(_fingerEndTarget.get());
  f->SetAnchoredPosition(from + (to - from) * eased);
}

void TutorialController::ShowFingerAt(RectTransform* target) {
  RectTransform* f = finger.get();
  if (!f || !target) {
    HideFinger();
    return;
  }
  ShowFinger();
  f->SetAnchoredPosition(GetAnchoredPointForTarget(target));
}

void TutorialController::StartFingerIdlePulse() {
  if (!idleFingerPulse || !finger) return;
  _fingerIdlePulseStartTime = Time().unscaledTime;
  _fingerIdlePulseActive = true;
  UpdateFingerIdlePulse();
}

void TutorialController::UpdateFingerIdlePulse() {
  RectTransform* f = finger.get();
  if (!_fingerIdlePulseActive || !f) return;
  const float period = std::max(idleFingerPulseDuration, kMinDuration);
  const float phase = std::fmod(static_cast<float>(Time().unscaledTime - _fingerIdlePulseStartTime), period);
  const float s = std::sin(phase / period * 2 * std::numbers::pi_v<float>);
  const float u = s * 0.5f + 0.5f;
  // Bends the sine so the finger lingers near full size. With the defaults, time 0 gives u = 0.5
  // and w = 0.75, so scale 1.105 and alpha 0.93; a quarter period gives 1.14 and 1; three quarters
  // gives the base scale and 0.72.
  const float w = std::clamp(1 - (1 - u) * (1 - u), 0.0f, 1.0f);
  const float factor = 1 + w * (std::max(idleFingerPulseScale, kMinScale) - 1);
  f->object().SetLocalScale(_fingerBaseScale * factor);
  if (CanvasGroup* group = _fingerCanvasGroup.get())
    group->alpha = idleFingerPulseMinAlpha + w * (1 - idleFingerPulseMinAlpha);
}

Vec2 TutorialController::GetAnchoredPointForTarget(RectTransform* target) {
  RectTransform* f = finger.get();
  if (!f || !target) return {0, 0};
  RectTransform* parent = f->parentRect();
  if (!parent) return {0, 0};
  // The target's centre, through layout units, into the finger's parent.
  Vec2 local = parent->LayoutToLocal(target->LocalToLayout(target->rect().center()));
  const Rect bounds = parent->rect();
  // The limit is the finger's parent rectangle, and it applies to the target's centre, not to the
  // finger's own extent.
  if (defaultFingerKeepOnScreen) {
    local.x = KeepInside(local.x, bounds.min().x, bounds.max().x, kKeepOnScreenMargin);
    local.y = KeepInside(local.y, bounds.min().y, bounds.max().y, kKeepOnScreenMargin);
  }
  // An anchored position is measured from the anchors' reference point, not the parent's pivot.
  const Vec2 anchor = f->anchorMin() + (f->anchorMax() - f->anchorMin()) * f->pivot();
  // For a 400-wide parent with its pivot in the middle, bounds.min().x is -200. Local x 50 gives
  // 50 with centred anchors, and 250 with anchors on the left edge.
  return local - (bounds.min() + anchor * bounds.size());
}

void TutorialController::PlayDialoguePop() {
  if (!playDialoguePopOnStep || !dialoguePopTarget) return;
  // A stopped pop leaves the panel at some in-between scale; the new one works from the stored
  // base, so that doesn't carry over.
  if (_dialoguePopCo.running()) StopRoutine(_dialoguePopCo);
  _dialoguePopCo = StartRoutine(CoDialoguePop());
}

Routine TutorialController::CoDialoguePop() {
  Ref<RectTransform> target = dialoguePopTarget;
  const Vec3 base = _dialogueBaseScale;
  const Vec3 startScale = base * std::max(dialoguePopStartScale, kMinScale);
  const Vec3 overScale = base * std::max(dialoguePopOverScale, kMinScale);
  // With the default scales, p = 0.35 is halfway through the growth and gives about 1.04 times the
  // base; p = 0.85 is halfway through the settling and gives about 1.01.
  co_await Tween(std::max(dialoguePopDuration, kMinDuration), Clock::Real, [=](float p) {
    // The target can go away while the routine is suspended, so it is tested on every tick and
    // again after the tween.
    if (!target) return;
    const Vec3 scale =
        p < kPopOvershootAt
            ? Lerp(startScale, overScale, EaseOutCubic(p / kPopOvershootAt))
            : Lerp(overScale, base, EaseOutCubic((p - kPopOvershootAt) / (1 - kPopOvershootAt)));
    target->object().SetLocalScale(scale);
  });
  if (target) target->object().SetLocalScale(base);
}

}  // namespace keg
