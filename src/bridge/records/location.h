// Host records of the device's location.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::GetCurrentLocation.
struct GetCurrentLocationOptions {
  // The member shares its name with the enum, so the type is qualified; a bare Accuracy would
  // change its meaning inside the struct, which the language forbids.
  bridge::Accuracy Accuracy = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GetCurrentLocationOptions, Accuracy, _extensionData)

// Argument of QRV::StartUpdateLocation.
struct StartUpdateLocationOptions {
  bridge::Accuracy Accuracy = {};
  // Plain numbers cannot be absent, so a caller who sets neither interval still sends 0 for both.
  Number TimeInterval = 0;
  Number DistanceInterval = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(StartUpdateLocationOptions, Accuracy, TimeInterval, DistanceInterval, _extensionData)

struct LocationCoords {
  Number Latitude = 0;
  Number Longitude = 0;
  Number Altitude = 0;
  // A plain number here, unlike the enum member of the same name in the two option records.
  Number Accuracy = 0;
  Number AltitudeAccuracy = 0;
  Number Heading = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(LocationCoords, Latitude, Longitude, Altitude, Accuracy, AltitudeAccuracy, Heading,
                _extensionData)

// Result of QRV::GetCurrentLocation; event of QRV::StartUpdateLocation.
struct Location {
  Text AccessLocation;
  Number Timestamp = 0;
  // Check this before use: absent coordinates differ from a record whose latitude and longitude
  // are still at their starting 0.
  Nested<bridge::LocationCoords> Coords;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(Location, AccessLocation, Timestamp, Coords, error, _extensionData)

// A parameter bundle; no call takes it.
struct StartUpdateLocationEventParams {
  Handler<Location> OnEvent;
  AnyHandler OnError;
  Nested<bridge::StartUpdateLocationOptions> Options;
  ExtensionData _extensionData;
};
// Listing either callback here would ask the JSON layer to read and write a std::function.
KEG_HOST_RECORD(StartUpdateLocationEventParams, Options, _extensionData)

}  // namespace keg::bridge
