// ServiceFault: how an outside service misbehaves on purpose, so that scripted play and tests can
// see the game cope with a service that fails, hangs or is not there. Every outside service reads
// its switch each time it is asked something, so a change takes effect at the next request.
//
//   None    answers normally
//   Error   answers, on a later frame, with a failure
//   Silent  never answers (a request stays pending for good)
//   Off     the service is not available at all: requests are refused at once
#pragma once

#include <optional>
#include <string_view>

namespace keg {

enum class ServiceFault { None, Error, Silent, Off };

// "none", "error", "silent", "off"; nothing for any other word.
std::optional<ServiceFault> ParseServiceFault(std::string_view word);
std::string_view ServiceFaultName(ServiceFault fault);

// One switch per outside service, owned with the services and read by each of them.
struct ServiceFaults {
  ServiceFault storage = ServiceFault::None;
  ServiceFault backend = ServiceFault::None;
  ServiceFault billing = ServiceFault::None;
  ServiceFault ads = ServiceFault::None;
  ServiceFault analytics = ServiceFault::None;

  // The switch of the service called `service` ("storage", "backend", ...); null for another name.
  ServiceFault* Find(std::string_view service);
};

// A set of switches that stay at None, for services built without any.
const ServiceFaults& NoServiceFaults();

}  // namespace keg
