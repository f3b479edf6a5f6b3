/*
 * Works out from the save store whether the notice should show, and switches it only on a change;
 * without a store it is hidden.
 */
#include "ui/save_status_ui.h"

#include "account/save_manager.h"
#include "engine/scene/scene_object.h"

namespace keg {

void SaveStatusUI::Refresh() {
  SceneObject* notice = root.get();
  if (!notice) return;
  const SaveManager* save = SaveManager::I.get();
  const bool failing = save && !save->IsLoaded() && save->loadFailing();
  if (notice->activeSelf() != failing) notice->SetActive(failing);
}

}  // namespace keg
