#include "playtest/player.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <ostream>

#include "app/app.h"
#include "app/display.h"
#include "app/game_assets.h"
#include "app/services.h"
#include "engine/core/text.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "platform/memory_stats.h"
#include "playtest/state.h"

namespace keg::playtest {
namespace {

// A finger stays down for a frame on a tap, and a drag moves over this many frames, so that
// whatever tracks the pointer sees it move as a hand would move it.
constexpr int kTapHoldFrames = 1;
constexpr int kDragMoveFrames = 8;
// Frames after a release, for what a tap sets off to show.
constexpr int kSettleFrames = 2;
constexpr float kDefaultUntilSeconds = 10;
// The sign-in before --scene or --save's first scene gives up after 9 s of real time.
constexpr int kOpeningFrames = 10 * 60;
// Scripts start at this time (local) without --now, so that the calendar replays too.
constexpr const char* kDefaultNow = "2027-03-01T09:00";
// The finger that taps: the mouse is pointer 0, a first finger 1.
constexpr int kFinger = 1;
// The phase in which a wave is being fought (the `phase` state), and how long one may last.
constexpr std::string_view kCombatPhase = "Combat";
constexpr double kLongestWaveSeconds = 5 * 60;
// The loopback backend's title, unless --set names one, and the board its rivals are ranked on.
constexpr const char* kServedTitle = "kegplay";
constexpr const char* kRankedStatistic = "BestWave";
constexpr std::chrono::milliseconds kNetworkFrame{17};
// A screen that offers the monkey nothing to touch for this long, loading and fights included,
// has left the player without a way out.
constexpr double kLongestWithoutControlsSeconds = 2 * 60;

// What the monkey types, now and then: Hangul, Latin, digits, an emoji, and an empty name.
constexpr std::array<std::string_view, 6> kMonkeyWords{"바이킹", "keg", "1234", "맥주 한 잔", "🍺", " "};

int Frames(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds * 60)));
}

// The compatibility jamo of each leading consonant, in syllable order.
constexpr char32_t kLeadingJamo[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                       0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                       0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

// What an input method shows while a Hangul syllable is being typed: ㅎ, 하, 한.
std::vector<std::string> CompositionSteps(char32_t syllable) {
  if (syllable < 0xAC00 || syllable > 0xD7A3) return {};
  char32_t index = syllable - 0xAC00;
  char32_t lead = index / 588, vowel = (index % 588) / 28, tail = index % 28;
  std::vector<std::string> steps{EncodeUtf8(std::u32string(1, kLeadingJamo[lead]))};
  steps.push_back(EncodeUtf8(std::u32string(1, 0xAC00 + (lead * 21 + vowel) * 28)));
  if (tail) steps.push_back(EncodeUtf8(std::u32string(1, syllable)));
  return steps;
}

}  // namespace

Player::Player(PlayerSetup setup, GameAssets& assets, std::ostream& out)
    : _setup(std::move(setup)),
      _assets(assets),
      _out(out),
      _clock(LaunchTime(_setup.launch)
                 .value_or(DateTime::ParseIso(kDefaultNow).value_or(DateTime()))
                 .WithKind(DateKind::Local)),
      _monkey(_setup.launch.seed.value_or(0) ^ 0x6d6f6e6b6579ull) {
  _linkProbes.push_back(
      AddProbe("links", [this] { return ProbeValue(static_cast<int64_t>(_links.size())); }));
  _linkProbes.push_back(
      AddProbe("link", [this] { return _links.empty() ? ProbeValue() : ProbeValue(_links.back()); }));
  if (!_setup.serveBackend) return;
  _server = std::make_unique<LoopbackBackend>();
  Settings& settings = _setup.launch.settings;
  if (settings.backendTitleId.empty()) settings.backendTitleId = kServedTitle;
  settings.backendUrl = _server->origin();
}

Player::~Player() {
  // The game goes before the screen it draws on.
  _app.reset();
  _display.reset();
}

bool Player::Start(std::string& error) {
  // The screen stays through relaunches, as the phone's does.
  if (_setup.pictures && !_display) {
    WindowOptions window;
    window.size = _setup.screenSize;
    window.offscreen = true;
    window.vsync = false;
    window.resizable = false;
    _display = Display::Open(window, error);
    if (!_display) {
      error = "cannot draw pictures: " + error;
      return false;
    }
  }
  AppSetup app;
  app.display = _display.get();
  app.clock = &_clock;
  app.windowInput = false;
  app.screenSize = _setup.screenSize;
  app.seededIds = true;
  app.openLink = [this](const std::vector<std::string>& argv) {
    _links.push_back(argv.back());
    return std::string();
  };
  // A relaunch comes back to the data the first launch left, the stored record included.
  if (_launches == 0) app.saveRecord = _setup.saveRecord;
  _app = App::Start(_setup.launch, app, error);
  if (!_app) return false;
  _app->services().faults() = _faults;
  _app->world().sceneLoaded.Connect([this](const Scene&, LoadMode) { _sceneLoaded = true; });
  _reportedExceptions = 0;
  ++_launches;
  // The game sends its pages behind the boot picture; a start straight into a scene has none, so
  // they go now, as the first scene's first picture would otherwise pay for them.
  if (_display) _display->PreloadPages();
  // --scene and --save sign in before the first scene, over a few frames.
  for (int frame = 0; _app->opening() && frame < kOpeningFrames; ++frame) Step();
  if (_app->opening()) {
    error = "the sign-in before the first scene did not end";
    return false;
  }
  if (app.saveRecord && !_app->openingFailure().empty()) {
    error = "--save: " + _app->openingFailure();
    return false;
  }
  // The frame that loads the first scene.
  Step();
  return true;
}

int Player::Run(const ParsedScript& script) {
  for (const Command& command : script.commands) {
    _line = command.line;
    _source = command.source;
    if (!Execute(command) || !Healthy()) {
      Failure failure = _failure.value_or(Failure{"the command to hold"});
      _out << fmt::format("FAILED line {}: {}\n  expected: {}\n", _line, _source, failure.expected);
      if (!_app) return 1;
      World& world = _app->world();
      _out << fmt::format("  scene {} at frame {}\n", world.activeScene().name(), world.clock().frameCount);
      if (failure.showScreen) {
        _out << "  on screen:\n";
        for (const std::string& line : Describe(Look())) _out << "    " << line << "\n";
      }
      _out.flush();
      return 1;
    }
  }
  return 0;
}

bool Player::Fail(std::string expected, bool showScreen) {
  _failure = Failure{std::move(expected), showScreen};
  return false;
}

bool Player::Healthy() {
  if (!_app) return false;
  // Laying out every visible text finds the glyphs no font has, whether or not a frame is drawn.
  Look();
  Diagnostics& diagnostics = _app->world().diagnostics();
  if (diagnostics.hookExceptions > _reportedExceptions) {
    _reportedExceptions = diagnostics.hookExceptions;
    return Fail("no exception escaping a hook, but: " + diagnostics.lastError, false);
  }
  if (diagnostics.deadRefs > 0) return Fail("no dead Ref used, but: " + diagnostics.lastError, false);
  if (auto missing = _assets.Missing(); !missing.empty())
    return Fail("every asset there, but missing: " + Join(missing, ", "), false);
  if (_wave && _wave->stuck) {
    auto* number = std::get_if<int64_t>(&_wave->number);
    return Fail(fmt::format("wave {} to end within {:g} minutes of game time",
                            number ? std::to_string(*number) : "?", kLongestWaveSeconds / 60));
  }
  return true;
}

void Player::Step(int frames) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  for (int i = 0; i < frames; ++i) {
    // A frame of game time is at least one of real time while a call to a hosted backend is out:
    // its answer, or its time-out, comes in real time.
    _app->services().backend().AwaitNetwork(kNetworkFrame);
    Clock::time_point start = Clock::now();
    _app->Frame(kFrameSeconds);
    Clock::time_point stepped = Clock::now();
    Clock::time_point drawn = stepped;
    if (_setup.drawEveryFrame && _display) {
      _display->window().PollEvents();
      _display->window().TakeEvents();
      _app->Render();
      drawn = Clock::now();
    }
    _realSeconds += seconds(start, drawn);
    _meter.Add({.scene = _app->world().activeScene().name(),
                .sceneLoaded = _sceneLoaded,
                .stepSeconds = seconds(start, stepped),
                .drawSeconds = seconds(stepped, drawn),
                .drawCalls = _display ? _display->renderer().stats().drawCalls : 0});
    _sceneLoaded = false;
    WatchWave();
  }
}

std::string Player::FrameReport() const {
  return _meter.Json(_meter.frames() * static_cast<double>(kFrameSeconds), _realSeconds);
}

void Player::WatchWave() {
  ProbeValue phase = ReadProbe("phase");
  ProbeValue wave = ReadProbe("wave");
  double now = _app->world().clock().time;
  auto* name = std::get_if<std::string>(&phase);
  if (!name || *name != kCombatPhase) {
    _wave.reset();
    return;
  }
  if (!_wave || _wave->number != wave) _wave = WaveWatch{wave, now};
  if (now - _wave->since > kLongestWaveSeconds) _wave->stuck = true;
}

const Screen& Player::Look() {
  // Nothing on screen changes between two frames, so every look within one frame reads it once.
  const int64_t frame = _app->world().clock().frameCount;
  if (!_seen || _seen->launch != _launches || _seen->frame != frame)
    _seen = SeenAt{_launches, frame, ReadScreen(_app->world(), _app->camera())};
  return _seen->screen;
}

bool Player::Execute(const Command& c) {
  const auto& a = c.args;
  if (c.name == "tap")
    return Tap(Target::FromWord(a[0]), a.size() > 1 ? Frames(ParseDouble(a[1].text).value_or(0)) : 0);
  if (c.name == "drag") return Drag(Target::FromWord(a[0]), Target::FromWord(a[1]), a.size() > 2);
  if (c.name == "release") return Release();
  if (c.name == "type") {
    Type(a[0].text);
    return true;
  }
  if (c.name == "key") {
    PressKey(KeyNamed(a[0].text), a.size() > 1 ? std::stoi(a[1].text) : 1);
    return true;
  }
  if (c.name == "wait") {
    Step(Frames(ParseDouble(a[0].text).value_or(0)));
    return true;
  }
  if (c.name == "until" && a.size() >= 3)
    return UntilHolds(a[0].text, a[1].text, a[2],
                      ParseFloat(a.size() > 3 ? a[3].text : "").value_or(kDefaultUntilSeconds));
  if (c.name == "until")
    return Until(Target::FromWord(a[0]),
                 ParseFloat(a.size() > 1 ? a[1].text : "").value_or(kDefaultUntilSeconds));
  if (c.name == "expect") {
    if (Visible(Target::FromWord(a[0]))) return true;
    return Fail(Target::FromWord(a[0]).Describe() + " on screen");
  }
  if (c.name == "absent") {
    if (!Visible(Target::FromWord(a[0]))) return true;
    return Fail(Target::FromWord(a[0]).Describe() + " not on screen");
  }
  if (c.name == "state") {
    _out << StateLine(ReadState(_app->world())) << "\n";
    return true;
  }
  if (c.name == "check") {
    std::string problem = Check(ReadState(_app->world()), a[0].text, a[1].text, a[2]);
    if (problem.empty()) return true;
    return Fail(fmt::format("{} {} {}, but {}", a[0].text, a[1].text, a[2].text, problem), false);
  }
  if (c.name == "note") {
    const std::optional<ProbeValue> value = ReadKey(ReadState(_app->world()), a[0].text);
    if (!value) return Fail(fmt::format("a value of {} to note, but the state has none", a[0].text), false);
    _noted.insert_or_assign(a[0].text, *value);
    return true;
  }
  if (c.name == "change") {
    const auto noted = _noted.find(a[0].text);
    if (noted == _noted.end())
      return Fail(fmt::format("{} noted before its change is checked, but it was not", a[0].text), false);
    std::string problem = CheckChange(ReadState(_app->world()), a[0].text, noted->second, a[1].text, a[2]);
    if (problem.empty()) return true;
    return Fail(
        fmt::format("{}'s change since noted {} {}, but {}", a[0].text, a[1].text, a[2].text, problem),
        false);
  }
  if (c.name == "memory") {
    // Not part of `state`: it differs between runs of one script, and replays compare states.
    _out << fmt::format("memory {{\"allocated\":{},\"resident\":{}}}\n", AllocatedMemoryBytes(),
                        ResidentMemoryBytes());
    return true;
  }
  if (c.name == "look") {
    for (const std::string& line : Describe(Look())) _out << line << "\n";
    return true;
  }
  if (c.name == "screenshot") return Screenshot(a[0].text);
  if (c.name == "bot") return Bot(a.empty() ? 0 : ParseInt(a[0].text).value_or(0));
  if (c.name == "spin") {
    std::vector<std::string> units;
    for (const Word& word : a) units.push_back(word.text);
    return SpinFor(units);
  }
  if (c.name == "monkey") return Monkey(ParseInt(a[0].text).value_or(0));
  if (c.name == "relaunch") return Relaunch(true);
  if (c.name == "crash") return Relaunch(false);
  if (c.name == "clock") {
    _clock.Advance(TimeSpan::FromHours(ParseDouble(a[0].text).value_or(0)));
    return true;
  }
  if (c.name == "fault") {
    // The script's check made sure of both words.
    if (ServiceFault* slot = _faults.Find(a[0].text))
      *slot = ParseServiceFault(a[1].text).value_or(ServiceFault::None);
    _app->services().faults() = _faults;
    return true;
  }
  if (c.name == "serve") return Serve(a);
  if (c.name == "store") {
    // What a damaged or hand-edited device would hold, already on its disk.
    DeviceStorage& storage = _app->services().storage();
    storage.SetString(a[0].text, a[1].text);
    if (!storage.Save()) return Fail("device storage to take the text", false);
    return true;
  }
  return Fail("a command this player knows", false);
}

bool Player::Touchable(const Target& target, Vec2& point) {
  const Screen& screen = Look();
  auto found = FindTarget(screen, _app->world(), _app->camera(), target);
  if (!found)
    return Fail(
        fmt::format("{} on screen, but it is {}", target.Describe(), WhyUnseen(_app->world(), target)));
  if (!screen.OnScreen(found->point)) {
    return Fail(fmt::format("{} on screen, but {} is off screen at {},{}", target.Describe(),
                            found->item.path, std::lround(found->point.x), std::lround(found->point.y)));
  }
  if (std::string cover = Covering(_app->world(), screen, *found); !cover.empty())
    return Fail(fmt::format("{} free to touch, but {} covers it there", target.Describe(), cover));
  point = found->point;
  return true;
}

void Player::Press(Vec2 layout, InputEventType type) {
  InputEvent event;
  event.type = type;
  event.pointerId = kFinger;
  event.position = _app->camera().LayoutToScreen(layout);
  _app->Post(event);
}

bool Player::Tap(const Target& target, int holdFrames) {
  Vec2 at;
  if (!Touchable(target, at)) return false;
  TouchAt(at, holdFrames);
  return true;
}

bool Player::Drag(const Target& from, const Target& to, bool hold) {
  if (_held) return Fail("the finger lifted before another drag, but it is held: release it first", false);
  Vec2 start;
  if (!Touchable(from, start)) return false;
  const Screen& screen = Look();
  auto end = FindTarget(screen, _app->world(), _app->camera(), to);
  if (!end)
    return Fail(
        fmt::format("{} on screen to drag onto, but it is {}", to.Describe(), WhyUnseen(_app->world(), to)));
  if (!screen.OnScreen(end->point))
    return Fail(to.Describe() + " on screen to drag onto, but it is off screen");
  if (!hold) {
    Swipe(start, end->point);
    return true;
  }
  Press(start, InputEventType::PointerDown);
  Step();
  MoveFinger(start, end->point);
  _held = end->point;
  return true;
}

bool Player::Release() {
  if (!_held) return Fail("a finger held by 'drag ... hold' to release, but none is", false);
  Press(*_held, InputEventType::PointerUp);
  _held.reset();
  Step(kSettleFrames);
  return true;
}

void Player::MoveFinger(Vec2 from, Vec2 to) {
  for (int i = 1; i <= kDragMoveFrames; ++i) {
    Press(from + (to - from) * (static_cast<float>(i) / kDragMoveFrames), InputEventType::PointerMove);
    Step();
  }
}

void Player::TouchAt(Vec2 at, int holdFrames) {
  Press(at, InputEventType::PointerDown);
  Step(std::max(holdFrames, kTapHoldFrames));
  Press(at, InputEventType::PointerUp);
  Step(kSettleFrames);
}

void Player::Swipe(Vec2 from, Vec2 to) {
  Press(from, InputEventType::PointerDown);
  Step();
  MoveFinger(from, to);
  Press(to, InputEventType::PointerUp);
  Step(kSettleFrames);
}

void Player::Type(const std::string& text) {
  for (char32_t c : DecodeUtf8(text)) {
    for (std::string& step : CompositionSteps(c)) {
      InputEvent composing;
      composing.type = InputEventType::Composition;
      composing.text = std::move(step);
      _app->Post(composing);
      Step();
    }
    InputEvent typed;
    typed.type = InputEventType::Text;
    typed.text = EncodeUtf8(std::u32string(1, c));
    _app->Post(typed);
    Step();
  }
}

void Player::PressKey(Key key, int times) {
  for (int i = 0; i < times; ++i) {
    for (InputEventType type : {InputEventType::KeyDown, InputEventType::KeyUp}) {
      InputEvent event;
      event.type = type;
      event.key = key;
      _app->Post(event);
      Step();
    }
  }
}

bool Player::Visible(const Target& target) {
  const Screen& screen = Look();
  auto found = FindTarget(screen, _app->world(), _app->camera(), target);
  if (!found || !screen.OnScreen(found->point)) return false;
  // A point is visible when something is drawn there.
  return target.kind != Target::Kind::Point || found->item.object;
}

bool Player::Until(const Target& target, float seconds) {
  for (int frame = 0, last = Frames(seconds); frame <= last; ++frame) {
    if (Visible(target)) return true;
    if (frame < last) Step();
  }
  return Fail(fmt::format("{} on screen within {:g} s", target.Describe(), seconds));
}

bool Player::UntilHolds(const std::string& key, const std::string& op, const Word& value, float seconds) {
  std::string problem;
  for (int frame = 0, last = Frames(seconds); frame <= last; ++frame) {
    problem = Check(ReadState(_app->world()), key, op, value);
    if (problem.empty()) return true;
    if (frame < last) Step();
  }
  return Fail(fmt::format("{} {} {} within {:g} s, but {}", key, op, value.text, seconds, problem), false);
}

bool Player::Screenshot(const std::string& file) {
  if (!_display) return Fail("a screen to take the picture from", false);
  std::error_code ignored;
  std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  // Whatever the offscreen window sent is dropped: the script alone plays the game.
  _display->window().PollEvents();
  _display->window().TakeEvents();
  if (!_display->Screenshot(_app->world(), _app->camera(), file))
    return Fail("a picture written to " + file, false);
  _out << "screenshot " << file << "\n";
  return true;
}

bool Player::Relaunch(bool inGoodOrder) {
  if (inGoodOrder) _app->Quit();
  _seen.reset();
  _app.reset();
  _held.reset();
  std::string error;
  if (!Start(error)) return Fail("the game to start again, but " + error, false);
  return true;
}

bool Player::Serve(const std::vector<Word>& args) {
  if (!_server) return Fail("a loopback backend to serve", false);
  const std::string& mode = args[0].text;
  if (mode == "rival") {
    _server->AddRival(args[1].text, kRankedStatistic, ParseInt(args[2].text).value_or(0));
    return true;
  }
  if (mode == "expire") {
    _server->ExpireSessions();
    return true;
  }
  // The script's check made sure of the mode.
  _server->Behave(ServeBehaviourNamed(mode).value_or(LoopbackBackend::Behaviour::Answer),
                  args.size() > 1 ? args[1].text : std::string());
  return true;
}

bool Player::Monkey(int steps) {
  std::optional<double> bareSince;  // game time since which no control has been live
  for (int step = 1; step <= steps; ++step) {
    const Screen& screen = Look();
    std::vector<const SeenItem*> live;
    for (const SeenItem& item : screen.items)
      if (item.kind == SeenItem::Kind::Control && item.interactable) live.push_back(&item);
    double now = _app->world().clock().time;
    if (!live.empty()) {
      bareSince.reset();
    } else if (!bareSince) {
      bareSince = now;
    } else if (now - *bareSince > kLongestWithoutControlsSeconds) {
      return Fail(fmt::format("a control to touch within {:g} minutes, but the screen has offered none",
                              kLongestWithoutControlsSeconds / 60));
    }
    auto anywhere = [&] {
      return Vec2(_monkey.Range(0, Camera::kLayoutWidth), _monkey.Range(0, screen.layoutHeight));
    };
    auto pick = [&]() -> std::pair<Vec2, std::string> {
      if (live.empty() || _monkey.Chance(0.2f)) {
        Vec2 at = anywhere();
        return {at, fmt::format("{},{}", std::lround(at.x), std::lround(at.y))};
      }
      const SeenItem* item = live[static_cast<size_t>(_monkey.Below(static_cast<int>(live.size())))];
      return {item->rect.center(), item->path};
    };

    float roll = _monkey.FloatBelowOne();
    std::string action;
    if (roll < 0.55f) {
      auto [at, what] = pick();
      action = "tap " + what;
      TouchAt(at);
    } else if (roll < 0.75f) {
      auto [from, what] = pick();
      Vec2 to = anywhere();
      action = fmt::format("drag {} to {},{}", what, std::lround(to.x), std::lround(to.y));
      Swipe(from, to);
    } else if (roll < 0.9f) {
      int frames = _monkey.Int(1, 61);
      action = fmt::format("wait {} frames", frames);
      Step(frames);
    } else {
      std::string_view word = kMonkeyWords[static_cast<size_t>(_monkey.Below(kMonkeyWords.size()))];
      action = fmt::format("type \"{}\"", word);
      Type(std::string(word));
    }
    _out << fmt::format("monkey {}: {}\n", step, action);
    if (!Healthy()) return false;
  }
  return true;
}

}  // namespace keg::playtest
