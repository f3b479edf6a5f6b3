// Catches every log line while it lives, so that a test can ask what was said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace keg::test {

class CapturedLog {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  CapturedLog()
      : _sink([this](LogLevel level, std::string_view text) {
          lines.push_back({level, std::string(text)});
        }) {}

  // The lines at `level` that contain `part`.
  int Count(LogLevel level, std::string_view part = {}) const {
    int n = 0;
    for (const auto& line : lines) n += line.level == level && line.text.find(part) != std::string::npos;
    return n;
  }
  std::string Text() const {
    std::string all;
    for (const auto& line : lines) all += line.text + "\n";
    return all;
  }

  std::vector<Line> lines;

 private:
  ScopedLogSink _sink;
};

}  // namespace keg::test
