// What runs once the world exists and before its first scene loads.
#pragma once

namespace keg {

class World;

void RunStartupHooks(World& world);

}  // namespace keg
