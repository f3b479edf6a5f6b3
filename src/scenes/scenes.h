// Every scene of the game, registered with the World by name. The first one registered is the one
// the game opens when no --scene is given.
#pragma once

namespace keg {

class World;

void RegisterScenes(World& world);

}  // namespace keg
