// A world per test, a trace that components write their hooks into, and a probe component whose
// hooks can be given extra behaviour.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace keg::test {

struct Trace {
  std::vector<std::string> lines;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
  // The lines joined by spaces, for readable comparisons.
  std::string str() const {
    std::string out;
    for (const auto& line : lines) out += (out.empty() ? "" : " ") + line;
    return out;
  }
  // Only the lines that contain `part`.
  std::string only(std::string_view part) const {
    std::string out;
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) out += (out.empty() ? "" : " ") + line;
    return out;
  }
};

// Writes "label.Hook" for each hook; Update and LateUpdate only when traceFrames is set.
class Probe : public Component {
 public:
  using Hook = std::function<void(Probe&)>;

  Probe(Trace& trace, std::string label, bool traceFrames = false)
      : trace(trace), label(std::move(label)), traceFrames(traceFrames) {}

  Trace& trace;
  std::string label;
  bool traceFrames;
  Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
  int updates = 0;

 protected:
  void Awake() override { Record("Awake", onAwake); }
  void OnEnable() override { Record("OnEnable", onEnable); }
  void Start() override { Record("Start", onStart); }
  void Update() override {
    ++updates;
    if (traceFrames) trace.Add(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (traceFrames) trace.Add(label + ".LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnDisable() override { Record("OnDisable", onDisable); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }

 private:
  void Record(const char* hook, const Hook& extra) {
    trace.Add(label + "." + hook);
    if (extra) extra(*this);
  }
};

// Keeps every error line that the world logs, so that tests can assert on them.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest()
      : _sink([this](LogLevel level, std::string_view message) {
          if (level == LogLevel::Error) errors.emplace_back(message);
        }) {}

  void Step(int frames = 1, float seconds = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) world.Step(seconds);
  }

  std::vector<std::string> errors;
  Trace trace;

 private:
  ScopedLogSink _sink;

 protected:
  World world;
};

}  // namespace keg::test
