/*
 * Passes each log line to the current sink and then to a copy of the observer list, all under one
 * recursive lock. The sink and the observer list are process-wide state, so each public function
 * that touches them takes the lock first. ScopedLogSink swaps the sink and later puts the old one
 * back, so guards must be destroyed in reverse order of creation.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <vector>

namespace keg {
namespace {

spdlog::logger& StderrLogger() {
  // The _st logger does no locking of its own and relies on the lock held by Log. It must be built
  // once, because spdlog refuses a second logger under the same name.
  static auto logger = [] {
    auto made = spdlog::stderr_color_st("keg");
    made->set_pattern("%^%L%$ %v");
    made->set_level(spdlog::level::info);
    return made;
  }();
  return *logger;
}

void WriteToStderr(LogLevel level, std::string_view message) {
  switch (level) {
    case LogLevel::Info:
      StderrLogger().info(message);
      break;
    case LogLevel::Warning:
      StderrLogger().warn(message);
      break;
    case LogLevel::Error:
      StderrLogger().error(message);
      break;
  }
}

LogSink& CurrentSink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

struct Observer {
  int id;
  LogSink fn;
};

std::vector<Observer>& Observers() {
  static std::vector<Observer> observers;
  return observers;
}

int g_nextObserverId = 1;
bool g_inObserver = false;

// Start-up work logs from helper threads (asset loading): one line, sink and observer at a time.
// Recursive, since a sink or an observer may log.
std::recursive_mutex& LogLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(LogLock());
  CurrentSink()(level, message);
  // An observer that logs must not feed itself.
  if (g_inObserver) return;
  g_inObserver = true;
  // The copy lets an observer add or remove observers while the loop runs; the change takes effect
  // from the next line on.
  auto snapshot = Observers();
  for (auto& observer : snapshot) observer.fn(level, message);
  g_inObserver = false;
}

ScopedLogSink::ScopedLogSink(LogSink sink) {
  std::lock_guard lock(LogLock());
  _previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
}
ScopedLogSink::~ScopedLogSink() {
  std::lock_guard lock(LogLock());
  CurrentSink() = std::move(_previous);
}

int AddLogObserver(LogSink observer) {
  std::lock_guard lock(LogLock());
  int id = g_nextObserverId++;
  Observers().push_back({id, std::move(observer)});
  return id;
}

void RemoveLogObserver(int id) {
  std::lock_guard lock(LogLock());
  std::erase_if(Observers(), [id](const Observer& o) { return o.id == id; });
}

std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace keg
