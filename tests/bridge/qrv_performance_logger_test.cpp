// Lifecycle telemetry on a world that the test drives: scene loads, error lines, long frames,
// screen and time-scale changes, each within its rate limit.
#include "bridge/qrv_performance_logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/qrv_core.h"
#include "engine/core/format.h"
#include "engine/scene/world.h"
#include "support/captured_log.h"

namespace keg::bridge {
namespace {

using test::CapturedLog;

// "vantor_low_memory event_type=low_memory time_since_start_sec=1"
std::string Describe(const std::string& logName, const TelemetryParams& params) {
  std::string line = logName;
  for (const auto& [name, value] : params) {
    line += " " + name + "=";
    std::visit([&](const auto& v) { line += Format("{0}", v); }, value);
  }
  return line;
}

class TelemetryTest : public ::testing::Test {
 protected:
  TelemetryTest() {
    QRVPerformanceLogger::AttachChannel([this](const std::string& logName, const TelemetryParams& params) {
      events.push_back(Describe(logName, params));
    });
    world.RegisterScene("Lobby", [] {});
    world.RegisterScene("Game", [] {});
    QRVPerformanceLogger::Initialize(world);
  }
  ~TelemetryTest() override {
    QRVPerformanceLogger::AttachChannel(nullptr);
    QRVPerformanceLogger::SetCollectionCounter(nullptr);
  }

  void Step(float seconds = 0.1f, int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(seconds);
  }
  // The events of one log name, or all.
  std::vector<std::string> Only(std::string_view logName) const {
    std::vector<std::string> found;
    for (const auto& e : events)
      if (e.starts_with(logName)) found.push_back(e);
    return found;
  }
  std::string Last() const { return events.empty() ? "" : events.back(); }

  CapturedLog log;
  World world;
  std::vector<std::string> events;
};

TEST_F(TelemetryTest, StartsOnceWithItsHiddenMonitor) {
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVPerformanceLogger] Initialized"), 1);
  QRVPerformanceLogger::Initialize(world);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVPerformanceLogger] Initialized"), 1);
  SceneObject* monitor = world.FindObjectByName("QRVPerformanceLoggerMonitor");
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor->scene(), &world.persistentScene());
  EXPECT_EQ(QRVCore::Existing(), nullptr);
}

TEST_F(TelemetryTest, ReportsSceneChangesAndQuitting) {
  Step(0.25f, 4);
  world.LoadScene("Lobby");
  Step(0.25f);  // 1.25 s, rounded half to even
  world.LoadScene("Game", LoadMode::Additive);
  Step(0.25f, 4);
  world.Quit();
  EXPECT_EQ(events,
            (std::vector<std::string>{
                "vantor_scene_transition event_type=scene_unloaded scene_name= scene_build_index=-1 "
                "total_loaded_scenes=0 time_since_start_sec=1.2",
                "vantor_scene_transition event_type=scene_loaded scene_name=Lobby scene_build_index=0 "
                "load_mode=Single previous_scene= total_loaded_scenes=1 time_since_start_sec=1.2",
                "vantor_scene_transition event_type=scene_loaded scene_name=Game scene_build_index=1 "
                "load_mode=Additive previous_scene=Lobby total_loaded_scenes=2 time_since_start_sec=1.5",
                "vantor_lifecycle event_type=quitting session_duration_sec=2.2 total_scenes_loaded=2",
            }));
}

TEST_F(TelemetryTest, ErrorsAreCutCountedAndReportedOncePerWindow) {
  Step(1.0f);
  LogWarning("only a warning");
  LogInfo("only a line");
  for (int i = 0; i < 11; ++i) LogError(Format("fault {0}", i));
  EXPECT_EQ(Only("vantor_error").size(), 10u);
  EXPECT_EQ(
      Last(),
      "vantor_error event_type=error message=fault 9 stack_trace= log_type=Error time_since_start_sec=1");

  // A new window after 60 s: the same text again, but only once in it.
  Step(1.0f, 60);
  LogError("fault 0");
  LogError("fault 0");
  EXPECT_EQ(Only("vantor_error").size(), 11u);

  // Characters, not bytes: a Korean syllable is three bytes and one character.
  std::string korean;
  for (int i = 0; i < 2000; ++i) korean += "맥";
  LogError(korean);
  std::string expected;
  for (int i = 0; i < QRVPerformanceLogger::ErrorMessageMaxLength; ++i) expected += "맥";
  EXPECT_NE(Last().find("message=" + expected + " stack_trace="), std::string::npos);
}

TEST_F(TelemetryTest, LongFramesAreStallsUpToFiveAMinute) {
  Step(0.5f);  // exactly the threshold: no stall
  EXPECT_TRUE(Only("vantor_frame_stall").empty());
  Step(0.51f);
  EXPECT_EQ(Last(),
            "vantor_frame_stall event_type=frame_stall frame_duration_ms=510 threshold_ms=500 "
            "time_since_start_sec=1");
  Step(2.0f, 10);
  EXPECT_EQ(Only("vantor_frame_stall").size(), 5u);
  Step(50.0f);  // the window restarts on this frame
  EXPECT_EQ(Only("vantor_frame_stall").size(), 6u);
}

TEST_F(TelemetryTest, ScreenChangesAreReportedAfterTheFirstFrameAndTwoSecondsApart) {
  world.SetScreen({1080, 1920, ScreenOrientation::Portrait});
  world.SetTimeScale(0.5f);
  Step();  // the baseline: nothing, whatever the values
  EXPECT_TRUE(events.empty());

  world.SetScreen({1920, 1080, ScreenOrientation::LandscapeLeft});  // rotation and size at once
  Step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"vantor_screen_change event_type=orientation_change width=1920 "
                                      "height=1080 orientation=LandscapeLeft previous_orientation=Portrait "
                                      "time_since_start_sec=0.2"}));
  Step(1.0f);
  world.SetScreen({1600, 900, ScreenOrientation::LandscapeLeft});  // inside the gap: held back
  Step();
  EXPECT_EQ(Only("vantor_screen_change").size(), 1u);
  Step(1.0f);
  EXPECT_EQ(Last(),
            "vantor_screen_change event_type=screen_resize width=1600 height=900 previous_width=1920 "
            "previous_height=1080 time_since_start_sec=2.3");
  Step(1.0f, 3);
  EXPECT_EQ(Only("vantor_screen_change").size(), 2u);
}

TEST_F(TelemetryTest, TimeScaleChangesAreRoundedAndFiveSecondsApart) {
  Step();
  world.SetTimeScale(0.33333f);
  Step();
  EXPECT_EQ(Last(),
            "vantor_timescale_change event_type=timescale_changed time_scale=0.333 previous_time_scale=1 "
            "time_since_start_sec=0.2");
  world.SetTimeScale(0);
  Step(1.0f);
  EXPECT_EQ(Only("vantor_timescale_change").size(), 1u);
  Step(1.0f, 4);
  EXPECT_EQ(Last(),
            "vantor_timescale_change event_type=timescale_changed time_scale=0 previous_time_scale=0.333 "
            "time_since_start_sec=5.2");
}

TEST_F(TelemetryTest, CollectionsNameTheirGenerationAndStopAtTheCap) {
  CollectionCounts counts;
  QRVPerformanceLogger::SetCollectionCounter([&] { return counts; });
  Step();
  counts.gen0 = 1;
  Step();
  EXPECT_EQ(Last(),
            "vantor_gc_collection event_type=gc_collection generation=0 gen0_total=1 gen1_total=0 "
            "gen2_total=0 time_since_start_sec=0.2");
  counts = {2, 1, 0};
  Step();
  EXPECT_NE(Last().find("generation=1 gen0_total=2"), std::string::npos);
  counts = {3, 1, 1};
  Step();
  EXPECT_NE(Last().find("generation=2 gen0_total=3"), std::string::npos);
  for (int i = 4; i < 10; ++i) {
    counts.gen0 = i;
    Step();
  }
  EXPECT_EQ(Only("vantor_gc_collection").size(), 5u);
  Step(60.0f);  // a new window reports the count held back
  EXPECT_NE(Last().find("gen0_total=9"), std::string::npos);
}

TEST_F(TelemetryTest, LowMemoryAndVisibilityPassAtOnceThenKeepTheirGap) {
  Step(1.0f);
  world.lowMemory.Emit();
  world.lowMemory.Emit();
  EXPECT_EQ(Only("vantor_low_memory"), (std::vector<std::string>{"vantor_low_memory event_type=low_memory "
                                                                 "time_since_start_sec=1"}));
  Step(30.0f);
  world.lowMemory.Emit();
  EXPECT_EQ(Only("vantor_low_memory").size(), 2u);

  QRVCore& core = QRVCore::Instance();
  core.object().SendMessage("OnVisibilityStateChanged", std::string(R"({"isVisible":false})"));
  core.object().SendMessage("OnVisibilityStateChanged", std::string(R"({"isVisible":true})"));
  EXPECT_EQ(Only("vantor_lifecycle"), (std::vector<std::string>{"vantor_lifecycle event_type=focus_changed "
                                                                "has_focus=False time_since_start_sec=31"}));
  Step(5.0f);
  core.object().SendMessage("OnVisibilityStateChanged", std::string(R"({"isVisible":true})"));
  EXPECT_EQ(Last(), "vantor_lifecycle event_type=focus_changed has_focus=True time_since_start_sec=36");
}

TEST_F(TelemetryTest, AFailingHandlerIsAWarningAndTheOtherChecksGoOn) {
  Step();
  world.SetScreen({100, 200, ScreenOrientation::Portrait});
  QRVPerformanceLogger::AttachChannel([this](const std::string& logName, const TelemetryParams& params) {
    if (logName == "vantor_frame_stall") throw std::runtime_error("channel down");
    events.push_back(Describe(logName, params));
  });
  Step(1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVPerformanceLogger] CheckFrameStall error: channel down"), 1);
  EXPECT_EQ(Only("vantor_screen_change").size(), 1u);

  // An error line whose event fails says nothing more, and nothing logs about itself.
  QRVPerformanceLogger::AttachChannel([](const std::string&, const TelemetryParams&) {
    LogError("the channel itself failed");
    throw std::runtime_error("again");
  });
  LogError("first");
  EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
}

}  // namespace
}  // namespace keg::bridge
