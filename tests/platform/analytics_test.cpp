/*
 * Checks that the logging analytics only warns about events until its initialisation task has
 * finished, and then writes each one as a single log line. The task settles on a world step, so
 * the tests call Initialize, step, and then look at it. A fault switch can make it fail at once,
 * hang or throw instead.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "support/captured_log.h"

namespace keg {
namespace {

using test::CapturedLog;

constexpr float kFrame = 1.0f / 60;

TEST(Analytics, EventsBeforeInitialisationOnlyWarn) {
  World world;
  LogAnalytics analytics;
  CapturedLog log;
  analytics.RecordEvent("button_click", {{"button_id", std::string("start")}});
  EXPECT_EQ(log.Count(LogLevel::Warning, "button_click"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

TEST(Analytics, InitialisesOnALaterFrameThenLogsEventsWithOrderedParams) {
  World world;
  LogAnalytics analytics;
  Task<bool> init = analytics.Initialize();
  EXPECT_FALSE(init.done());
  world.Step(kFrame);
  ASSERT_TRUE(init.done());
  EXPECT_TRUE(init.result());
  EXPECT_TRUE(analytics.initialized());

  // The capture starts after initialisation, so the count of two covers the events alone.
  CapturedLog log;
  analytics.RecordEvent("game_restart");
  // Text is quoted with its inner quotes escaped, numbers stay bare, and parameters keep the order
  // given here.
  analytics.RecordEvent("stage_start", {{"stage", std::string("s \"1\"")}, {"wave", 3}, {"ratio", 0.25f}});
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].text, "Analytics: game_restart");
  EXPECT_EQ(log.lines[1].text, "Analytics: stage_start stage=\"s \\\"1\\\"\" wave=3 ratio=0.25");
}

TEST(Analytics, FaultsShapeTheInitialisation) {
  World world;
  ServiceFaults faults;
  LogAnalytics analytics(faults);

  // The switch is changed after construction, so it must be read anew on each Initialize.
  faults.analytics = ServiceFault::Off;
  Task<bool> off = analytics.Initialize();
  ASSERT_TRUE(off.done());
  EXPECT_FALSE(off.result());

  faults.analytics = ServiceFault::Silent;
  Task<bool> silent = analytics.Initialize();
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_FALSE(silent.done());

  faults.analytics = ServiceFault::Error;
  Task<bool> error = analytics.Initialize();
  world.Step(kFrame);
  ASSERT_TRUE(error.faulted());
  EXPECT_THROW(error.result(), std::runtime_error);
  EXPECT_FALSE(analytics.initialized());

  faults.analytics = ServiceFault::None;
  Task<bool> retry = analytics.Initialize();
  world.Step(kFrame);
  EXPECT_TRUE(retry.result());
}

}  // namespace
}  // namespace keg
