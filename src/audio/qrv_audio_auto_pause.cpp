/*
 * Turns visibility changes from the bridge helper into pausing of the audio listener and, if
 * asked, of game time. The subscription lasts only while the component is enabled.
 */
#include "audio/qrv_audio_auto_pause.h"

#include "bridge/qrv_visibility_helper.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_mixer.h"

namespace keg {

using bridge::QRVVisibilityHelper;

void QRVAudioAutoPause::Awake() {
  World::Current().DontDestroyOnLoad(object());
}

void QRVAudioAutoPause::OnEnable() {
  QRVVisibilityHelper::OnVisibilityChanged().Connect(*this, &QRVAudioAutoPause::ApplyVisibility);
  // Applies the present state as well, since the signal reports changes only and one may have come
  // before this connection.
  ApplyVisibility(QRVVisibilityHelper::IsVisible());
}

void QRVAudioAutoPause::OnDisable() {
  QRVVisibilityHelper::OnVisibilityChanged().Disconnect(*this, &QRVAudioAutoPause::ApplyVisibility);
}

void QRVAudioAutoPause::ApplyVisibility(bool visible) {
  if (pauseAllAudioListener) AudioListener::SetPaused(!visible);
  if (pauseTimeScale) World::Current().SetTimeScale(visible ? 1 : 0);
  LogInfo(Format("[QRVAudioAutoPause] visible={0} audioPaused={1}", visible, AudioListener::paused()));
}

}  // namespace keg
