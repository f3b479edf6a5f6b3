/*
 * Creates the root objects for sound and pooled effects, puts one or two components on each and
 * returns the root to the caller. Clips are looked up by name with AudioClips::Get and assigned
 * straight to the components' public fields, so a sound is added or swapped here and not in the
 * component.
 */
#include "scenes/common/audio_objects.h"

#include "audio/audio_flow.h"
#include "audio/qrv_audio_auto_pause.h"
#include "audio/tutorial_bgm_player.h"
#include "engine/scene/scene_object.h"
#include "ui/vfx_pool.h"

namespace keg {

SceneObject& BuildAudioManager(DeviceStorage& storage) {
  SceneObject* root = SceneObject::Create("AudioFlow");
  auto& flow = root->AddComponent<AudioFlow>();
  // The flow is given the address of the caller's storage, so the storage must outlive this
  // object.
  flow.storage = &storage;
  flow.startBgmClip = AudioClips::Get("music/lobby");
  flow.combatBgmClip = AudioClips::Get("music/combat");
  flow.attack = AudioClips::Get("sfx/attack");
  flow.arrow = AudioClips::Get("sfx/arrow");
  flow.oakBarrel = AudioClips::Get("sfx/oakBarrel");
  flow.dragonBreath = AudioClips::Get("sfx/dragonBreath");
  flow.click = AudioClips::Get("sfx/click");
  flow.end = AudioClips::Get("sfx/end");
  flow.enemyDie = AudioClips::Get("sfx/enemyDie");
  flow.select = AudioClips::Get("sfx/select");
  flow.enemyAttack = AudioClips::Get("sfx/enemyAttack");
  flow.slotRoll = AudioClips::Get("sfx/slotRoll");
  flow.slotComplete = AudioClips::Get("sfx/slotComplete");
  flow.evolution = AudioClips::Get("sfx/evolution");
  // Spawns and viking cries are lists of variants, where the sounds above have one clip each.
  flow.unitSpawnClips = {AudioClips::Get("sfx/spawn1"), AudioClips::Get("sfx/spawn2"),
                         AudioClips::Get("sfx/spawn3")};
  flow.vikingCombatVoices = {AudioClips::Get("sfx/cry1"), AudioClips::Get("sfx/cry2"),
                             AudioClips::Get("sfx/cry3"), AudioClips::Get("sfx/cry4")};
  root->AddComponent<QRVAudioAutoPause>();
  return *root;
}

SceneObject& BuildTutorialBgm() {
  SceneObject* root = SceneObject::Create("TutorialBgm");
  root->AddComponent<TutorialBgmPlayer>().tutorialBgm = AudioClips::Get("music/tutorial");
  return *root;
}

SceneObject& BuildVfxPool() {
  SceneObject* root = SceneObject::Create("VfxPool");
  root->AddComponent<VfxPool>();
  return *root;
}

}  // namespace keg
