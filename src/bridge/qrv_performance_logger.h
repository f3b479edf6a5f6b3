// QRVPerformanceLogger: lifecycle telemetry. It watches scene loads and unloads, low memory,
// error logs, host visibility and quitting, and each frame checks for stalls and for changes of
// the screen, of the collection counts and of the time scale. Each becomes an event, a log name
// and named parameters ("event_type" first), handed to SendLog:
//
//   vantor_frame_stall  event_type=frame_stall frame_duration_ms=510 threshold_ms=500
//                       time_since_start_sec=12.3
//
// Every kind but scene and quitting events is rate-limited (the constants below), so a condition
// that holds every frame gives a few events a minute. SendLog discards events until a channel is
// attached.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace keg {
class World;
}

namespace keg::bridge {

using TelemetryValue = std::variant<std::string, int32_t, double, bool>;
using TelemetryParams = std::vector<std::pair<std::string, TelemetryValue>>;
using TelemetryChannel = std::function<void(const std::string& logName, const TelemetryParams& params)>;

// Collections since start, by generation. The engine has no collector, so by default all stay 0.
struct CollectionCounts {
  int32_t gen0 = 0;
  int32_t gen1 = 0;
  int32_t gen2 = 0;
};

class QRVPerformanceLogger {
 public:
  static constexpr std::string_view Tag = "[QRVPerformanceLogger]";
  static constexpr float LowMemoryIntervalSec = 30;
  static constexpr float ErrorIntervalSec = 60;
  static constexpr int ErrorMaxPerInterval = 10;
  static constexpr float FocusIntervalSec = 5;
  static constexpr float FrameStallIntervalSec = 60;
  static constexpr int FrameStallMaxPerInterval = 5;
  static constexpr float ScreenChangeIntervalSec = 2;
  static constexpr float GCCollectionIntervalSec = 60;
  static constexpr int GCCollectionMaxPerInterval = 5;
  static constexpr float TimeScaleIntervalSec = 5;
  static constexpr float FrameStallThresholdSec = 0.5f;
  static constexpr int ErrorMessageMaxLength = 500;  // characters, not bytes
  static constexpr int ErrorStackTraceMaxLength = 200;

  // Start-up hook: subscribes to the world's events and makes the hidden per-frame monitor.
  // Once; again only on a world whose monitor is gone.
  static void Initialize(World& world);
  static bool initialized();

  // The telemetry sink.
  static void SendLog(const std::string& logName, const TelemetryParams& params);
  // Where SendLog sends from now on; an empty channel discards again.
  static void AttachChannel(TelemetryChannel channel);
  static void SetCollectionCounter(std::function<CollectionCounts()> counter);

  // The per-frame check, run by the monitor.
  static void OnUpdate();
};

}  // namespace keg::bridge
