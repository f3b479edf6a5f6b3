/*
 * Toggles a warning object from a coroutine; each switch stops the previous coroutine first, so
 * two never toggle against each other.
 */
#include "battle/waves/boss_warning_blinker.h"

#include "engine/scene/scene_object.h"

namespace keg {

void BossWarningBlinker::Awake() {
  if (startOff && warningGO) warningGO->SetActive(false);
}

void BossWarningBlinker::SetActiveBlink(bool on) {
  if (!warningGO) return;
  if (_blink) StopRoutine(_blink);
  _blink.Reset();
  if (!on) {
    warningGO->SetActive(false);
    return;
  }
  if (forceEnableParents) ForceEnableParentChain(warningGO.get());
  warningGO->SetActive(true);
  // While the blinker itself is inactive no routine starts, and the warning is shown without
  // blinking.
  if (object().activeInHierarchy()) _blink = StartRoutine(CoBlink());
}

Routine BossWarningBlinker::CoBlink() {
  for (;;) {
    // Tested on each turn, as the warning may be gone after a wait.
    if (warningGO) warningGO->SetActive(!warningGO->activeSelf());
    co_await RealSeconds(interval);
  }
}

void BossWarningBlinker::ForceEnableParentChain(SceneObject* from) {
  int walked = 0;
  for (SceneObject* o = from; o && walked < kMaxParentChain; o = o->parent(), ++walked)
    if (!o->activeSelf()) o->SetActive(true);
}

}  // namespace keg
