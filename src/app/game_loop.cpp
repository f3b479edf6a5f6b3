#include "app/game_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/app.h"
#include "app/display.h"
#include "app/game_assets.h"
#include "app/services.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_mixer.h"

namespace keg {
namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a breakpoint, a dragged window) counts as this long, so that the
// game does not leap ahead after a stall.
constexpr float kLongestFrame = 0.1f;
// A window in the background keeps running, at a pace that spares the battery.
constexpr int kBackgroundFrameRate = 15;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kegkeeper: %s\n", message.c_str());
  return 1;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  std::string error;
  auto assets = GameAssets::Load(error);
  if (!assets) return Fail(error);

  WindowOptions windowOptions;
  if (options.windowSize) windowOptions.size = *options.windowSize;
  windowOptions.fitDesktop = FitPortraitWindow;
  auto display = Display::Open(windowOptions, error);
  if (!display) return Fail("cannot open the game's window: " + error);

  AppSetup setup;
  setup.display = display.get();
  auto app = App::Start(options, setup, error);
  if (!app) return Fail(error);
  LogInfo("Kegkeeper: " + DescribeLaunch(options) + ", data in " + app->services().dataFolder().string());

  Clock::time_point last = Clock::now();
  while (!app->quitRequested()) {
    Clock::time_point start = Clock::now();
    float seconds = std::min(std::chrono::duration<float>(start - last).count(), kLongestFrame);
    last = start;
    app->Frame(seconds);
    app->Render();

    // The swap waits for the display's refresh where vsync works; where it does not (a virtual
    // display, a driver that ignores it) this keeps the loop from spinning.
    World& world = app->world();
    int rate = world.focused() ? std::max(world.targetFrameRate, 1) : kBackgroundFrameRate;
    auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    std::this_thread::sleep_until(next);
  }
  app->Quit();
  app.reset();
  AudioDevice::Close();
  return 0;
}

}  // namespace keg
