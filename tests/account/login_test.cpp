// Signing the device in and routing to the first playable scene.
#include <gtest/gtest.h>

#include "account/login_flag_manager.h"
#include "account/tutorial_gate.h"
#include "account/zuvo_login_manager.h"
#include "backend_fixture.h"
#include "engine/widgets/button.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Runs logins from a boot scene built in code through to the scene the player is routed to, with
// the base fixture's embedded backend and in-memory storage. Loading "Boot" builds the login
// manager, its fail panel and buttons; LogIn then steps the world until the attempt ends, and the
// tests read storage, the log and the active scene. Storage outlives a scene load, so opening Boot
// again within a test acts as the device's next start. Backend failures are made by setting
// faults.backend before an attempt.
constexpr std::string_view kCustomIdKey = "playfab_custom_id_v1";

class LoginTest : public AccountBackendTest {
 protected:
  LoginTest() {
    world.RegisterScene("Boot", [this] { BuildBoot(); });
    // Empty builders are enough, since the tests only ask for the active scene's name.
    world.RegisterScene("Tutorial", [] {});
    world.RegisterScene("Start", [] {});
  }
  // The test framework calls SetUp after every constructor has run, so a derived fixture can still
  // change withFlagManager before BuildBoot reads it. Loading Boot from the constructor would come
  // too early for that.
  void SetUp() override { OpenBoot(); }

  void BuildBoot() {
    if (withFlagManager) SceneObject::Create("LoginFlagManager")->AddComponent<LoginFlagManager>();
    SceneObject* panel = SceneObject::Create("LoginFailPanel");
    SceneObject* close = SceneObject::Create("CloseButton");
    close->SetParent(panel);
    // The retry button has no parent, so hiding the panel does not hide it; the close button goes
    // with the panel.
    SceneObject* retry = SceneObject::Create("RetryButton");
    auto& manager = SceneObject::Create("ZuvoLoginManager")->AddComponent<ZuvoLoginManager>();
    manager.loginFailPanel = Ref<SceneObject>(panel);
    manager.retryLoginButton = Ref<Button>(&retry->AddComponent<Button>());
    manager.closeFailPanelButton = Ref<Button>(&close->AddComponent<Button>());
  }
  // The manager survives the scene loads; a later boot scene's copy removes itself.
  void OpenBoot() {
    world.LoadScene("Boot");
    // The scene is built during this frame; without it the next line would look for the manager
    // before BuildBoot had run.
    Step();
    login = ZuvoLoginManager::I.get();
  }

  // The panel belongs to the Boot scene, so the reference can be empty after routing; that counts
  // as not shown.
  bool PanelShown() const { return login->loginFailPanel && login->loginFailPanel->activeSelf(); }
  std::string ActiveScene() { return world.activeScene().name(); }
  // Runs a login to its end.
  void LogIn() {
    // StepUntil gives up by wall time while the login's own limit runs on frame time, so an
    // attempt that has to time out still ends well inside the five seconds.
    Task<> attempt = login->LoginAsync();
    StepUntil([&] { return attempt.done(); });
    Step();  // the routed scene loads at the end of the frame
  }

  bool withFlagManager = true;
  ZuvoLoginManager* login = nullptr;
};

TEST_F(LoginTest, AFirstStartMakesTheCustomIdSignsInConsumesTheFlagAndOpensTheTutorial) {
  CapturedLog log;
  LogIn();
  const std::string id = storage.GetString(kCustomIdKey);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // saved() holds what was flushed. An id that was set but not flushed could be lost, and the next
  // start would then make a second account.
  EXPECT_TRUE(storage.saved().contains(std::string(kCustomIdKey)));
  EXPECT_EQ(storage.GetString("login_flag_v1"), R"({"hasLoggedInOnce":true})");
  EXPECT_TRUE(backend->IsLoggedIn());
  EXPECT_EQ(ActiveScene(), "Tutorial");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(log.Text().find(id), std::string::npos);  // the account's key never reaches the log

  // The tutorial marks itself seen; the next sign-in keeps the id and goes to the lobby.
  ASSERT_TRUE(TutorialGateManager::MarkCurrentTutorialSeenAsync().done());
  OpenBoot();
  LogIn();
  EXPECT_EQ(storage.GetString(kCustomIdKey), id);
  EXPECT_EQ(ActiveScene(), "Start");
}

TEST_F(LoginTest, OnlyASeenFlagOfExactlyOneSkipsTheTutorial) {
  // 0, 2 and -1 show that the stored number is compared with 1, not merely tested for being set or
  // non-zero.
  const struct {
    std::optional<int> stored;
    std::string scene;
  } cases[] = {{std::nullopt, "Tutorial"}, {0, "Tutorial"}, {2, "Tutorial"}, {-1, "Tutorial"}, {1, "Start"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-99));
    // The pass before may have left a value, and the nullopt case needs the key to be absent.
    storage.Delete(TutorialGateManager::CurrentTutorialSeenKey);
    if (c.stored) storage.SetInt(TutorialGateManager::CurrentTutorialSeenKey, *c.stored);
    OpenBoot();
    LogIn();
    EXPECT_EQ(ActiveScene(), c.scene);
  }
}

TEST_F(LoginTest, ASecondCallDuringALoginIsSkipped) {
  CapturedLog log;
  Task<> first = login->LoginAsync();
  // The first call has already marked the login as running before it returns, so this one finishes
  // at once without a frame.
  Task<> second = login->LoginAsync();
  EXPECT_TRUE(second.done());
  EXPECT_EQ(log.Count(LogLevel::Info, "[Login] already logging in, skip"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[PlayFab] LoginWithCustomID"), 1);
  StepUntil([&] { return first.done(); });
  EXPECT_FALSE(login->isLoggingIn());
}

TEST_F(LoginTest, ASilentBackendShowsTheRetryPanelAfterNineSecondsAndRetryReachesTheSameAccount) {
  faults.backend = ServiceFault::Silent;
  Task<> attempt = login->LoginAsync();
  // 8.8 s and then 0.3 s more make 9.1 s, which brackets the nine-second limit from both sides.
  StepSeconds(8.8f);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(login->isLoggingIn());
  StepSeconds(0.3f);
  EXPECT_TRUE(attempt.done());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ActiveScene(), "Boot");
  // The id is stored even though the attempt failed, so the retry can reach the same account.
  const std::string id = storage.GetString(kCustomIdKey);

  // Closing hides the panel and starts nothing; the retry button outside it starts a new attempt.
  login->closeFailPanelButton->Press();
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(login->isLoggingIn());
  faults.backend = ServiceFault::None;
  login->retryLoginButton->Press();
  EXPECT_TRUE(login->isLoggingIn());
  // A press hands back no task, so the end of the attempt is read from the manager's own flag.
  StepUntil([&] { return !login->isLoggingIn(); });
  Step();
  EXPECT_EQ(storage.GetString(kCustomIdKey), id);
  EXPECT_EQ(ActiveScene(), "Tutorial");
}

TEST_F(LoginTest, AnErrorAnswerShowsThePanelAtOnceAndRoutesNowhere) {
  faults.backend = ServiceFault::Error;
  CapturedLog log;
  LogIn();
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ActiveScene(), "Boot");
  EXPECT_EQ(log.Count(LogLevel::Error, "[PlayFab] Login failed"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Login] login failed or timed out"), 1);
  EXPECT_FALSE(login->isLoggingIn());

  // Without the informational lines the failure is still written.
  login->debugLog = false;
  // The first capture already holds one of each failure line; a new one counts the second attempt
  // alone.
  CapturedLog quiet;
  LogIn();
  EXPECT_EQ(quiet.Count(LogLevel::Info, "[Login]"), 0);
  EXPECT_EQ(quiet.Count(LogLevel::Error, "[PlayFab] Login failed"), 1);
  EXPECT_EQ(quiet.Count(LogLevel::Warning, "[Login] login failed or timed out"), 1);
}

TEST_F(LoginTest, AStoredIdOfAnyFormIsUsedUnchanged) {
  // This id has hyphens and 36 characters, unlike the 32 hex digits made on a first start.
  // Rewriting it into that form would sign the player into a different account.
  storage.SetString(kCustomIdKey, "3f2b8c1e-9a4d-4e7f-b215-6c0d8e9fa123");
  LogIn();
  EXPECT_EQ(storage.GetString(kCustomIdKey), "3f2b8c1e-9a4d-4e7f-b215-6c0d8e9fa123");
  EXPECT_TRUE(backend->IsLoggedIn());
}

TEST_F(LoginTest, AFlagThatIsNotJsonReadsAsNeverSignedInAndIsStoredValidAfterwards) {
  storage.SetString("login_flag_v1", "{garbage");
  // With the tutorial marked as seen the route is Start, even though the sign-in flag cannot be
  // parsed.
  storage.SetInt(TutorialGateManager::CurrentTutorialSeenKey, 1);
  LogIn();
  EXPECT_EQ(ActiveScene(), "Start");
  EXPECT_EQ(storage.GetString("login_flag_v1"), R"({"hasLoggedInOnce":true})");
  EXPECT_TRUE(LoginFlagManager::I->HasLoggedInOnce());
}

TEST_F(LoginTest, WithoutRoutingThePlayerIsSignedInAndStaysInTheBootScene) {
  login->routeSceneOnLogin = false;
  LogIn();
  EXPECT_TRUE(backend->IsLoggedIn());
  EXPECT_EQ(ActiveScene(), "Boot");
  EXPECT_FALSE(PanelShown());
}

class LoginWithoutFlagManagerTest : public LoginTest {
 protected:
  LoginWithoutFlagManagerTest() { withFlagManager = false; }
};

TEST_F(LoginWithoutFlagManagerTest, TheLoginStillSucceedsAndFallsBackToStartEvenBeforeTheTutorial) {
  ASSERT_FALSE(LoginFlagManager::I);
  CapturedLog log;
  LogIn();
  EXPECT_EQ(ActiveScene(), "Start");
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Login] LoginFlagManager missing -> fallback Start scene"), 1);
}

TEST_F(LoginTest, BoundedWaitsTakeAFinishedTaskAndGiveUpAfterAtLeastHalfASecond) {
  TaskSource<bool> never;
  CapturedLog log;
  // The wait asks for 100 ms but lasts at least half a second: it is pending at 0.45 s and done at
  // 0.55 s. The log line still names the 100 ms asked for.
  Task<bool> waited = ZuvoLoginManager::TimeoutTaskBool(never.task(), 100, true, "Check");
  StepSeconds(0.45f);
  EXPECT_FALSE(waited.done());
  StepSeconds(0.1f);
  ASSERT_TRUE(waited.done());
  EXPECT_TRUE(waited.result());
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Login] Check timeout after 100ms -> fallback True"), 1);

  // Finished already at the deadline: its result, not the fallback.
  Task<bool> finished = ZuvoLoginManager::TimeoutTaskBool(CompletedTask(false), 0, true, "Done");
  EXPECT_TRUE(finished.done());
  EXPECT_FALSE(finished.result());
  // An empty task answers false straight away, with no frame stepped.
  Task<bool> missing = ZuvoLoginManager::TimeoutTask(Task<>(), 100, "Missing");
  EXPECT_FALSE(missing.result());

  TaskSource<bool> failing;
  // The deadline is three seconds off, so one frame is enough to show that the exception ends the
  // wait and is not replaced by the fallback.
  Task<bool> rethrown = ZuvoLoginManager::TimeoutTaskBool(failing.task(), 3000, false, "Fails");
  failing.SetException(std::make_exception_ptr(std::runtime_error("device store")));
  Step();
  EXPECT_THROW(rethrown.result(), std::runtime_error);
}

}  // namespace
}  // namespace keg::test
