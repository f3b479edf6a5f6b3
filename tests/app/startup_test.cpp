/*
 * Runs the start-up hooks on an empty world and checks that they announce the SDK and switch on
 * the performance logger without creating a QRVCore.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "bridge/qrv_core.h"
#include "bridge/qrv_performance_logger.h"
#include "engine/scene/world.h"
#include "support/captured_log.h"

namespace keg {
namespace {

TEST(Startup, StartsTheHostSdkWithoutMakingItsCore) {
  test::CapturedLog log;
  World world;
  RunStartupHooks(world);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV] Quorvane Vantor SDK v1.8.1"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVPerformanceLogger] Initialized"), 1);
  EXPECT_TRUE(bridge::QRVPerformanceLogger::initialized());
  // One frame gives anything put off until the first update its chance to appear.
  world.Step(0.1f);
  EXPECT_EQ(bridge::QRVCore::Existing(), nullptr);
  EXPECT_EQ(world.FindObjectByName("QRVCore"), nullptr);
}

}  // namespace
}  // namespace keg
