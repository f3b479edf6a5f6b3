#include "app/game_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "app/app.h"
#include "app/display.h"
#include "app/frame_meter.h"
#include "app/game_assets.h"
#include "app/services.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_mixer.h"

namespace keg {
namespace {

using Clock = std::chrono::steady_clock;

// The game always steps 1/60 s at a time, so that it plays the same at any refresh rate and as
// scripted play plays it.
constexpr double kStepSeconds = 1.0 / 60;
// After a stall (a breakpoint, a dragged window) the game catches up at most this many steps,
// rather than leaping ahead or spiralling into ever longer frames.
constexpr int kMostStepsPerFrame = 6;
// A window in the background keeps running, but draws at a pace that spares the battery.
constexpr int kBackgroundFrameRate = 15;
// How often the log gets a line of what frames cost.
constexpr double kFrameLineSeconds = 10;

// Taken while the program's statics are made, before main: the launch, as near as the game sees it.
const Clock::time_point g_launched = Clock::now();

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Clock::duration Period(int perSecond) {
  return Seconds(1.0 / perSecond);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kegkeeper: %s\n", message.c_str());
  return 1;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  // The assets load on other threads while the window and its context open: the first picture
  // waits for the longer of the two, not for both.
  std::string assetError;
  auto loading = std::async(std::launch::async, [&assetError] { return GameAssets::Load(assetError); });
  std::string error;
  WindowOptions windowOptions;
  if (options.windowSize) windowOptions.size = *options.windowSize;
  windowOptions.fitDesktop = FitPortraitWindow;
  auto display = Display::Open(windowOptions, error);
  auto assets = loading.get();
  if (!assets) return Fail(assetError);
  if (!display) return Fail("cannot open the game's window: " + error);

  AppSetup setup;
  setup.display = display.get();
  auto app = App::Start(options, setup, error);
  if (!app) return Fail(error);
  LogInfo("Kegkeeper: " + DescribeLaunch(options) + ", data in " + app->services().dataFolder().string());

  Clock::time_point last = Clock::now();
  Clock::time_point nextDraw = last;
  double owed = kStepSeconds;  // the first frame steps at once, so the first scene is there to draw
  FrameMeter meter;
  Clock::time_point meterSince = last;
  bool loaded = false;  // a scene was loaded since the last picture
  bool shown = false;
  app->world().sceneLoaded.Connect([&loaded](const Scene&, LoadMode) { loaded = true; });
  while (!app->quitRequested()) {
    Clock::time_point now = Clock::now();
    owed = std::min(owed + SecondsBetween(last, now), kMostStepsPerFrame * kStepSeconds);
    last = now;
    for (; owed >= kStepSeconds && !app->quitRequested(); owed -= kStepSeconds)
      app->Frame(static_cast<float>(kStepSeconds));

    World& world = app->world();
    int rate = world.focused() ? std::clamp(world.targetFrameRate, 1, 60) : kBackgroundFrameRate;
    if (now >= nextDraw) {
      Clock::time_point drawStart = Clock::now();
      app->Render();
      Clock::time_point drawn = Clock::now();
      if (!shown)
        LogInfo(Format("[Frames] first picture {0:F2} s after launch", SecondsBetween(g_launched, drawn)));
      shown = true;
      meter.Add({.scene = world.activeScene().name(),
                 .sceneLoaded = loaded,
                 .stepSeconds = SecondsBetween(now, drawStart),
                 .drawSeconds = SecondsBetween(drawStart, drawn),
                 .drawCalls = display->renderer().stats().drawCalls});
      loaded = false;
      nextDraw += Period(rate);
      if (nextDraw < now) nextDraw = now + Period(rate);
    }
    if (SecondsBetween(meterSince, now) >= kFrameLineSeconds) {
      LogInfo(meter.Line(SecondsBetween(meterSince, now)));
      meter = {};
      meterSince = now;
    }
    // The swap waits for the display's refresh where vsync works; where it does not (a virtual
    // display, a driver that ignores it) or while nothing is due, the loop sleeps to the next step
    // or picture instead of spinning.
    Clock::time_point nextStep = last + Seconds(kStepSeconds - owed);
    std::this_thread::sleep_until(std::min(nextStep, nextDraw));
  }
  app->Quit();
  app.reset();
  AudioDevice::Close();
  return 0;
}

}  // namespace keg
