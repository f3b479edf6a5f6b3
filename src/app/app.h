// App: one run of the game, shared by kegkeeper and playtest. It opens the outside services (the
// data folder, its lock, device storage, the backend), makes the World with its physics, registers
// every scene, opens the first one and runs frames.
//
//   std::unique_ptr<App> app = App::Start(options, setup, error);
//   while (!app->quitRequested()) { app->Frame(dt); app->Render(); }
//   app->Quit();     // in good order: storage flushed, the backend's writes given their time
//
// Dropping an App without Quit is a crash: whatever was not flushed is lost, as on a phone whose
// game was killed. The assets (game_assets.h) and the screen (display.h) live outside it, so that
// a relaunch in the same process keeps them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/core/date_time.h"
#include "engine/core/input_event.h"
#include "engine/core/probes.h"
#include "engine/render/camera.h"
#include "engine/scene/task.h"
#include "platform/links.h"

namespace keg {

class Display;
class EventSystem;
class PhysicsWorld;
class Services;
class SettableWallClock;
class WallClock;
class World;

struct AppSetup {
  // The window the input comes from and the frames are drawn into; null runs without a screen.
  Display* display = nullptr;
  // The wall clock the game reads, moved on by each frame's real time. Null: --now's time in a
  // clock of the app's own, or the system clock without --now.
  SettableWallClock* clock = nullptr;
  // Whether the display's window feeds the game its events. Scripted play turns it off: only the
  // script's events may reach the game, so that a run with a screen plays as one without.
  bool windowInput = true;
  // Without a display, the screen size the camera and pointer positions assume.
  glm::ivec2 screenSize{540, 960};
  // Scripted play: a new device's custom id comes from the seeded generator, so that two replays
  // of one script sign in as the same player. The game keeps the system's random source.
  bool seededIds = false;
  // What the links the game opens are handed to; empty starts the desktop's opener. Scripted play
  // keeps them instead, so that no browser opens.
  ProcessSpawner openLink;
  // Stored as the player's save record before the first scene, which then finds the tutorial
  // seen (playtest's --save).
  std::optional<std::string> saveRecord;
};

class App {
 public:
  // Null, with one sentence for the player in `error`, when the run cannot start: a data folder
  // that cannot be written or is in use by another copy, or an unknown --scene.
  static std::unique_ptr<App> Start(const LaunchOptions& options, const AppSetup& setup, std::string& error);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  World& world() { return *_world; }
  Services& services() { return *_services; }
  const Camera& camera() const { return _camera; }
  EventSystem& events() { return *_events; }

  // Queues an event as if the window had sent it; the game sees it in the next frame's input stage.
  void Post(const InputEvent& event);

  // One frame that lasted `seconds` of real time: the window's events, then the World's step.
  void Frame(float seconds);
  // Draws the frame, when there is a screen.
  void Render();
  bool quitRequested() const;
  // True until the first scene's load has been asked for: --scene and --save sign in first.
  bool opening() const { return _opening.valid() && !_opening.done(); }
  // Why the sign-in before the first scene did not go as asked; empty when it did.
  const std::string& openingFailure() const { return *_openingFailure; }
  // Quits in good order. Idempotent.
  void Quit();

 private:
  App() = default;
  void FollowTextInput(bool wanted, Rect where);

  std::unique_ptr<Services> _services;
  std::unique_ptr<World> _world;
  std::unique_ptr<PhysicsWorld> _physics;
  std::unique_ptr<SettableWallClock> _ownClock;
  SettableWallClock* _clock = nullptr;
  Display* _display = nullptr;
  bool _windowInput = true;
  Camera _camera;
  std::unique_ptr<EventSystem> _events;
  bool _quit = false;
  // "music" (the tune heard, or null) and "sfx" (effects heard now), for the tools that watch.
  std::vector<ProbeHandle> _soundProbes;
  Task<> _opening;
  std::shared_ptr<std::string> _openingFailure = std::make_shared<std::string>();
};

// The moment --now names (a local time), or nothing without --now.
std::optional<DateTime> LaunchTime(const LaunchOptions& options);

}  // namespace keg
