// PendingRewardPresenter: on the lobby, pays the unit-shard rewards that wait in the pending
// queue (the run's once-only wave-clear shards, the tutorial's reward) once the save has loaded,
// shows each on the gacha's reward result panel and marks its tag on the device, which is how a
// run knows a once-only reward was already paid. One pass per scene start.
//
//   presenter.gacha = [panel](const std::string& unit, int shards, bool isNew) { ... };
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class PendingRewardPresenter : public Component {
 public:
  // The gacha's external result: one unit-shard card (unit, shards, "new" flag), replacing the
  // cards shown. Without it nothing is paid and the queue waits for the next presenter.
  std::function<void(const std::string& unitId, int shards, bool isNew)> gacha;

 protected:
  void Start() override;

 private:
  Routine CoPresent();
  void Pay(const std::string& unitId, int shards, const std::string& tag);
};

}  // namespace keg
