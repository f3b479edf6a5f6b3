// ProfileCanvasUI: the profile panel. It shows the nickname and the best wave, one switch for the
// whole sound (on two buttons, music and effects, which always show the same state) and the way
// to the coupon screen. It follows the save's name, best wave and sound events while enabled, and
// hands the save's sound state to the audio manager once the save has loaded.
//
//   settingsButton.onClick.AddAuthored(profile, &ProfileCanvasUI::Open);
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class AudioFlow;
class Button;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;

class ProfileCanvasUI : public Component {
 public:
  Ref<SceneObject> panelRoot;  // its own object when empty
  bool hideOnStart = true;
  Ref<Label> playerNameText;
  Ref<Label> bestWaveText;
  Ref<Button> musicButton;
  Ref<Button> sfxButton;
  Ref<Label> musicStateText;
  Ref<Label> sfxStateText;
  Color onColor{1, 1, 1, 1};
  Color offColor{0.45f, 0.45f, 0.45f, 1};
  Ref<Button> openButton;
  Ref<Button> closeButton;
  Ref<Button> toggleButton;
  Ref<SceneObject> couponCanvas;
  Ref<UIJuice> couponJuice;
  Ref<RectTransform> couponJuiceTarget;  // the coupon screen's own rectangle when empty
  Ref<AudioFlow> audioFlow;              // AudioFlow::Instance when empty
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // its own rectangle when empty
  bool playJuiceOnOpen = true;
  bool waitOneFrameBeforeJuice = true;
  std::string emptyNameText = "Player";
  std::string bestWaveFormat = "최고 웨이브 {0}";
  std::string onText = "ON";
  std::string offText = "OFF";

  void Open();
  void Close();
  void ToggleOpen();
  void OnClickMusicButton() { ToggleWholeAudio(); }
  void OnClickSfxButton() { ToggleWholeAudio(); }
  void OpenCouponCanvas();
  void RefreshAll();
  void SetPlayerName(const std::string& name);
  void SetBestWave(int wave);
  void SetMusicState(bool on);
  void SetSfxState(bool on);
  void ApplyAudioEnabledToAudioFlow(bool enabled);
  void ApplyCurrentAudioStateToAudioFlow();
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SceneObject& PanelRoot() const;
  RectTransform* JuiceTarget() const;
  void ToggleWholeAudio();
  void BindButtons(bool bind);
  void Subscribe();
  void Unsubscribe();
  void OnSoundChanged(bool);
  void OnPlayerNameChanged(const std::string& name) { SetPlayerName(name); }
  void OnBestWaveChanged(int wave) { SetBestWave(wave); }
  void PlayOpenJuice();
  Routine CoApplyAudioWhenLoaded();

  RoutineHandle _juiceCo;
  bool _subscribed = false;
};

}  // namespace keg
