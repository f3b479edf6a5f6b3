// Two tools for the people who test the game (placed in the Workshop, never on a player's
// screen): one adds gold through the save's ordinary grant, the other hands over a list of units.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class TestAddGoldButton : public Component {
 public:
  int addAmount = 100000;  // below 0 counts as 0

  void AddGold();
};

class TestGrantUnitsButton : public Component {
 public:
  std::vector<std::string> unitIds = {"NormalViking", "archer", "oak"};
  int shardsEach = 0;
  bool alsoBroadcast = true;

  void GrantAll();
};

}  // namespace keg
