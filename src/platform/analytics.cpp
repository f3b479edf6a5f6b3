/*
 * Writes analytics events to the log. Initialize picks its outcome from the fault switch, and the
 * flag it sets on success decides whether RecordEvent writes or drops an event.
 */
#include "platform/analytics.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/core/log.h"

namespace keg {
namespace {

// Text is quoted and escaped, so a line break inside a value appears as \n and the event stays on
// one line.
std::string FormatValue(const AnalyticsValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return fmt::format("{:?}", *s);
  if (auto* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
  return fmt::format("{}", std::get<float>(value));
}

// Free of the service, so that a service destroyed mid-way leaves nothing dangling.
Task<bool> InitializeLater(std::shared_ptr<bool> initialized, ServiceFault fault) {
  co_await NextFrame();
  if (fault == ServiceFault::Error) throw std::runtime_error("the analytics services cannot be reached");
  *initialized = true;
  LogInfo("Analytics: services initialised");
  co_return true;
}

}  // namespace

LogAnalytics::LogAnalytics(const ServiceFaults& faults) : _faults(faults) {}

// Once up, later calls answer true at once, whatever the switch says. Calls made before the first
// one ends each start their own wait and set the same flag.
Task<bool> LogAnalytics::Initialize() {
  if (*_initialized) return CompletedTask(true);
  switch (_faults.analytics) {
    case ServiceFault::Off:
      LogWarning("Analytics: services are off");
      return CompletedTask(false);
    case ServiceFault::Silent:
      // A source nobody completes: the task stays pending, as a hung service would leave it.
      return TaskSource<bool>().task();
    case ServiceFault::None:
    case ServiceFault::Error:
      break;
  }
  return InitializeLater(_initialized, _faults.analytics);
}

void LogAnalytics::StartDataCollection() {
  if (_collecting) return;
  _collecting = true;
  LogInfo("Analytics: data collection started");
}

void LogAnalytics::RecordEvent(std::string_view name) {
  RecordEvent(name, {});
}

void LogAnalytics::RecordEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  // Only initialisation is tested: an event recorded before StartDataCollection is still logged.
  if (!*_initialized) {
    LogWarning(fmt::format("Analytics: '{}' recorded before the services were initialised; dropped", name));
    return;
  }
  std::string line = fmt::format("Analytics: {}", name);
  for (const auto& param : params) line += fmt::format(" {}={}", param.name, FormatValue(param.value));
  LogInfo(line);
}

}  // namespace keg
