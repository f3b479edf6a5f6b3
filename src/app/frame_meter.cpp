/*
 * Gathers frame costs scene by scene and reads them out as a log line or a JSON object. Add is the
 * one method here that changes the figures; Line and Json only read them, and both also work
 * before the first frame. Times come in as seconds and are kept as milliseconds.
 */
#include "app/frame_meter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "platform/memory_stats.h"

namespace keg {
namespace {

constexpr double kMs = 1000;

}  // namespace

void FrameMeter::Add(const Frame& frame) {
  auto found = _scenes.find(frame.scene);
  // The lookup takes the string_view as it is; a std::string key is built only when a scene turns
  // up for the first time.
  if (found == _scenes.end()) found = _scenes.emplace(std::string(frame.scene), SceneFigures{}).first;
  SceneFigures& figures = found->second;
  ++_frames;
  ++figures.frames;
  // A step of 0.004 s and a draw of 0.006 s make 10 ms.
  const double ms = (frame.stepSeconds + frame.drawSeconds) * kMs;
  if (frame.sceneLoaded)
    figures.buildMs = std::max(figures.buildMs, ms);
  else
    figures.slowestFrameMs = std::max(figures.slowestFrameMs, ms);
  // An undrawn frame has counted in the totals above but stays out of the drawn figures, so its
  // drawCalls is ignored.
  if (frame.drawSeconds <= 0) return;
  ++_drawn;
  ++figures.drawn;
  figures.slowestDrawMs = std::max(figures.slowestDrawMs, frame.drawSeconds * kMs);
  figures.mostDrawCalls = std::max(figures.mostDrawCalls, frame.drawCalls);
}

std::string FrameMeter::Line(double seconds) const {
  double slowest = 0;
  int drawCalls = 0;
  for (const auto& [name, figures] : _scenes) {
    slowest = std::max(slowest, figures.slowestFrameMs);
    drawCalls = std::max(drawCalls, figures.mostDrawCalls);
  }
  // 300 pictures in 10 seconds give 30; zero seconds give 0 instead of a division by zero.
  const double perSecond = seconds > 0 ? _drawn / seconds : 0;
  return Format(
      "[Frames] {0:F0} pictures a second, slowest frame {1:F1} ms, up to {2} draw calls, peak {3:F0} MB",
      perSecond, slowest, drawCalls, PeakMemoryMegabytes());
}

std::string FrameMeter::Json(double gameSeconds, double realSeconds) const {
  nlohmann::ordered_json out;
  out["frames"] = _frames;
  out["drawn"] = _drawn;
  out["gameSeconds"] = gameSeconds;
  out["realSeconds"] = realSeconds;
  out["peakMemoryMB"] = PeakMemoryMegabytes();
  nlohmann::ordered_json& scenes = out["scenes"];
  // Without this, a meter with no scenes would write null instead of {}.
  scenes = nlohmann::ordered_json::object();
  for (const auto& [name, figures] : _scenes) {
    scenes[name] = {{"frames", figures.frames},
                    {"drawn", figures.drawn},
                    {"slowestFrameMs", figures.slowestFrameMs},
                    {"slowestDrawMs", figures.slowestDrawMs},
                    {"buildMs", figures.buildMs},
                    {"mostDrawCalls", figures.mostDrawCalls}};
  }
  return out.dump();
}

double PeakMemoryMegabytes() {
  return static_cast<double>(PeakResidentMemoryBytes()) / (1024 * 1024);
}

}  // namespace keg
