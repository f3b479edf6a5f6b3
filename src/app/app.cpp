/*
 * Builds the game from its launch options, drives it frame by frame and takes it down. Start opens
 * the services, then creates the world and what hangs on it, and last either loads the first scene
 * or signs in before opening the requested one. Frame feeds window input to the event system
 * before stepping the world, and Render draws the result. The random generator, the wall clock and
 * the id source are global state, so Start sets them before any scene loads, and the destructor
 * clears the last two.
 */
#include "app/app.h"

#include <chrono>

#include "account/zuvo_login_manager.h"
#include "app/display.h"
#include "app/services.h"
#include "app/signed_in_start.h"
#include "app/startup.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/sound/heard_sound.h"
#include "engine/widgets/event_system.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_signals.h"
#include "scenes/overlays/ad_placeholder.h"
#include "scenes/overlays/payment_sheet.h"
#include "scenes/scenes.h"

namespace keg {
namespace {

ScreenState ScreenStateOf(glm::ivec2 size) {
  ScreenState state;
  state.width = size.x;
  state.height = size.y;
  // A square screen counts as portrait, since the width must be strictly greater.
  state.orientation = size.x > size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  return state;
}

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

// Reads the given time as whole seconds since the Unix epoch and marks it local without shifting
// it by a time zone. A value of 60 becomes the epoch's ticks plus 60 * kTicksPerSecond.
std::optional<DateTime> LaunchTime(const LaunchOptions& options) {
  if (!options.now) return std::nullopt;
  int64_t seconds = options.now->time_since_epoch().count();
  return DateTime(DateTime::kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateKind::Local);
}

// Returns null with the reason in error when the launch cannot go on. The partly built app is then
// destroyed by its unique_ptr, so the destructor must cope with members not yet made.
std::unique_ptr<App> App::Start(const LaunchOptions& options, const AppSetup& setup, std::string& error) {
  std::unique_ptr<App> app(new App());
  app->_services = Services::Open(options, error, setup.openLink ? setup.openLink : SpawnDetached);
  if (!app->_services) return nullptr;

  app->_world = std::make_unique<World>();
  app->_physics = std::make_unique<PhysicsWorld>(*app->_world);
  app->_services->backend().AttachTo(*app->_world);

  // Seeded before anything below draws from it, including the seeded custom ids, so a fixed seed
  // can repeat a run.
  GameRandom().Seed(options.seed ? *options.seed : SeedFromClock());
  app->_clock = setup.clock;
  // A clock from the setup wins over the launch time. With neither, _clock stays null and Frame
  // has no clock to advance.
  if (!app->_clock) {
    if (auto now = LaunchTime(options)) {
      app->_ownClock = std::make_unique<SettableWallClock>(*now);
      app->_clock = app->_ownClock.get();
    }
  }
  SetGameWallClock(app->_clock);

  app->_display = setup.display;
  app->_windowInput = setup.windowInput;
  glm::ivec2 screen = app->_display ? app->_display->window().drawableSize() : setup.screenSize;
  app->_camera.SetScreenSize(screen.x, screen.y);
  app->_world->SetScreen(ScreenStateOf(screen));
  // The event system is the first of the input stage, so whatever reads input later in the stage
  // sees this frame's events.
  app->_events = std::make_unique<EventSystem>(*app->_world, app->_camera);
  // The raw pointer is sound because the app owns the event system and destroys it in its own
  // destructor.
  app->_events->textInputRequested = [raw = app.get()](bool wanted, Rect where) {
    raw->FollowTextInput(wanted, where);
  };

  World& world = *app->_world;
  app->_soundProbes.push_back(AddProbe("music", [&world] {
    std::optional<std::string> tune = HeardClip(world, MixerGroup::Music);
    return tune ? ProbeValue(*tune) : ProbeValue();
  }));
  app->_soundProbes.push_back(
      AddProbe("sfx", [&world] { return ProbeValue(int64_t(HeardCount(world, MixerGroup::Effects))); }));
  app->_services->billing().AttachTo(world);
  app->_services->ads().AttachTo(world);
  PaymentSheetOverlay::Install(app->_services->billing());
  AdPlaceholderOverlay::Install(app->_services->ads());
  // The source is static and could still hold an earlier launch's function, so it is cleared
  // before the setup is consulted.
  ZuvoLoginManager::newCustomId = nullptr;
  if (setup.seededIds) ZuvoLoginManager::newCustomId = [] { return Guid::New(GameRandom()); };
  // A launch starts as a new process does: no tutorial signal or hand-over from an earlier one.
  TutorialSignals::ClearAll();
  TutorialController::ResetStatics();
  // Hooks run before the first LoadScene, so objects they create can hear that scene's load
  // signal.
  RunStartupHooks(world);
  RegisterScenes(world);
  // Can be checked only after RegisterScenes, which is what makes the names known.
  if (!options.scene.empty() && !world.HasScene(options.scene)) {
    error = "there is no scene called '" + options.scene + "'";
    return nullptr;
  }
  if (world.sceneCount() == 0) {
    error = "the game has no scenes";
    return nullptr;
  }
  if (options.scene.empty() && !setup.saveRecord) {
    world.LoadScene(0);
    return app;
  }
  // The boot scene is what signs in; a run that starts past it signs in first.
  app->_opening = OpenSignedIn(app->_services->backend(), SignedInStart{options.scene, setup.saveRecord},
                               app->_openingFailure);
  return app;
}

App::~App() {
  // The global clock may point at _ownClock, which dies with this object, so it is let go first.
  SetGameWallClock(nullptr);
  ZuvoLoginManager::newCustomId = nullptr;
  // The input and the physics go before their world, the world before the services its objects
  // hold.
  _soundProbes.clear();
  _events.reset();
  _physics.reset();
  _world.reset();
}

void App::Post(const InputEvent& event) {
  // The world learns the new size before the event is fed, so whatever handles the resize already
  // finds the updated screen state.
  if (event.type == InputEventType::Resize) _world->SetScreen(ScreenStateOf(event.size));
  _events->Feed(event);
}

void App::FollowTextInput(bool wanted, Rect where) {
  if (!_display || !_windowInput) return;
  if (wanted) {
    _display->window().StartTextInput(_camera.LayoutToScreen(where));
  } else {
    _display->window().StopTextInput();
  }
}

void App::Frame(float seconds) {
  // Without a display, or with window input off, events arrive only through direct calls to Post.
  if (_display && _windowInput) {
    _display->window().PollEvents();
    for (const InputEvent& event : _display->window().TakeEvents()) Post(event);
  }
  // Advanced before the step, by the same seconds, so objects updated in this frame read the wall
  // clock at the frame's end.
  if (_clock) _clock->Advance(TimeSpan::FromSeconds(seconds));
  _world->Step(seconds);
}

void App::Render() {
  if (_display) _display->Present(*_world, _camera);
}

bool App::quitRequested() const {
  return _world->quitRequested();
}

void App::Quit() {
  // The services quit after the world, so they are still running while the world handles its own
  // quit.
  if (_quit) return;
  _quit = true;
  _world->Quit();
  _services->Quit();
}

}  // namespace keg
