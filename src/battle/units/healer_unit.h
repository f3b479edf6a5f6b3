// HealerUnit: the healer of the older card-shop run. Like Unit, it names its catalogue row.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class HealerUnit : public Component {
 public:
  std::string unitId;
};

}  // namespace keg
