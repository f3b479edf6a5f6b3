// FrameMeter: what frames cost, by scene. The game's loop logs a line of it every few seconds;
// playtest writes it whole at the end of a script (--frames), for the performance checks.
//
//   meter.Add({.scene = world.activeScene().name(), .stepSeconds = step, .drawSeconds = draw,
//              .drawCalls = renderer.stats().drawCalls});
//   LogInfo(meter.Line(10));
//
// A frame that loaded a scene counts as that scene's build, not among its ordinary frames, so that
// the slowest ordinary frame says what opening a panel or a turn of battle costs.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace keg {

class FrameMeter {
 public:
  struct Frame {
    std::string_view scene;
    bool sceneLoaded = false;
    double stepSeconds = 0;
    double drawSeconds = 0;  // 0 when the frame was not drawn
    int drawCalls = 0;
  };

  struct SceneFigures {
    int frames = 0;
    int drawn = 0;
    double slowestFrameMs = 0;  // step and draw, load frames left out
    double slowestDrawMs = 0;
    double buildMs = 0;  // the slowest frame that loaded this scene
    int mostDrawCalls = 0;
  };

  void Add(const Frame& frame);
  const std::map<std::string, SceneFigures, std::less<>>& scenes() const { return _scenes; }
  int frames() const { return _frames; }

  // One line for the log over `seconds` of real time: pictures a second, the slowest frame, the
  // most draw calls and the process's peak memory.
  std::string Line(double seconds) const;
  // Everything, as one JSON object, with the game and real seconds the frames took.
  std::string Json(double gameSeconds, double realSeconds) const;

 private:
  std::map<std::string, SceneFigures, std::less<>> _scenes;
  int _frames = 0;
  int _drawn = 0;
};

// The most memory the process has held in its life, in megabytes.
double PeakMemoryMegabytes();

}  // namespace keg
