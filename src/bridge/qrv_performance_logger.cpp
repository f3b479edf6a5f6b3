/*
 * Turns engine signals and per-frame checks into telemetry events; scene changes and quitting go
 * out each time, the others are rate-limited. Initialize hangs a LoggerState on a monitor
 * component kept across scene loads: signals and a log observer call the state's On methods, and
 * the monitor's Update drives its Check methods through OnUpdate. What passes the limits goes to
 * SendLog, which hands it to the attached channel or drops it. The state dies with the monitor,
 * after which Initialize can build a new one; the channel and the collection counter live outside
 * the state, so they can be set before or after.
 */
#include "bridge/qrv_performance_logger.h"

#include <cmath>
#include <memory>
#include <unordered_set>

#include "bridge/qrv_visibility_helper.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg::bridge {
namespace {

constexpr const char* kMonitorName = "QRVPerformanceLoggerMonitor";
// As a last time, it makes the first event pass whatever the gap: now minus minus infinity is
// infinity, which is not below it.
constexpr float kNever = -std::numeric_limits<float>::infinity();

// Rounded half to even, as the host's dashboards expect.
double RoundTo(double value, int decimals) {
  // nearbyint follows the current rounding mode, which is half to even by default: RoundTo(0.25,
  // 1) scales to 2.5, rounds to 2 and gives 0.2. Changing the mode changes the results.
  double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

std::string Cut(std::string_view text, int maxCharacters) {
  return std::string(TruncateUtf16(text, maxCharacters));
}

// A window of at most `max` events every `interval` seconds.
struct Window {
  // The first window counts from clock time 0, not from the first event.
  float start = 0;
  int count = 0;

  // Starts a new window when this one is over; true when it did.
  bool Renew(float now, float interval) {
    // Windows start at the call that finds the old one over, not on a fixed grid. With an interval
    // of 60 and a start of 100, a call at 159 changes nothing, and one at 175 starts a window at
    // 175. Callers compare `count` with their maximum only after this call, or a full old window
    // would block the new one.
    if (now - start < interval) return false;
    start = now;
    count = 0;
    return true;
  }
};

// At least `gap` seconds between two events.
bool GapPassed(float now, float& last, float gap) {
  // A refused event leaves `last` alone, so steady repeats do not prolong the wait: with a gap of
  // 5 and a last time of 10, 14 is refused and 15 passes. Passing spends the gap, so callers
  // should ask only once they have something to report.
  if (now - last < gap) return false;
  last = now;
  return true;
}

// Everything that the handlers remember between calls. Signal handlers and the log observer hold a
// raw pointer to it, so it must stay at one address until they are disconnected.
struct LoggerState {
  // Not owned; Initialize sets it before any handler can run, and the methods use it without a
  // null test.
  World* world = nullptr;
  float _lastLowMemoryTime = kNever;
  float _lastFocusTime = kNever;
  float _lastScreenChangeTime = kNever;
  float _lastTimeScaleChangeTime = kNever;
  Window _errorWindow;
  // Belongs to _errorWindow and is cleared with it. It cannot outgrow ErrorMaxPerInterval, since
  // nothing is inserted once the window is full.
  std::unordered_set<int32_t> _recentErrorHashes;
  Window _frameStallWindow;
  Window _gcWindow;
  std::string _lastSceneName;
  int32_t _totalScenesLoaded = 0;
  ScreenState _lastScreen;
  // Until the first check has stored a baseline there is nothing to compare with, so that check
  // reports nothing. The collection count and the time scale have flags of the same kind.
  bool _screenInitialized = false;
  int32_t _lastGCCount = 0;
  bool _gcInitialized = false;
  float _lastTimeScale = 1;
  bool _timeScaleInitialized = false;
  int logObserver = 0;

  // Unscaled, so intervals keep running when the game pauses or slows through its time scale.
  float Now() const { return static_cast<float>(world->clock().unscaledTime); }
  double SinceStart() const { return RoundTo(Now(), 1); }
  int32_t LoadedScenes() const {
    // The persistent scene is left out, so objects kept across loads, the monitor among them, do
    // not add a scene to the number.
    int32_t loaded = 0;
    for (const auto& scene : world->scenes())
      if (scene.get() != &world->persistentScene() && scene->isLoaded()) ++loaded;
    return loaded;
  }

  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  void OnSceneUnloaded(const Scene& scene);
  void OnLowMemory();
  void OnLogMessage(LogLevel level, std::string_view message);
  void OnVisibilityChanged(bool visible);
  void OnQuitting();
  void CheckFrameStall(float now);
  void CheckScreenChange(float now);
  void CheckGCCollection(float now);
  void CheckTimeScaleChange(float now);
};

// Built on first use and independent of the monitor, so a channel attached early is kept, and it
// survives the monitor's destruction.
TelemetryChannel& Channel() {
  static TelemetryChannel channel;
  return channel;
}

std::function<CollectionCounts()>& CollectionCounter() {
  static std::function<CollectionCounts()> counter;
  return counter;
}

// Without a counter all counts stay at their defaults, so CheckGCCollection sees no change and
// sends nothing.
CollectionCounts ReadCollections() {
  return CollectionCounter() ? CollectionCounter()() : CollectionCounts{};
}

// Runs one handler; its failure is logged as a warning and goes no further.
template <class F>
void Guarded(const char* handler, F&& run) {
  // Logged as a warning on purpose of level: OnLogMessage takes only errors, so a failing handler
  // does not turn into a "vantor_error" event of its own.
  try {
    run();
  } catch (const std::exception& error) {
    LogWarning(std::string(QRVPerformanceLogger::Tag) + " " + handler + " error: " + error.what());
  } catch (...) {
    LogWarning(std::string(QRVPerformanceLogger::Tag) + " " + handler + " error: unknown failure");
  }
}

// The object that runs the per-frame check, and owns the logger's state while it lives.
class QRVPerformanceLoggerMonitor final : public Component {
 public:
  // Filled by Initialize right after the component is added, and freed with the component.
  std::unique_ptr<LoggerState> state;

 protected:
  // Goes through the static OnUpdate, which finds the state by way of g_monitor and not through
  // this object's own field.
  void Update() override { QRVPerformanceLogger::OnUpdate(); }
  void OnDestroy() override;
};

Ref<QRVPerformanceLoggerMonitor> g_monitor;

// Null before Initialize and once the monitor is destroyed; initialized() and OnUpdate both rest
// on this.
LoggerState* State() {
  QRVPerformanceLoggerMonitor* monitor = g_monitor.get();
  return monitor ? monitor->state.get() : nullptr;
}

// The log observer is not tied to the object as the signal connections are, yet it holds a raw
// pointer to the state. It has to go before the state is freed, or the next log line would reach
// dead memory.
void QRVPerformanceLoggerMonitor::OnDestroy() {
  if (state) RemoveLogObserver(state->logObserver);
}

void LoggerState::OnSceneLoaded(const Scene& scene, LoadMode mode) {
  ++_totalScenesLoaded;  // counted even when the event then fails
  // Copied before the overwrite, since the event carries both names. Both fields are updated
  // before sending, so a channel that throws does not leave the next event with a stale previous
  // scene.
  std::string previous = _lastSceneName;
  _lastSceneName = scene.name();
  QRVPerformanceLogger::SendLog("vantor_scene_transition", {
                                                               {"event_type", std::string("scene_loaded")},
                                                               {"scene_name", scene.name()},
                                                               {"scene_build_index", scene.buildIndex()},
                                                               {"load_mode", std::string(LoadModeName(mode))},
                                                               {"previous_scene", previous},
                                                               {"total_loaded_scenes", LoadedScenes()},
                                                               {"time_since_start_sec", SinceStart()},
                                                           });
}

// Leaves _lastSceneName as it is: the next load reports the scene loaded last as the previous one,
// even if that scene is already unloaded.
void LoggerState::OnSceneUnloaded(const Scene& scene) {
  QRVPerformanceLogger::SendLog("vantor_scene_transition", {
                                                               {"event_type", std::string("scene_unloaded")},
                                                               {"scene_name", scene.name()},
                                                               {"scene_build_index", scene.buildIndex()},
                                                               {"total_loaded_scenes", LoadedScenes()},
                                                               {"time_since_start_sec", SinceStart()},
                                                           });
}

void LoggerState::OnLowMemory() {
  // A warning inside the gap is dropped, not postponed.
  if (!GapPassed(Now(), _lastLowMemoryTime, QRVPerformanceLogger::LowMemoryIntervalSec)) return;
  QRVPerformanceLogger::SendLog("vantor_low_memory", {
                                                         {"event_type", std::string("low_memory")},
                                                         {"time_since_start_sec", SinceStart()},
                                                     });
}

void LoggerState::OnLogMessage(LogLevel level, std::string_view message) {
  if (level != LogLevel::Error) return;  // warnings and plain lines are no errors
  float now = Now();
  // Hashes and count are reset together. If the hashes outlived the window, an error that persists
  // would be reported once and then stay silent in later windows.
  if (_errorWindow.Renew(now, QRVPerformanceLogger::ErrorIntervalSec)) _recentErrorHashes.clear();
  if (_errorWindow.count >= QRVPerformanceLogger::ErrorMaxPerInterval) return;
  // The same text once per window, so that an error logged every frame is one event.
  auto hash = static_cast<int32_t>(std::hash<std::string_view>()(message));
  // The hash covers the whole message, before Cut shortens it, so two long texts that differ only
  // near the end still count as two. A repeat leaves here without using a slot: three equal errors
  // in one window send one event and leave the count at 1.
  if (!_recentErrorHashes.insert(hash).second) return;
  // Counted before sending, so a channel that throws still uses up the slot.
  ++_errorWindow.count;
  QRVPerformanceLogger::SendLog("vantor_error",
                                {
                                    {"event_type", std::string("error")},
                                    {"message", Cut(message, QRVPerformanceLogger::ErrorMessageMaxLength)},
                                    // The log keeps no stack traces.
                                    {"stack_trace", Cut("", QRVPerformanceLogger::ErrorStackTraceMaxLength)},
                                    {"log_type", std::string("Error")},
                                    {"time_since_start_sec", SinceStart()},
                                });
}

void LoggerState::OnVisibilityChanged(bool visible) {
  // A change inside the gap is dropped, so the events are a sample and not a full record: with a
  // gap of 5, hiding at 10 and showing at 12 sends only the first.
  if (!GapPassed(Now(), _lastFocusTime, QRVPerformanceLogger::FocusIntervalSec)) return;
  QRVPerformanceLogger::SendLog("vantor_lifecycle", {
                                                        {"event_type", std::string("focus_changed")},
                                                        {"has_focus", visible},
                                                        {"time_since_start_sec", SinceStart()},
                                                    });
}

void LoggerState::OnQuitting() {
  // The total counts load events since Initialize, repeats of one scene included and the scene
  // active at the start left out; it is not the number of scenes open now. The duration is the
  // clock's own time, not the time since Initialize.
  QRVPerformanceLogger::SendLog("vantor_lifecycle", {
                                                        {"event_type", std::string("quitting")},
                                                        {"session_duration_sec", SinceStart()},
                                                        {"total_scenes_loaded", _totalScenesLoaded},
                                                    });
}

void LoggerState::CheckFrameStall(float now) {
  float frame = world->clock().unscaledDeltaTime;
  // A frame of exactly the threshold is no stall. Testing this first keeps ordinary frames from
  // touching the window.
  if (frame <= QRVPerformanceLogger::FrameStallThresholdSec) return;
  _frameStallWindow.Renew(now, QRVPerformanceLogger::FrameStallIntervalSec);
  if (_frameStallWindow.count >= QRVPerformanceLogger::FrameStallMaxPerInterval) return;
  ++_frameStallWindow.count;
  // The reported threshold is a literal, separate from FrameStallThresholdSec, which decides the
  // test above; change the two together. A frame of 0.6123 seconds is sent as 612.
  QRVPerformanceLogger::SendLog("vantor_frame_stall",
                                {
                                    {"event_type", std::string("frame_stall")},
                                    {"frame_duration_ms", RoundTo(double(frame) * 1000, 0)},
                                    {"threshold_ms", int32_t{500}},
                                    {"time_since_start_sec", SinceStart()},
                                });
}

void LoggerState::CheckScreenChange(float now) {
  ScreenState screen = world->screen();
  if (!_screenInitialized) {
    _lastScreen = screen;
    _screenInitialized = true;
    return;
  }
  // `same` must be tested before GapPassed: GapPassed spends the gap when it succeeds, so asking
  // it on an unchanged frame would hold back the next real change.
  bool same = screen.width == _lastScreen.width && screen.height == _lastScreen.height &&
              screen.orientation == _lastScreen.orientation;
  // A change inside the gap is not stored, so it is reported later against the old values.
  if (same || !GapPassed(now, _lastScreenChangeTime, QRVPerformanceLogger::ScreenChangeIntervalSec)) return;
  // Orientation wins when both differ. Turning from 1080 x 1920 to 1920 x 1080 sends one
  // orientation_change with the new size, and no screen_resize beside it.
  if (screen.orientation != _lastScreen.orientation) {
    QRVPerformanceLogger::SendLog(
        "vantor_screen_change",
        {
            {"event_type", std::string("orientation_change")},
            {"width", int32_t{screen.width}},
            {"height", int32_t{screen.height}},
            {"orientation", std::string(OrientationName(screen.orientation))},
            {"previous_orientation", std::string(OrientationName(_lastScreen.orientation))},
            {"time_since_start_sec", SinceStart()},
        });
  } else {
    QRVPerformanceLogger::SendLog("vantor_screen_change",
                                  {
                                      {"event_type", std::string("screen_resize")},
                                      {"width", int32_t{screen.width}},
                                      {"height", int32_t{screen.height}},
                                      {"previous_width", int32_t{_lastScreen.width}},
                                      {"previous_height", int32_t{_lastScreen.height}},
                                      {"time_since_start_sec", SinceStart()},
                                  });
  }
  // Stored only after the send. If the channel throws, the old values remain and the change is
  // tried again once the gap has passed.
  _lastScreen = screen;
}

void LoggerState::CheckGCCollection(float now) {
  CollectionCounts counts = ReadCollections();
  if (!_gcInitialized) {
    // Collections from before the first check form the baseline and are not reported as a change.
    _lastGCCount = counts.gen0;
    _gcInitialized = true;
    return;
  }
  // Only gen0 is compared, so a change in the other two counts alone sends nothing. Several
  // collections between two checks make one event: going from 7 to 10 sends a single event with
  // gen0_total 10.
  if (counts.gen0 == _lastGCCount) return;
  _gcWindow.Renew(now, QRVPerformanceLogger::GCCollectionIntervalSec);
  // The count is not stored, so the next window reports the change.
  if (_gcWindow.count >= QRVPerformanceLogger::GCCollectionMaxPerInterval) return;
  // The slot is spent before the send and the baseline moves after it, so a send that throws is
  // repeated on a later frame, as often as the window has room.
  ++_gcWindow.count;
  int32_t generation = counts.gen1 > 0 && counts.gen2 > 0 ? 2 : counts.gen1 > 0 ? 1 : 0;
  QRVPerformanceLogger::SendLog("vantor_gc_collection", {
                                                            {"event_type", std::string("gc_collection")},
                                                            {"generation", generation},
                                                            {"gen0_total", counts.gen0},
                                                            {"gen1_total", counts.gen1},
                                                            {"gen2_total", counts.gen2},
                                                            {"time_since_start_sec", SinceStart()},
                                                        });
  _lastGCCount = counts.gen0;
}

void LoggerState::CheckTimeScaleChange(float now) {
  float scale = world->clock().timeScale;
  if (!_timeScaleInitialized) {
    _lastTimeScale = scale;
    _timeScaleInitialized = true;
    return;
  }
  // The order matters as in CheckScreenChange: an unchanged scale must not spend the gap. A change
  // inside the gap waits, because _lastTimeScale still holds the old value; if the scale is back
  // at that value before the gap ends, nothing is sent.
  if (scale == _lastTimeScale ||
      !GapPassed(now, _lastTimeScaleChangeTime, QRVPerformanceLogger::TimeScaleIntervalSec))
    return;
  QRVPerformanceLogger::SendLog("vantor_timescale_change",
                                {
                                    {"event_type", std::string("timescale_changed")},
                                    {"time_scale", RoundTo(scale, 3)},
                                    {"previous_time_scale", RoundTo(_lastTimeScale, 3)},
                                    {"time_since_start_sec", SinceStart()},
                                });
  // Keeps the unrounded scale, so the comparison is exact although the event carries three
  // decimals.
  _lastTimeScale = scale;
}

}  // namespace

void QRVPerformanceLogger::Initialize(World& world) {
  // While a monitor lives, further calls do nothing, even with another world; the first world
  // stays in use.
  if (initialized()) return;
  auto state = std::make_unique<LoggerState>();
  state->world = &world;
  // Seeds the name so that the first scene_loaded event already has a previous scene.
  state->_lastSceneName = world.activeScene().name();

  SceneObject* object = SceneObject::Create(kMonitorName);
  world.DontDestroyOnLoad(*object);
  auto& monitor = object->AddComponent<QRVPerformanceLoggerMonitor>();
  // Taken before the move. Moving the unique_ptr hands over ownership but leaves the LoggerState
  // where it is, so the pointer stays good for the handlers below.
  LoggerState* s = state.get();
  monitor.state = std::move(state);
  g_monitor = &monitor;

  // Tied to the monitor, so that they end with it.
  world.sceneLoaded.Connect(*object, [s](const Scene& scene, LoadMode mode) {
    Guarded("OnSceneLoaded", [&] { s->OnSceneLoaded(scene, mode); });
  });
  world.sceneUnloaded.Connect(
      *object, [s](const Scene& scene) { Guarded("OnSceneUnloaded", [&] { s->OnSceneUnloaded(scene); }); });
  world.lowMemory.Connect(*object, [s] { Guarded("OnLowMemory", [&] { s->OnLowMemory(); }); });
  // Its own failures are swallowed without a line: a line here would be an error about errors.
  s->logObserver = AddLogObserver([s](LogLevel level, std::string_view message) {
    try {
      s->OnLogMessage(level, message);
    } catch (...) {
    }
  });
  // Called before this logger connects to the helper's visibility signal.
  QRVVisibilityHelper::Initialize();
  QRVVisibilityHelper::OnVisibilityChanged().Connect(*object, [s](bool visible) {
    Guarded("OnVisibilityChanged", [&] { s->OnVisibilityChanged(visible); });
  });
  world.quitting.Connect(*object, [s] { Guarded("OnQuitting", [&] { s->OnQuitting(); }); });

  LogInfo(std::string(Tag) + " Initialized");
}

bool QRVPerformanceLogger::initialized() {
  return State() != nullptr;
}

// Without a channel the event is lost, not queued, and the gap or window slot that it used stays
// spent.
void QRVPerformanceLogger::SendLog(const std::string& logName, const TelemetryParams& params) {
  if (Channel()) Channel()(logName, params);
}

// Replaces the earlier channel; an empty function turns sending off while the checks go on.
void QRVPerformanceLogger::AttachChannel(TelemetryChannel channel) {
  Channel() = std::move(channel);
}

void QRVPerformanceLogger::SetCollectionCounter(std::function<CollectionCounts()> counter) {
  CollectionCounter() = std::move(counter);
}

void QRVPerformanceLogger::OnUpdate() {
  LoggerState* s = State();
  if (!s) return;
  // The four checks share one reading of the clock, so their gaps and windows are measured from
  // the same moment.
  float now = s->Now();
  // A failing check does not stop the ones after it.
  Guarded("CheckFrameStall", [&] { s->CheckFrameStall(now); });
  Guarded("CheckScreenChange", [&] { s->CheckScreenChange(now); });
  Guarded("CheckGCCollection", [&] { s->CheckGCCollection(now); });
  Guarded("CheckTimeScaleChange", [&] { s->CheckTimeScaleChange(now); });
}

}  // namespace keg::bridge
