/*
 * Freezes game time while the pause panel is up and gives it back once, whichever way the panel
 * goes. _ownsPause says that a saved time scale is still owed: Open sets it, and the first of
 * Close, OnDisable or OnClickExit clears it, so the others leave time alone. PauseExitButton
 * shares none of this state and leaves through a timed routine.
 */
#include "run/pause_panel_ui.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/toggle.h"
#include "run/run_hooks.h"
#include "run/slot_machine_flow.h"
#include "ui/ui_juice.h"

namespace keg {

void PausePanelUI::ResetOpener() {
  if (Toggle* opener = openerToggle.get()) opener->SetIsOnWithoutNotify(false);
}

void PausePanelUI::Open() {
  ResetOpener();
  // Opening a panel that is already up must not save the scale again: it would store the frozen 0,
  // and closing would leave the game stopped.
  if (!object().activeSelf()) {
    _prevTimeScale = World::Current().clock().timeScale;
    _ownsPause = true;
    World::Current().SetTimeScale(0);
    object().SetActive(true);
  }
  Refresh();
  if (!playJuiceOnOpen || !juice) return;
  RectTransform* target = juiceTarget ? juiceTarget.get() : GetComponent<RectTransform>();
  if (target) juice->Pop(target);
}

void PausePanelUI::Refresh() {
  Label* text = waveText.get();
  if (text && SlotMachineFlow::I) text->SetText(Format("{0}", SlotMachineFlow::I->Wave()));
}

void PausePanelUI::RestoreTimeScale() {
  if (!_ownsPause) return;
  _ownsPause = false;
  World::Current().SetTimeScale(std::max(_prevTimeScale, 0.0f));
}

void PausePanelUI::Close() {
  ResetOpener();
  // Done before hiding, so the OnDisable that follows finds the flag cleared and does nothing to
  // time.
  RestoreTimeScale();
  if (object().activeSelf()) object().SetActive(false);
}

void PausePanelUI::OnDisable() {
  RestoreTimeScale();
  ResetOpener();
}

void PausePanelUI::OnClickExit() {
  ResetOpener();
  // Gives up the saved scale first; otherwise OnDisable would put it back over the 1 set below.
  _ownsPause = false;
  World::Current().SetTimeScale(1);
  if (object().activeSelf()) object().SetActive(false);
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->ForceGameOverFromPause();
}

void PauseExitButton::OnClickExit() {
  StartRoutine(CoExit());
}

Routine PauseExitButton::CoExit() {
  World::Current().SetTimeScale(1);
  if (Toggle* toggle = timeScaleToggle.get()) toggle->SetIsOn(true);
  // The overlay goes up before the wait and comes down after the swap, so it covers the change of
  // views.
  if (SceneObject* overlay = loading.get()) overlay->SetActive(true);
  co_await RealSeconds(loadingDuration);
  if (SceneObject* view = game.get()) view->SetActive(false);
  if (SceneObject* view = home.get()) view->SetActive(true);
  // Back in the lobby, as the game over's way home is: with the lobby's tune, not the run's.
  if (AudioFlow* audio = AudioFlow::Instance.get()) audio->PlayStartBgmNow();
  if (SceneObject* overlay = loading.get()) overlay->SetActive(false);
  if (const auto& open = RunServices().openQueuedLimitedPackageOffer) open();
}

}  // namespace keg
