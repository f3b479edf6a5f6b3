#include "engine/render/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/core/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/animation/animator_controller.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

TEST(AnimationClipTest, SamplesLinearEasedSteppedAndJumpingKeys) {
  // A key is a time, a value and optionally a mode, and the mode shapes the span that follows its
  // key. With none given, the span is linear.
  AnimationClip clip = AnimationClip::FromJson(R"({"tracks": [{"property": "x", "keys":
      [[0, 0], [1, 10, "ease"], [2, 20, "step"], [3, 30], [3, 50], [4, 0]]}]})",
                                               "probe", "probe.json");
  const AnimationTrack& track = clip.tracks[0];
  struct Case {
    float time, value;
  };
  // At 1.25 the ease is a quarter through: 3 * 0.0625 - 2 * 0.015625 = 0.15625, so the value is 10
  // + 10 * 0.15625. The step key holds 20 until time 3. Times outside the keys take the first or
  // last value.
  const Case cases[] = {
      {-1, 0},    {0, 0},     {0.5f, 5}, {1.25f, 11.5625f},
      {1.5f, 15}, {2.5f, 20}, {3, 50},  // two keys at one time: the later one holds from then on
      {3.5f, 25}, {9, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(track.Sample(c.time), c.value) << c.time;
  // Nothing in the JSON gives a length, so it comes from the last key.
  EXPECT_FLOAT_EQ(clip.length, 4);
  EXPECT_FALSE(clip.loop);
}

TEST(AnimationClipTest, SamplesTintAndKeepsEventsInTimeOrder) {
  AnimationClip clip = AnimationClip::FromJson(R"({"length": 2, "loop": true,
      "tracks": [{"path": "Body", "property": "tint", "keys": [[0, "#000000"], [1, "#ffffff80"]]}],
      "events": [{"time": 1.5, "name": "B"}, {"time": 0.5, "name": "A"}]})",
                                               "probe", "probe.json");
  Color mid = clip.tracks[0].SampleColor(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  // A colour without alpha digits is opaque, and 80 in hex is 128, so halfway lies between 1 and
  // 128 / 255.
  EXPECT_NEAR(mid.a, (1 + 128 / 255.0f) / 2, 1e-6);
  ASSERT_EQ(clip.events.size(), 2u);
  // The JSON lists B first; loading sorts the events by time.
  EXPECT_EQ(clip.events[0].name, "A");
  // The stated length stands, although the last key is at 1 and the last event at 1.5.
  EXPECT_FLOAT_EQ(clip.length, 2);
}

TEST(AnimationClipTest, BadDataNamesTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The places are paths into the JSON counted from 0: /tracks/0/keys/1/0 is the time of the first
  // track's second key. Unknown keys are errors, so a misspelt name cannot pass unnoticed.
  const Case cases[] = {
      {R"({"lenght": 1})", "clip.json: /lenght: unknown key"},
      {R"({"tracks": [{"property": "x", "keys": [[0, 1]], "colour": 1}]})", "/tracks/0/colour: unknown key"},
      {R"({"tracks": [{"property": "size", "keys": [[0, 1]]}]})",
       "/tracks/0/property: expected x, y, rotation"},
      {R"({"tracks": [{"property": "x", "keys": [[0, "1"]]}]})", "/tracks/0/keys/0/1: expected a number"},
      {R"({"tracks": [{"property": "x", "keys": [[1, 0], [0.5, 1]]}]})",
       "/tracks/0/keys/1/0: key times must not go back"},
      {R"({"tracks": [{"property": "tint", "keys": [[0, "red"]]}]})", "expected a colour"},
      {R"({"tracks": [{"property": "x", "keys": [[0, 1, "bounce"]]}]})", "expected linear, ease or step"},
      {R"({"length": 1, "events": [{"time": 2, "name": "Hit"}]})",
       "/length: a key or event lies after the end"},
      {R"({"loop": 1})", "/loop: expected true or false"},
      {R"({"tracks": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      AnimationClip::FromJson(c.json, "clip", "clip.json");
      // Reached only if nothing was thrown. It records the failure and lets the remaining rows
      // run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const AnimationDataError& e) {
      // Looks for a fragment, so a row can name just the part of the message it cares about.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(AnimatorControllerTest, BadControllersNameWhatDangles) {
  AnimationLibrary clips;
  // The second argument is the name that controllers use for the clip, so "idle" is the only one
  // that resolves below.
  clips.Add(AnimationClip::FromJson(R"({"length": 1})", "idle", "idle.json"));
  struct Case {
    const char* json;
    const char* message;
  };
  // A transition needs an exit time or at least one condition. The last row has neither, while the
  // row leading to Run has an exit time and so fails on its target alone.
  const Case cases[] = {
      {R"({"states": {"Idle": "idel"}})", "/states/Idle: no animation clip named \"idel\""},
      {R"({"states": {"Idle": "idle"}, "default": "Run"})", "/default: no state named \"Run\""},
      {R"({"states": {"Idle": "idle"}, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
       "/transitions/0/to: no state named \"Run\""},
      {R"({"parameters": {"Go": "bool"}, "states": {"Idle": "idle"},
           "transitions": [{"from": "*", "to": "Idle", "when": ["Goo"]}]})",
       "/transitions/0/when/0: no parameter named \"Goo\""},
      {R"({"parameters": {"Go": "bool"}, "states": {"Idle": "idle"},
           "transitions": [{"from": "*", "to": "Idle", "when": ["Go > 1"]}]})",
       "is a bool or trigger"},
      {R"({"parameters": {"Go": "boolean"}, "states": {"Idle": "idle"}})",
       "/parameters/Go: expected trigger, bool"},
      {R"({"states": {"Idle": "idle"}, "transitions": [{"from": "Idle", "to": "Idle"}]})",
       "needs conditions"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::FromJson(c.json, "unit", "unit.json", clips);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const AnimationDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The part names a rig lists, in draw order.
std::vector<std::string> RigParts(const std::filesystem::path& rig) {
  std::ifstream in(rig);
  // Reads the whole file at once; one that cannot be opened gives empty text and so no parts.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> parts;
  // Matches the value of every "name" key at any depth, in file order, without parsing the JSON.
  std::regex name("\"name\":\\s*\"([^\"]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
    parts.push_back((*it)[1]);
  return parts;
}

TEST(AnimatorControllerTest, ShippedClipsLoadAndMoveEveryShippedRigWithoutComplaint) {
  const char* assets = std::getenv("KEG_ASSETS");
  if (!assets) GTEST_SKIP() << "run from the build, with KEG_ASSETS";
  std::string data = std::string(assets) + "/data";
  AnimationLibrary clips;
  // Must come before the controllers, whose states are checked against these clips as they load.
  clips.LoadFolder(data + "/animations");
  EXPECT_GE(clips.size(), 4u);
  std::vector<std::shared_ptr<const AnimatorController>> controllers;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/animators"))
    controllers.push_back(
        std::make_shared<const AnimatorController>(AnimatorController::Load(entry.path().string(), clips)));
  // With no controllers, the loops below would pass without checking anything.
  ASSERT_FALSE(controllers.empty());

  std::vector<std::string> warnings;
  // Gathers what is logged above Info level from here to the end of the test. It refers to the
  // list, which is therefore declared first and outlives it.
  ScopedLogSink sink([&](LogLevel level, std::string_view m) {
    if (level != LogLevel::Info) warnings.emplace_back(m);
  });
  World world;
  int rigs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/rigs")) {
    SceneObject* figure = SceneObject::Create(entry.path().stem().string());
    // Each part becomes a direct child of the figure, whatever nesting the rig file has.
    for (const std::string& part : RigParts(entry.path())) SceneObject::Create(part, figure);
    auto& animator = figure->AddComponent<Animator>();
    for (const auto& controller : controllers) {
      // One animator takes each controller in turn, so every rig is tried with every controller
      // and state.
      animator.SetController(controller);
      for (const AnimatorState& state : controller->states) {
        animator.Play(state.name);
        // Advances the animator directly, without stepping the world, so that the state's tracks
        // are applied to the parts.
        animator.Update(0.3f);
      }
    }
    ++rigs;
  }
  EXPECT_GT(rigs, 0);
  // Events find no receiver here, and parts no colour target: only a missing part would be a fault.
  for (const std::string& w : warnings) EXPECT_EQ(w.find("which is not below"), std::string::npos) << w;
}

}  // namespace
}  // namespace keg
