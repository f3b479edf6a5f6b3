#include "app/app.h"

#include <chrono>

#include "app/display.h"
#include "app/services.h"
#include "app/startup.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "scenes/scenes.h"

namespace keg {
namespace {

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

std::optional<DateTime> LaunchTime(const LaunchOptions& options) {
  if (!options.now) return std::nullopt;
  int64_t seconds = options.now->time_since_epoch().count();
  return DateTime(DateTime::kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateKind::Local);
}

std::unique_ptr<App> App::Start(const LaunchOptions& options, const AppSetup& setup, std::string& error) {
  std::unique_ptr<App> app(new App());
  app->_services = Services::Open(options, error);
  if (!app->_services) return nullptr;

  app->_world = std::make_unique<World>();
  app->_physics = std::make_unique<PhysicsWorld>(*app->_world);
  app->_services->backend().AttachTo(*app->_world);
  // Input comes in here, at the head of the input stage, so that whatever reads it later in the
  // stage sees this frame's events.
  app->_world->AddSystem(World::Stage::Input, [raw = app.get()] { raw->Deliver(); });

  GameRandom().Seed(options.seed ? *options.seed : SeedFromClock());
  app->_clock = setup.clock;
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

  World& world = *app->_world;
  RunStartupHooks(world);
  RegisterScenes(world);
  if (!options.scene.empty() && !world.HasScene(options.scene)) {
    error = "there is no scene called '" + options.scene + "'";
    return nullptr;
  }
  bool loading = options.scene.empty() ? world.LoadScene(0) : world.LoadScene(options.scene);
  if (!loading) {
    error = "the game has no scenes";
    return nullptr;
  }
  return app;
}

App::~App() {
  SetGameWallClock(nullptr);
  // The physics goes before its world, the world before the services its objects hold.
  _physics.reset();
  _world.reset();
}

void App::Post(InputEvent event) {
  _pending.push_back(std::move(event));
}

void App::Deliver() {
  auto events = std::move(_pending);
  _pending.clear();
  for (const InputEvent& event : events) {
    switch (event.type) {
      case InputEventType::Resize:
        _camera.SetScreenSize(event.size.x, event.size.y);
        break;
      case InputEventType::Focus:
        _world->SetFocus(event.focused);
        break;
      case InputEventType::Quit:
        _world->Quit();
        break;
      default:
        if (_receiver) _receiver(event);
        break;
    }
  }
}

void App::Frame(float seconds) {
  if (_display && _windowInput) {
    _display->window().PollEvents();
    for (InputEvent& event : _display->window().TakeEvents()) Post(std::move(event));
  }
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
  if (_quit) return;
  _quit = true;
  _world->Quit();
  _services->Quit();
}

}  // namespace keg
