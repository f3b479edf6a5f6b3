/*
 * Translates fault switches to and from words through one table, used in both directions, and
 * finds a service's switch by name.
 */
#include "platform/service_fault.h"

#include <array>
#include <utility>

namespace keg {
namespace {

constexpr std::array<std::pair<std::string_view, ServiceFault>, 4> kFaultNames{{
    {"none", ServiceFault::None},
    {"error", ServiceFault::Error},
    {"silent", ServiceFault::Silent},
    {"off", ServiceFault::Off},
}};

}  // namespace

std::optional<ServiceFault> ParseServiceFault(std::string_view word) {
  for (auto [name, fault] : kFaultNames) {
    if (name == word) return fault;
  }
  return std::nullopt;
}

std::string_view ServiceFaultName(ServiceFault fault) {
  for (auto [name, value] : kFaultNames) {
    if (value == fault) return name;
  }
  return "none";
}

// The pointer leads into this object, so writing through it flips the switch itself; it lasts as
// long as the object does.
ServiceFault* ServiceFaults::Find(std::string_view service) {
  if (service == "storage") return &storage;
  if (service == "backend") return &backend;
  if (service == "billing") return &billing;
  if (service == "ads") return &ads;
  if (service == "analytics") return &analytics;
  return nullptr;
}

const ServiceFaults& NoServiceFaults() {
  // One shared constant, alive until the program ends, so a service may keep a reference to it.
  static const ServiceFaults none;
  return none;
}

}  // namespace keg
