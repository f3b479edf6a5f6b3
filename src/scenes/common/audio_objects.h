// The app-lifetime sound and effect objects as the shipped scenes hold them, each on its own root.
//
//   BuildAudioManager(services.storage());   // in "Start": the manager and the hide pause
//   BuildTutorialBgm();                      // in "Tutorial": its own tune until a manager exists
//   BuildVfxPool();                          // in every routed scene
#pragma once

namespace keg {

class DeviceStorage;
class SceneObject;

// The manager with every shipped clip wired by name, and the host-visibility pause beside it
// (that pause has no check for a second copy, so it rides on the manager's object, which has).
SceneObject& BuildAudioManager(DeviceStorage& storage);
SceneObject& BuildTutorialBgm();
SceneObject& BuildVfxPool();

}  // namespace keg
