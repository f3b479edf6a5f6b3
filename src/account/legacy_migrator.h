// LegacyToPlayFabMigrator: copies a save kept on the device by older versions (the file
// "save.json" in the data folder, else the device key "save_v1") into the backend record once per
// device, with three marker entries, and then sets "migration_done_v1".
//
// The upload replaces the backend record unread and passes the save store by: it belongs after
// the sign-in and before the store's first load, and nothing in the game starts it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class LegacyToPlayFabMigrator : public Component {
 public:
  static inline Ref<LegacyToPlayFabMigrator> I;

  std::string legacyDeviceStoreKey = "save_v1";
  std::string legacyFileName = "save.json";
  std::string playFabSaveKey = "save_v1";
  std::string migrationDoneKey = "migration_done_v1";
  bool deleteLegacyFileAfterMigration = false;
  bool deleteLegacyPrefsAfterMigration = false;
  bool debugLog = true;  // the informational lines; warnings and errors are always written

  // Calls onDone once: true when the migration is done (now or before), false when nothing was
  // migrated. Throws, without calling onDone, when no player is signed in.
  void TryMigrateLegacyToPlayFab(std::function<void(bool)> onDone);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<std::string> GetLegacyJson() const;
};

}  // namespace keg
