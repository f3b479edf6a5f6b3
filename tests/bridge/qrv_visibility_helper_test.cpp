// The host's visibility messages, relayed to game code, pausing and resuming the sound.
#include "bridge/qrv_visibility_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/qrv_audio_auto_pause.h"
#include "bridge/qrv_core.h"
#include "bridge/qrv_version.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_mixer.h"
#include "support/captured_log.h"

namespace keg::bridge {
namespace {

using test::CapturedLog;

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    AudioDevice::SetSilent(true);
    QRVVisibilityHelper::Initialize();
  }
  ~VisibilityTest() override {
    AudioListener::SetPaused(false);
    AudioDevice::SetSilent(false);
  }
  // Delivered by name to the core's object, as the host does.
  void Host(bool visible) {
    QRVCore::Instance();
    world.FindObjectByName("QRVCore")->SendMessage(
        "OnVisibilityStateChanged",
        std::string(visible ? R"({"isVisible":true})" : R"({"isVisible":false})"));
  }

  CapturedLog log;
  World world;
};

TEST_F(VisibilityTest, AHostMessagePausesAndResumesTheSound) {
  SceneObject* audio = SceneObject::Create("Audio");
  audio->AddComponent<QRVAudioAutoPause>();
  EXPECT_FALSE(AudioListener::paused());
  Host(false);
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_TRUE(QRVVisibilityHelper::IsVisible());  // the relay keeps no state
  Host(false);
  EXPECT_TRUE(AudioListener::paused());
  Host(true);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVVisibilityHelper] Visibility changed: False"), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVVisibilityHelper] Visibility changed: True"), 1);

  // Disabled, it hears nothing more.
  audio->SetActive(false);
  Host(false);
  EXPECT_FALSE(AudioListener::paused());
}

TEST_F(VisibilityTest, HandlersAreCalledInOrderUntilRemoved) {
  std::vector<std::string> calls;
  SceneObject* owner = SceneObject::Create("Listener");
  QRVVisibilityHelper::OnVisibilityChanged().Connect(*owner,
                                                     [&](bool v) { calls.push_back(v ? "a1" : "a0"); });
  ListenerId removed = QRVVisibilityHelper::OnVisibilityChanged().Connect(
      *owner, [&](bool v) { calls.push_back(v ? "b1" : "b0"); });
  QRVVisibilityHelper::OnVisibilityChanged().Disconnect(removed);
  Host(false);
  Host(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1"}));
  QRVVisibilityHelper::OnVisibilityChanged().DisconnectAll(*owner);
}

TEST(QRVVersion, NamesItsBuildInTheBanner) {
  EXPECT_EQ(QRVVersion::Version(), "1.8.1");
  EXPECT_EQ(QRVVersion::ReleaseDateTime(), "20260127_0814");
  EXPECT_EQ(QRVVersion::CommitHash().size(), 7u);
  EXPECT_EQ(QRVVersion::CommitHash().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(QRVVersion::FullVersion(), "1.8.1 (20260127_0814, " + QRVVersion::CommitHash() + ")");
  EXPECT_EQ(QRVVersion::FullVersion("1.8.1", "20260127_0814", ""), "1.8.1 (20260127_0814)");
  EXPECT_EQ(QRVVersion::FullVersion("1.8.1", "", "abc1234"), "1.8.1");
  CapturedLog log;
  QRVVersion::Initialize();
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV] Quorvane Vantor SDK v1.8.1 (20260127_0814, "), 1);
}

}  // namespace
}  // namespace keg::bridge
