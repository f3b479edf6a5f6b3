// Unit: the battle unit on a board cell. Its id names its catalogue row; the stats beside it
// (UnitStats) read it to find their base values.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Unit : public Component {
 public:
  std::string unitId;  // set by the template, so that it is known when the stats wake
};

}  // namespace keg
