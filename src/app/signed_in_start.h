// What --scene and --save need before their first scene: the device signed in with its custom id,
// as the boot scene signs it in, and, with a record, that text stored as the signed-in player's
// save record and the tutorial marked seen. A routed scene's save store reads the backend as soon
// as it wakes, so it must not open before the sign-in.
//
// Ends by asking for the scene's load, whatever happened: a failure is logged and kept in
// `failure`, and the scene's own store then meets a backend that is not signed in.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/task.h"

namespace keg {

class Backend;

struct SignedInStart {
  std::string scene;                      // empty: the game's first scene
  std::optional<std::string> saveRecord;  // stored as it stands, well-formed or not
};

Task<> OpenSignedIn(Backend& backend, SignedInStart start, std::shared_ptr<std::string> failure);

}  // namespace keg
