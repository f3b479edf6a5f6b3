// The host SDK's start-up: telemetry, the visibility relay and the version banner. The app calls
// it once before the first scene loads. It does not make the core's object, so no host message
// can arrive until something asks for QRVCore::Instance().
#pragma once

namespace keg {
class World;
}

namespace keg::bridge {

void StartHostSdk(World& world);

}  // namespace keg::bridge
