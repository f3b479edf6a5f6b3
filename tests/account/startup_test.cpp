// The start-up profiler's log and the boot scene's frame-rate hold before the login.
#include <gtest/gtest.h>

#include "account/quorvane_startup_optimizer.h"
#include "account/startup_profiler.h"
#include "account/zuvo_login_manager.h"
#include "backend_fixture.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

using StartupTest = AccountBackendTest;

// Returns only the texts that begin with the tag, in the order they were logged, so a test can
// index them whatever else is written to the log.
std::vector<std::string> StartupLines(const CapturedLog& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.lines)
    if (line.text.starts_with("[Startup] ")) lines.push_back(line.text);
  return lines;
}

TEST_F(StartupTest, TheHookLogsFirstAndTheAwakeLineReadsNoSceneTimeYet) {
  CapturedLog log;
  // Moves the world clock off zero so that appStart has a value to show. The Awake line still
  // reads app=0.000s at the same moment, so the two figures do not count from the same point.
  world.Step(0.25f);
  StartupProfiler::OnBeforeSceneLoad(world);
  StartupProfiler::OnBeforeSceneLoad(world);  // one object per app, though the line is logged again
  std::vector<std::string> lines = StartupLines(log);
  // Two hook calls give three lines, not four: the second call logs again but makes no object, so
  // there is no second Awake line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Startup] BeforeSceneLoad appStart=0.250s");
  EXPECT_TRUE(lines[1].starts_with("[Startup] Awake scene=(none) app=0.000s scene=0.000s frame=1 alloc="))
      << lines[1];
  EXPECT_EQ(lines[2], "[Startup] BeforeSceneLoad appStart=0.250s");
  EXPECT_EQ(world.FindObjectsOfType<StartupProfiler>().size(), 1u);
}

TEST_F(StartupTest, EverySceneLoadStartsItsOwnWarmUpSeriesAndStopsTheLastOne) {
  world.RegisterScene("Boot", [] {});
  world.RegisterScene("Start", [] {});
  StartupProfiler::OnBeforeSceneLoad(world);
  // Captured only after the hook has run, which keeps its own lines out of the labels joined
  // below.
  CapturedLog log;
  world.LoadScene("Boot");
  // 1.5 s reaches Boot's 1 s mark but not its 3 s one. Were the series not stopped by the next
  // load, Boot's "After 3s" would turn up 1.5 s into Start's own series.
  StepSeconds(1.5f);
  world.LoadScene("Start");
  StepSeconds(6);
  std::string labels;
  // The tag is 10 characters long, so each label runs from there up to " scene=". In "[Startup]
  // Awake scene=(none)" that text is found at 15, and 15 - 10 = 5 characters give "Awake".
  for (const std::string& line : StartupLines(log))
    labels += line.substr(10, line.find(" scene=") - 10) + "|";
  EXPECT_EQ(
      labels,
      "Start|ActiveSceneChanged ->Boot|SceneLoaded mode=Single|After 1 frame|After 1s|"
      "ActiveSceneChanged Boot->Start|SceneLoaded mode=Single|After 1 frame|After 1s|After 3s|After 5s|");
}

// A megabyte is 1024 * 1024 bytes here: 1572864 / 1048576 = 1.5. Zero and negative sizes both give
// a plain "0MB", with no decimal.
TEST_F(StartupTest, SizesAreMegabytesWithOneDecimal) {
  EXPECT_EQ(StartupProfiler::FormatBytes(0), "0MB");
  EXPECT_EQ(StartupProfiler::FormatBytes(-5), "0MB");
  EXPECT_EQ(StartupProfiler::FormatBytes(1572864), "1.5MB");
}

class StartupOptimizerTest : public AccountBackendTest {
 protected:
  // The login stays on its way, so that the test sees when it started.
  StartupOptimizerTest() { faults.backend = ServiceFault::Silent; }

  // Builds both objects dormant so that the delay and the login reference are set before the
  // optimizer wakes. The login has to be made first, because the optimizer's reference is taken
  // from it.
  QuorvaneStartupOptimizer& MakeBoot(float delay) {
    QuorvaneStartupOptimizer* optimizer = nullptr;
    world.BuildDormant([&] {
      login = &SceneObject::Create("ZuvoLoginManager")->AddComponent<ZuvoLoginManager>();
      login->routeSceneOnLogin = false;
      optimizer = &SceneObject::Create("Optimizer")->AddComponent<QuorvaneStartupOptimizer>();
      optimizer->zuvoLogin = Ref<ZuvoLoginManager>(login);
      optimizer->loginDelaySeconds = delay;
    });
    return *optimizer;
  }
  ZuvoLoginManager* login = nullptr;
};

TEST_F(StartupOptimizerTest, TheRateIsHeldAtThirtyUntilTheLoginIsOnItsWay) {
  CapturedLog log;
  MakeBoot(0);
  // Read before any step: the hold begins as the boot objects wake, not on their first frame.
  EXPECT_EQ(world.targetFrameRate, 30);
  EXPECT_FALSE(login->isLoggingIn());
  Step();  // the frame after the boot scene's own starts the login
  EXPECT_TRUE(login->isLoggingIn());
  EXPECT_EQ(world.targetFrameRate, 60);
  EXPECT_EQ(log.Count(LogLevel::Info, "[PlayFab] LoginWithCustomID"), 1);
}

TEST_F(StartupOptimizerTest, TheLoginWaitsItsDelayOfRealTimeAfterTheFirstFrame) {
  MakeBoot(0.3f);
  world.SetTimeScale(0);  // real time: the boot scene is not held by a paused game
  // 0.25 s falls short of the 0.3 s delay, and the further 0.1 s below brings the total to 0.35 s,
  // just past it.
  StepSeconds(0.25f);
  EXPECT_FALSE(login->isLoggingIn());
  EXPECT_EQ(world.targetFrameRate, 30);
  StepSeconds(0.1f);
  EXPECT_TRUE(login->isLoggingIn());
  EXPECT_EQ(world.targetFrameRate, 60);
}

TEST_F(StartupOptimizerTest, SwitchedOffItTouchesNothing) {
  // 45 is neither the held rate of 30 nor the released rate of 60, so a change in either direction
  // would show.
  world.targetFrameRate = 45;
  QuorvaneStartupOptimizer* optimizer = nullptr;
  world.BuildDormant([&] {
    optimizer = &SceneObject::Create("Optimizer")->AddComponent<QuorvaneStartupOptimizer>();
    optimizer->enableFastStartup = false;
  });
  StepSeconds(1);
  EXPECT_EQ(world.targetFrameRate, 45);
}

}  // namespace
}  // namespace keg::test
