// Player: runs a parsed script against the game, as a finger and a keyboard would, and reports on
// standard output what each command found.
//
// Every frame is 1/60 s of game and wall time, so a script replays the same way on any machine,
// drawn or not. A command that does not hold stops the script: the report names its line, what
// was expected and what was on screen.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_meter.h"
#include "app/settings.h"
#include "engine/core/clock.h"
#include "engine/core/input_event.h"
#include "engine/core/probes.h"
#include "engine/core/random.h"
#include "platform/service_fault.h"
#include "playtest/loopback_backend.h"
#include "playtest/screen.h"
#include "playtest/script.h"

namespace keg {
class App;
class Display;
class GameAssets;
}  // namespace keg

namespace keg::playtest {

namespace bot {
struct Cell;
}

constexpr float kFrameSeconds = 1.0f / 60;

struct PlayerSetup {
  LaunchOptions launch;         // dataDir names the folder to play in; relaunches come back to it
  bool pictures = false;        // opens an offscreen screen, for `screenshot`
  bool drawEveryFrame = false;  // draws every frame on that screen, as the game's window would
  glm::ivec2 screenSize{540, 960};
  // Stored as the player's save record before the first launch's first scene (--save).
  std::optional<std::string> saveRecord;
  // Plays against a hosted backend on this machine, which `serve` steers; it keeps its players
  // across relaunches.
  bool serveBackend = false;
};

class Player {
 public:
  Player(PlayerSetup setup, GameAssets& assets, std::ostream& out);
  ~Player();

  // Opens the screen (when pictures are wanted) and starts the game. False with `error` set.
  bool Start(std::string& error);
  // 0 when every command held, else 1 after the report of the first that did not.
  int Run(const ParsedScript& script);
  // What the frames played so far cost (FrameMeter::Json).
  std::string FrameReport() const;

 private:
  struct Failure {
    std::string expected;
    bool showScreen = true;
  };

  bool Execute(const Command& command);
  bool Fail(std::string expected, bool showScreen = true);
  // The things that fail any command: an escaped exception, a dead Ref, a missing asset.
  bool Healthy();
  void Step(int frames = 1);
  // Notes a wave that has been fought for too long; Healthy() reports it.
  void WatchWave();
  // What is on screen now; the same until the next frame.
  const Screen& Look();

  // A finger held down for `holdFrames` (a quick tap's one at the least) and lifted in place.
  bool Tap(const Target& target, int holdFrames = 0);
  // With `hold` the finger stays down over `to` until Release().
  bool Drag(const Target& from, const Target& to, bool hold = false);
  bool Release();
  // Finds the target and makes sure a finger could touch it there.
  bool Touchable(const Target& target, Vec2& point);
  void Press(Vec2 layout, InputEventType type);
  // A finger down and up at one point, or down, moved over frames and up, and the frames after.
  void TouchAt(Vec2 layout, int holdFrames = 0);
  void Swipe(Vec2 from, Vec2 to);
  void MoveFinger(Vec2 from, Vec2 to);
  void Type(const std::string& text);
  void PressKey(Key key, int times);
  bool Until(const Target& target, float seconds);
  // Steps until `check KEY OP VALUE` holds, for up to `seconds`.
  bool UntilHolds(const std::string& key, const std::string& op, const Word& value, float seconds);
  bool Visible(const Target& target);
  bool Screenshot(const std::string& file);
  bool Relaunch(bool inGoodOrder);
  bool Monkey(int steps);
  bool Serve(const std::vector<Word>& args);
  // The bot (bot.cpp): plays the run for `waves` waves (0: to its end).
  bool Bot(int waves);
  void BotShop();
  // The card shop's own part (bot_card_shop.cpp).
  void BotCardShop();
  // Drags the first pair of equal units together; false when there is none. A drag that changed
  // nothing clears canMerge.
  bool BotMerge(const std::vector<bot::Cell>& cells, bool& canMerge);
  bool BotPickKillReward();
  // Spins the shop until its offers hold each of the units (by id); a script's way to a set of
  // offers that does not hang on the seed's sequence.
  bool SpinFor(const std::vector<std::string>& units);
  // A tap or a drag that may not be possible now: false, and no failure, when it is not.
  bool BotTry(const Target& target);
  bool BotDrag(const std::string& from, const std::string& to);

  PlayerSetup _setup;
  GameAssets& _assets;
  std::ostream& _out;
  SettableWallClock _clock;
  std::unique_ptr<LoopbackBackend> _server;
  std::unique_ptr<Display> _display;
  std::unique_ptr<App> _app;
  ServiceFaults _faults;  // what `fault` set, kept across relaunches
  Random _monkey;
  int _launches = 0;
  struct SeenAt {
    int launch = 0;
    int64_t frame = 0;
    Screen screen;
  };
  std::optional<SeenAt> _seen;  // the last look, good for the frame it was taken in
  FrameMeter _meter;
  double _realSeconds = 0;  // spent in the frames, drawing included
  bool _sceneLoaded = false;
  std::optional<Vec2> _held;                              // where a held drag keeps the finger down
  std::map<std::string, ProbeValue, std::less<>> _noted;  // by `note`, for `change`
  int _line = 0;
  std::string _source;
  std::optional<Failure> _failure;
  int _reportedExceptions = 0;
  struct WaveWatch {
    ProbeValue number;
    double since = 0;  // game seconds
    bool stuck = false;
  };
  std::optional<WaveWatch> _wave;
  // The links the game asked the desktop to open, kept instead of opened: probes "links" (how
  // many) and "link" (the last).
  std::vector<std::string> _links;
  std::vector<ProbeHandle> _linkProbes;
};

}  // namespace keg::playtest
