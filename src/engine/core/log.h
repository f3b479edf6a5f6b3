// The log: one line per call, with a level. Messages are already formatted (see format.h).
// A sink can be swapped in, so that tests and playtest can read what was logged. Any thread may
// log; lines, sinks and observers are taken one at a time.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace keg {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
  Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
  Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
  Log(LogLevel::Error, message);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink until the returned guard goes out of scope; the default writes to stderr.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LogSink _previous;
};

// Observers see every line after the sink; used for log-event telemetry.
int AddLogObserver(LogSink observer);
void RemoveLogObserver(int id);

// What a caught exception says, for a log line; "unknown exception" for one that is not a
// std::exception.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace keg
