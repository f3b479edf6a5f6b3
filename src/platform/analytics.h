// Analytics: named events, some with parameters, sent to whatever collects them. The game's own
// code only records; what becomes of an event is the service's business. The default writes each
// event as a log line.
//
//   co_await analytics.Initialize();   // once, before a run starts
//   analytics.RecordEvent("button_click", {{"button_id", buttonId}});
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/task.h"
#include "platform/service_fault.h"

namespace keg {

using AnalyticsValue = std::variant<std::string, int, float>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Brings the services up; answers on a later frame. True once they are up, false when they are
  // not available here. A failure to reach them is an exception with a message in the task.
  virtual Task<bool> Initialize() = 0;
  virtual bool initialized() const = 0;
  // Lets recorded events leave the device; until then a service may hold them.
  virtual void StartDataCollection() = 0;

  // Events recorded before initialisation are dropped with a warning.
  virtual void RecordEvent(std::string_view name) = 0;
  // Parameters keep the order they are given in.
  virtual void RecordEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
};

// Writes one log line per event: `Analytics: stage_start stage="s1" wave=3`.
class LogAnalytics final : public Analytics {
 public:
  explicit LogAnalytics(const ServiceFaults& faults = NoServiceFaults());

  // Error: the task fails on the next frame. Silent: it never ends. Off: false at once.
  Task<bool> Initialize() override;
  bool initialized() const override { return *_initialized; }
  void StartDataCollection() override;
  void RecordEvent(std::string_view name) override;
  void RecordEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

 private:
  const ServiceFaults& _faults;
  // Shared with an initialisation in flight, which may end after this service is gone.
  std::shared_ptr<bool> _initialized = std::make_shared<bool>(false);
  bool _collecting = false;
};

}  // namespace keg
