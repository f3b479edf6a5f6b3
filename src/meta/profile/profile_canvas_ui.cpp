/*
 * Runs the profile panel: player name, best wave, one switch for the whole sound and the way to
 * the coupon screen. The labels are filled from the save on enable, on start, on opening and once
 * the record has loaded; in between, the save's signals keep them current. Music and effects are
 * stored as two flags but shown and toggled as one, with the result passed on to AudioFlow.
 */
#include "meta/profile/profile_canvas_ui.h"

#include "account/save_manager.h"
#include "audio/audio_flow.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// Null until the save has loaded, so callers use the one result both as the load check and as the
// data.
const SaveData* LoadedRecord() {
  const SaveManager* save = SaveManager::I.get();
  return save && save->IsLoaded() ? save->data() : nullptr;
}

bool SoundOn(const SaveData* record) {
  // With no record yet the sound counts as on. Otherwise both flags are needed: music on with
  // effects off reads as off.
  return !record || (record->musicOn && record->sfxOn);
}

}  // namespace

void ProfileCanvasUI::Awake() {
  if (hideOnStart) PanelRoot().SetActive(false);
  BindButtons(true);
}

void ProfileCanvasUI::OnDestroy() {
  BindButtons(false);
}

void ProfileCanvasUI::BindButtons(bool bind) {
  const auto wire = [&](const Ref<Button>& button, void (ProfileCanvasUI::*handler)()) {
    if (!button) return;
    // Removing first keeps a repeated bind from running a handler twice per click.
    button->onClick.RemoveListener(*this, handler);
    if (bind) button->onClick.AddListener(*this, handler);
  };
  wire(openButton, &ProfileCanvasUI::Open);
  wire(closeButton, &ProfileCanvasUI::Close);
  wire(toggleButton, &ProfileCanvasUI::ToggleOpen);
  wire(musicButton, &ProfileCanvasUI::OnClickMusicButton);
  wire(sfxButton, &ProfileCanvasUI::OnClickSfxButton);
}

void ProfileCanvasUI::OnEnable() {
  Subscribe();
  RefreshAll();
  if (IsOpen()) PlayOpenJuice();
}

void ProfileCanvasUI::Start() {
  // Before the save has loaded this shows the defaults: the empty-name text, wave 0 and sound on.
  // The routine refreshes again with the real values.
  RefreshAll();
  StartRoutine(CoApplyAudioWhenLoaded());
}

void ProfileCanvasUI::OnDisable() {
  Unsubscribe();
  if (_juiceCo.running()) StopRoutine(_juiceCo);
}

void ProfileCanvasUI::Subscribe() {
  SaveManager* save = SaveManager::I.get();
  // When the save is not there yet the flag stays false, so the next enable tries again.
  if (_subscribed || !save) return;
  save->OnPlayerNameChanged.Connect(*this, &ProfileCanvasUI::OnPlayerNameChanged);
  save->OnBestWaveChanged.Connect(*this, &ProfileCanvasUI::OnBestWaveChanged);
  save->OnMusicOnChanged.Connect(*this, &ProfileCanvasUI::OnSoundChanged);
  save->OnSfxOnChanged.Connect(*this, &ProfileCanvasUI::OnSoundChanged);
  _subscribed = true;
}

void ProfileCanvasUI::Unsubscribe() {
  if (!_subscribed) return;
  if (SaveManager* save = SaveManager::I.get()) {
    save->OnPlayerNameChanged.DisconnectAll(*this);
    save->OnBestWaveChanged.DisconnectAll(*this);
    save->OnMusicOnChanged.DisconnectAll(*this);
    save->OnSfxOnChanged.DisconnectAll(*this);
  }
  // Cleared even when the save manager is gone; otherwise a later enable would skip connecting to
  // a new one.
  _subscribed = false;
}

// The switch shows one state for the whole sound, whichever flag changed.
void ProfileCanvasUI::OnSoundChanged(bool) {
  const bool on = SoundOn(LoadedRecord());
  SetMusicState(on);
  SetSfxState(on);
}

Routine ProfileCanvasUI::CoApplyAudioWhenLoaded() {
  co_await Until([] { return LoadedRecord() != nullptr; });
  RefreshAll();
  // The stored flags are unknown before loading, so AudioFlow gets its state only after the wait.
  ApplyCurrentAudioStateToAudioFlow();
}

void ProfileCanvasUI::RefreshAll() {
  const SaveData* record = LoadedRecord();
  SetPlayerName(record ? SaveManager::I->GetPlayerName() : std::string());
  SetBestWave(record ? record->bestWave : 0);
  const bool on = SoundOn(record);
  SetMusicState(on);
  SetSfxState(on);
}

void ProfileCanvasUI::SetPlayerName(const std::string& name) {
  if (playerNameText) playerNameText->SetText(IsBlank(name) ? emptyNameText : name);
}

void ProfileCanvasUI::SetBestWave(int wave) {
  // Negative waves are shown as 0.
  if (bestWaveText) bestWaveText->SetText(Format(bestWaveFormat, std::max(0, wave)));
}

void ProfileCanvasUI::SetMusicState(bool on) {
  if (!musicStateText) return;
  musicStateText->SetText(on ? onText : offText);
  musicStateText->color = on ? onColor : offColor;
}

void ProfileCanvasUI::SetSfxState(bool on) {
  if (!sfxStateText) return;
  sfxStateText->SetText(on ? onText : offText);
  sfxStateText->color = on ? onColor : offColor;
}

void ProfileCanvasUI::ApplyAudioEnabledToAudioFlow(bool enabled) {
  // The assigned AudioFlow wins over the shared instance; with neither, nothing happens.
  AudioFlow* flow = audioFlow ? audioFlow.get() : AudioFlow::Instance.get();
  if (flow) flow->UI_SetAudioEnabled(enabled);
}

void ProfileCanvasUI::ApplyCurrentAudioStateToAudioFlow() {
  if (const SaveData* record = LoadedRecord()) ApplyAudioEnabledToAudioFlow(SoundOn(record));
}

void ProfileCanvasUI::ToggleWholeAudio() {
  const SaveData* record = LoadedRecord();
  if (!record) return;
  // Only when both flags are on does a tap turn the sound off. From a mixed state, such as music
  // on and effects off, the switch reads off and the tap turns both on, so the flags agree
  // afterwards.
  const bool on = !(record->musicOn && record->sfxOn);
  SaveManager::I->SetMusicOn(on);
  SaveManager::I->SetSfxOn(on);
  // Set directly too, so the labels do not depend on the signals being connected.
  SetMusicState(on);
  SetSfxState(on);
  ApplyAudioEnabledToAudioFlow(on);
}

SceneObject& ProfileCanvasUI::PanelRoot() const {
  return panelRoot ? *panelRoot : object();
}

bool ProfileCanvasUI::IsOpen() const {
  return PanelRoot().activeSelf();
}

RectTransform* ProfileCanvasUI::JuiceTarget() const {
  return juiceTarget ? juiceTarget.get() : object().GetComponent<RectTransform>();
}

void ProfileCanvasUI::Open() {
  PanelRoot().SetActive(true);
  if (RectTransform* target = JuiceTarget()) target->object().SetLocalScale(1);
  RefreshAll();
  // When the panel is this component's own object, activating it can already have started a pop
  // through OnEnable; PlayOpenJuice stops that one and starts afresh, so the two do not overlap.
  PlayOpenJuice();
}

void ProfileCanvasUI::Close() {
  PanelRoot().SetActive(false);
}

void ProfileCanvasUI::ToggleOpen() {
  if (IsOpen()) {
    Close();
    return;
  }
  Open();
}

void ProfileCanvasUI::OpenCouponCanvas() {
  SceneObject* coupon = couponCanvas.get();
  if (!coupon) return;
  coupon->SetActive(true);
  coupon->SetLocalScale(1);
  // Without an assigned target, the coupon canvas's own transform is popped.
  RectTransform* target = couponJuiceTarget ? couponJuiceTarget.get() : coupon->GetComponent<RectTransform>();
  if (couponJuice && target) {
    target->object().SetLocalScale(1);
    couponJuice->Pop(target);
  }
  // Closing comes last, and the early return above skips it: with no coupon canvas the profile
  // stays open instead of leaving the player with neither.
  Close();
}

void ProfileCanvasUI::PlayOpenJuice() {
  // An inactive object is left out, as when the panel is opened under a parent that is switched
  // off.
  if (!playJuiceOnOpen || !juice || !object().activeInHierarchy()) return;
  if (_juiceCo.running()) StopRoutine(_juiceCo);
  _juiceCo = StartRoutine(PopOpened(juice, JuiceTarget(), waitOneFrameBeforeJuice));
}

}  // namespace keg
