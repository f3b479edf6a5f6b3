/*
 * Turns two UI toggles into writes of the current world's time scale. On waking, each component
 * finds its toggle, subscribes Apply and applies the toggle's present state, so the scale matches
 * the switch before any press. Destroying the component takes the listener off again.
 */
#include "run/hud/time_scale_toggles.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/toggle.h"

namespace keg {
namespace {

// The bounds are sorted first because std::clamp is undefined when the lower one exceeds the
// upper: 3 and 0 still give the range 0 to 3.
void SetScale(float scale, float lo, float hi) {
  World::Current().SetTimeScale(std::clamp(scale, std::min(lo, hi), std::max(lo, hi)));
}

}  // namespace

void TimeScale2xToggle::Awake() {
  if (!toggle) toggle = Ref<Toggle>(GetComponent<Toggle>());
  if (!buttonImage) buttonImage = Ref<Image>(GetComponent<Image>());
  Toggle* t = toggle.get();
  if (!t) return;
  // Removing before adding keeps a single subscription if this one is already there.
  t->onValueChanged.RemoveListener(*this, &TimeScale2xToggle::Apply);
  t->onValueChanged.AddListener(*this, &TimeScale2xToggle::Apply);
  SetScale(normalScale, minScale, maxScale);
  Apply(t->isOn());
}

void TimeScale2xToggle::OnDestroy() {
  if (Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(*this, &TimeScale2xToggle::Apply);
}

void TimeScale2xToggle::Apply(bool on) {
  SetScale(on ? fastScale : normalScale, minScale, maxScale);
  if (Image* image = buttonImage.get()) image->color = on ? activeColor : normalColor;
}

// No notice means Apply does not run, so the tint has to be set here as well.
void TimeScale2xToggle::ShowNormalSpeed() {
  if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(false);
  if (Image* image = buttonImage.get()) image->color = normalColor;
}

void TimeScaleButton::Awake() {
  if (!toggle) toggle = Ref<Toggle>(GetComponent<Toggle>());
  Toggle* t = toggle.get();
  if (!t) {
    LogError("[TimeScaleButton] Toggle component not found. Attach this script to a UI Toggle or assign it.");
    return;
  }
  t->onValueChanged.RemoveListener(*this, &TimeScaleButton::Apply);
  t->onValueChanged.AddListener(*this, &TimeScaleButton::Apply);
  // With the default scales, a toggle that wakes in the off state freezes game time right here.
  Apply(t->isOn());
}

void TimeScaleButton::OnDestroy() {
  if (Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(*this, &TimeScaleButton::Apply);
}

void TimeScaleButton::Apply(bool on) {
  SetScale(on ? onTimeScale : offTimeScale, minTimeScale, maxTimeScale);
  if (debugLog)
    LogInfo(Format("[TimeScaleButton] Toggle {0} → timeScale = {1:F2}", on ? "ON" : "OFF", Time().timeScale));
}

}  // namespace keg
