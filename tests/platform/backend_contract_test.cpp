// What the game may rely on from either backend: the same suite runs on the embedded one and on
// the HTTP client talking to a server on this machine.
#include <gtest/gtest.h>

#include <thread>

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "platform/backend.h"
#include "platform/embedded_backend.h"
#include "platform/http_backend.h"
#include "playtest/loopback_backend.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;
// Only a guard against a hang: every answer here comes in a few frames.
constexpr auto kGiveUp = std::chrono::seconds(5);
// At 60 frames a second this is half a second of game time.
constexpr int kSilentFrames = 30;
constexpr const char* kBest = "BestWave";

// The accounts live in a file in the side's own folder, so a second Open finds what the first one
// stored.
struct EmbeddedSide {
  test::TempFolder folder;
  std::unique_ptr<Backend> Open(const ServiceFaults& faults) {
    std::string error;
    auto backend = EmbeddedBackend::Open(EmbeddedBackendFile(folder.path()), faults, error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }
  // There is no server to count requests. Checks on this number hold by themselves here and only
  // carry weight for HostedSide.
  size_t requestsSeen() const { return 0; }
};

// The server belongs to the side and not to the client, so accounts survive when the client is
// closed and opened again.
struct HostedSide {
  LoopbackBackend server;
  std::unique_ptr<Backend> Open(const ServiceFaults& faults) {
    HttpBackendConfig config;
    config.titleId = "K3G";
    config.url = server.origin();
    // Shorter than the five seconds Await allows, so a lost request comes back as a backend error
    // before the test gives up.
    config.timeout = std::chrono::seconds(2);
    std::string error;
    auto backend = HttpBackend::Open(config, faults, error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }
  size_t requestsSeen() const { return server.requests().size(); }
};

// Runs each test once per side. Tests change the faults after the backend is open and expect the
// next call to obey, so the backend must see this very object and not a copy.
template <class Side>
class BackendContract : public testing::Test {
 protected:
  BackendContract() { Reopen(); }

  // A new backend on the same data, as after a restart of the game.
  void Reopen() {
    // The old backend is closed before the new one opens. Assigning straight away would open the
    // second while the first still held the same data.
    backend.reset();
    backend = side.Open(faults);
    // A failed Open has already been recorded by the side, and there is nothing to attach.
    if (backend) backend->AttachTo(world);
  }

  // Steps frames until the answer comes. It must not come inside the call.
  template <class T>
  T Await(Task<T> task) {
    // A task that is already finished fails here, so calls meant to answer at once are checked
    // directly and not through Await.
    EXPECT_FALSE(task.done()) << "answered inside the call";
    auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    // The limit is measured on the real clock, because Step only moves game time on.
    while (!task.done() && std::chrono::steady_clock::now() < giveUp) {
      world.Step(kFrame);
      // The hosted side answers from outside the frame loop, so the wait gives it real time
      // between frames.
      if (!task.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.done()) throw std::runtime_error("the backend did not answer");
    return task.result();
  }

  // Creates the account when it is new, and makes it the player that later calls act for. It
  // throws because the fatal gtest macros can't be used in a function that returns a value.
  LoginInfo SignIn(const std::string& customId) {
    auto login = Await(backend->LoginWithCustomId(customId, true));
    if (!login) throw std::runtime_error(login.error().GenerateErrorReport());
    return login.value();
  }

  void SetBest(const std::string& customId, int value, const std::string& name = {}) {
    SignIn(customId);
    ASSERT_TRUE(Await(backend->UpdatePlayerStatistics({{kBest, value}})));
    if (!name.empty()) ASSERT_TRUE(Await(backend->UpdateUserTitleDisplayName(name)));
  }

  // Members are destroyed in reverse order, so the backend goes first, while the world, the faults
  // and the side's data it uses still exist.
  World world;
  ServiceFaults faults;
  Side side;
  std::unique_ptr<Backend> backend;
};

// "B 20 Bo" for each entry: player by the name the test gave it, value, place, display name.
std::string Describe(const BackendResult<Leaderboard>& board,
                     const std::map<std::string, std::string>& names) {
  // An error becomes the text, so a failed call shows its report in the comparison instead of an
  // empty board.
  if (!board) return board.error().GenerateErrorReport();
  std::string text;
  for (const auto& entry : board.value()) {
    auto who = names.find(entry.playerId);
    // An entry looks like "A:20@1=Alice". The place counts from 0, a player the test didn't list
    // shows as "?", and the part from the equals sign is left out when the board gives no name.
    text += fmt::format("{}{}:{}@{}{}", text.empty() ? "" : " ", who == names.end() ? "?" : who->second,
                        entry.statValue, entry.position, entry.displayName ? "=" + *entry.displayName : "");
  }
  return text;
}

using Sides = testing::Types<EmbeddedSide, HostedSide>;
// Puts the side's name into the test names in place of a bare index.
class SideNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, EmbeddedSide> ? "Embedded" : "Hosted";
  }
};
TYPED_TEST_SUITE(BackendContract, Sides, SideNames);

// In a typed test the fixture is a dependent base class, so its members have to be reached through
// this.
TYPED_TEST(BackendContract, ACustomIdKeepsItsAccountAcrossRestarts) {
  EXPECT_FALSE(this->backend->IsLoggedIn());
  // Any text is a custom id, quotes included.
  const std::string id = "device-'1\"; DROP TABLE players; --";
  auto first = this->Await(this->backend->LoginWithCustomId(id, true));
  ASSERT_TRUE(first) << first.error().GenerateErrorReport();
  EXPECT_TRUE(first.value().newlyCreated);
  EXPECT_FALSE(first.value().playerId.empty());
  EXPECT_FALSE(first.value().sessionTicket.empty());
  EXPECT_TRUE(this->backend->IsLoggedIn());

  this->Reopen();
  EXPECT_FALSE(this->backend->IsLoggedIn());
  // Passing false forbids a new account, so this login can only succeed if the first one was
  // really stored.
  auto again = this->Await(this->backend->LoginWithCustomId(id, false));
  ASSERT_TRUE(again) << again.error().GenerateErrorReport();
  EXPECT_FALSE(again.value().newlyCreated);
  EXPECT_EQ(again.value().playerId, first.value().playerId);

  EXPECT_NE(this->SignIn("another device").playerId, first.value().playerId);

  auto unknown = this->Await(this->backend->LoginWithCustomId("never-seen-device", false));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().error, backend_error::kAccountNotFound);
  EXPECT_EQ(unknown.error().code, 400);
  EXPECT_NE(unknown.error().errorCode, 0);
  // The report may end up in a log, so it must not repeat the device's id.
  EXPECT_EQ(unknown.error().GenerateErrorReport().find("never-seen-device"), std::string::npos);

  // A blank id is refused even where creating an account is allowed.
  auto blank = this->Await(this->backend->LoginWithCustomId("", true));
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().error, backend_error::kInvalidParams);
}

TYPED_TEST(BackendContract, PlayerCallsBeforeASignInAreRefusedAtOnce) {
  Backend& b = *this->backend;
  // The calls return tasks of different result types, hence the generic lambda. It takes no step,
  // so a refusal that needs a frame shows up as "pending".
  auto refusedNow = [](auto task) {
    if (!task.done()) return std::string("pending");
    return task.result() ? std::string("ok") : task.result().error().error;
  };
  std::string notLoggedIn(backend_error::kNotLoggedIn);
  EXPECT_EQ(refusedNow(b.GetUserData({})), notLoggedIn);
  EXPECT_EQ(refusedNow(b.UpdateUserData({{"save_v1", "{}"}}, UserDataPermission::Default)), notLoggedIn);
  EXPECT_EQ(refusedNow(b.UpdatePlayerStatistics({{kBest, 3}})), notLoggedIn);
  EXPECT_EQ(refusedNow(b.UpdateUserTitleDisplayName("Viking")), notLoggedIn);
  EXPECT_EQ(refusedNow(b.GetLeaderboard(kBest, 0, 10, true)), notLoggedIn);
  EXPECT_EQ(refusedNow(b.GetLeaderboardAroundPlayer(kBest, 10, true)), notLoggedIn);
  // The refusal has to come from the client itself, before any request goes out.
  EXPECT_EQ(this->side.requestsSeen(), 0u);
}

TYPED_TEST(BackendContract, UserDataIsKeptPerPlayerAndAbsentKeysStayAbsent) {
  const std::string record = "{\n  \"gold\": 120,\n  \"playerName\": \"맥주 \\\"통\\\"\"\n}";
  this->SignIn("alice");
  ASSERT_TRUE(this->Await(
      this->backend->UpdateUserData({{"save_v1", record}, {"note", "x"}}, UserDataPermission::Private)));
  // Writing one key leaves the others alone: note turns from x to y, and save_v1 stays as it was.
  ASSERT_TRUE(this->Await(this->backend->UpdateUserData({{"note", "y"}}, UserDataPermission::Default)));

  // An empty key list asks for everything, while a named key that doesn't exist is left out of the
  // answer without an error.
  auto all = this->Await(this->backend->GetUserData({}));
  ASSERT_TRUE(all) << all.error().GenerateErrorReport();
  EXPECT_EQ(all.value(), (UserData{{"save_v1", record}, {"note", "y"}}));
  auto some = this->Await(this->backend->GetUserData({"save_v1", "missing"}));
  ASSERT_TRUE(some);
  EXPECT_EQ(some.value(), (UserData{{"save_v1", record}}));

  // An erased record is the text "null", and stays text: telling it from no record is the caller's.
  ASSERT_TRUE(this->Await(this->backend->UpdateUserData({{"save_v1", "null"}}, UserDataPermission::Default)));

  this->SignIn("bob");
  auto bobs = this->Await(this->backend->GetUserData({}));
  ASSERT_TRUE(bobs);
  EXPECT_TRUE(bobs.value().empty());

  // Goes back to the first player after a restart, which shows that bob's sign-in and the
  // reopening left her data alone.
  this->Reopen();
  this->SignIn("alice");
  auto later = this->Await(this->backend->GetUserData({"save_v1"}));
  ASSERT_TRUE(later);
  EXPECT_EQ(later.value(), (UserData{{"save_v1", "null"}}));
}

TYPED_TEST(BackendContract, TheBoardRanksByValueThenByWhoReachedItFirst) {
  std::map<std::string, std::string> names;
  names[this->SignIn("a").playerId] = "A";
  ASSERT_TRUE(this->Await(this->backend->UpdatePlayerStatistics({{kBest, 10}})));
  ASSERT_TRUE(this->Await(this->backend->UpdateUserTitleDisplayName("Alice")));
  names[this->SignIn("b").playerId] = "B";
  ASSERT_TRUE(this->Await(this->backend->UpdatePlayerStatistics({{kBest, 20}})));
  ASSERT_TRUE(this->Await(this->backend->UpdateUserTitleDisplayName("바이킹왕")));
  names[this->SignIn("c").playerId] = "C";
  // The 99 belongs to another statistic, so C still ranks by 10.
  ASSERT_TRUE(this->Await(this->backend->UpdatePlayerStatistics({{kBest, 10}, {"Other", 99}})));
  // A reaches B's 20 later than B did, and a lower value sent afterwards changes nothing.
  this->SignIn("a");
  ASSERT_TRUE(this->Await(this->backend->UpdatePlayerStatistics({{kBest, 20}})));
  ASSERT_TRUE(this->Await(this->backend->UpdatePlayerStatistics({{kBest, 4}})));
  // D is now the signed-in player, and the first request around a player below is centred on D.
  names[this->SignIn("d").playerId] = "D";  // no value at all

  Backend& b = *this->backend;
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboard(kBest, 0, 10, true)), names),
            "B:20@0=바이킹왕 A:20@1=Alice C:10@2");
  // The place is counted on the whole board, so a page starting at 1 gives A place 1 and not 0.
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboard(kBest, 1, 1, true)), names), "A:20@1=Alice");
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboard(kBest, 0, 2, false)), names), "B:20@0 A:20@1");
  // A start past the end gives an empty board, not an error, and so does a statistic nobody has.
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboard(kBest, 5, 10, true)), names), "");
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboard("Nobody", 0, 10, true)), names), "");

  // Around a player with no value: listed last, with 0.
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboardAroundPlayer(kBest, 2, false)), names), "C:10@2 D:0@3");
  this->SignIn("a");
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboardAroundPlayer(kBest, 3, true)), names),
            "B:20@0=바이킹왕 A:20@1=Alice C:10@2");
  // With room for one entry, only the player is listed.
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboardAroundPlayer(kBest, 1, false)), names), "A:20@1");
  this->SignIn("c");
  // C is last, so the window can't reach further down and takes A from above to fill its two
  // places.
  EXPECT_EQ(Describe(this->Await(b.GetLeaderboardAroundPlayer(kBest, 2, false)), names), "A:20@1 C:10@2");
}

TYPED_TEST(BackendContract, BadArgumentsAreErrorsWithTheFieldAtFault) {
  this->SignIn("args");
  Backend& b = *this->backend;
  struct Case {
    const char* what;
    // Kept as functions so that each request starts only when its turn in the loop comes.
    std::function<Task<BackendResult<Leaderboard>>()> call;
    const char* field;
  };
  const Case cases[] = {
      {"negative start", [&] { return b.GetLeaderboard(kBest, -1, 10, true); }, "StartPosition"},
      {"no results", [&] { return b.GetLeaderboard(kBest, 0, 0, true); }, "MaxResultsCount"},
      {"too many", [&] { return b.GetLeaderboard(kBest, 0, kMaxLeaderboardResults + 1, true); },
       "MaxResultsCount"},
      {"none around", [&] { return b.GetLeaderboardAroundPlayer(kBest, 0, true); }, "MaxResultsCount"},
      {"no statistic", [&] { return b.GetLeaderboard("", 0, 10, true); }, "StatisticName"},
  };
  for (const auto& c : cases) {
    auto answer = this->Await(c.call());
    ASSERT_FALSE(answer) << c.what;
    EXPECT_EQ(answer.error().error, backend_error::kInvalidParams) << c.what;
    EXPECT_EQ(answer.error().code, 400) << c.what;
    // The details are keyed by the name of the request field, which lets a caller tell which
    // argument was wrong.
    EXPECT_TRUE(answer.error().details.contains(c.field))
        << c.what << ": " << answer.error().GenerateErrorReport();
  }
  auto noStatistics = this->Await(b.UpdatePlayerStatistics({}));
  EXPECT_FALSE(noStatistics);
  // The limit itself is allowed, and the "too many" case above is one past it.
  EXPECT_EQ(this->Await(b.GetLeaderboard(kBest, 0, kMaxLeaderboardResults, true)).ok(), true);
}

TYPED_TEST(BackendContract, DisplayNamesTakeThreeToTwentyFiveCharactersAndMayRepeat) {
  this->SignIn("namer");
  std::string korean25;
  for (int i = 0; i < 25; ++i) korean25 += "맥";
  struct Case {
    std::string name;
    bool ok;
  };
  // Length is counted in characters, not bytes. The 25 Korean letters take 75 bytes in UTF-8 and
  // pass, while 26 plain letters fail.
  const Case cases[] = {{"ab", false}, {"abc", true}, {korean25, true}, {std::string(26, 'a'), false}};
  for (const auto& c : cases) {
    auto answer = this->Await(this->backend->UpdateUserTitleDisplayName(c.name));
    ASSERT_EQ(answer.ok(), c.ok) << c.name;
    if (c.ok) EXPECT_EQ(answer.value(), c.name);
    if (!c.ok)
      EXPECT_TRUE(answer.error().details.contains("DisplayName")) << answer.error().GenerateErrorReport();
  }
  this->SignIn("twin");
  auto twin = this->Await(this->backend->UpdateUserTitleDisplayName("abc"));
  EXPECT_TRUE(twin) << twin.error().GenerateErrorReport();
}

TYPED_TEST(BackendContract, TheFaultSwitchFailsHangsOrRefusesEveryCall) {
  this->SignIn("faulty");
  // Taken after the sign-in, so any later rise would mean that a faulted call got through.
  size_t sent = this->side.requestsSeen();
  Backend& b = *this->backend;

  this->faults.backend = ServiceFault::Error;
  auto failed = this->Await(b.GetUserData({}));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().error, backend_error::kServiceUnavailable);
  EXPECT_EQ(failed.error().code, 503);
  auto failedLogin = this->Await(b.LoginWithCustomId("faulty", true));
  EXPECT_FALSE(failedLogin);

  this->faults.backend = ServiceFault::Silent;
  // The task stays pending instead of failing, and the key it tried to write is looked for at the
  // end.
  Task<BackendResult<>> silent = b.UpdateUserData({{"k", "v"}}, UserDataPermission::Default);
  for (int i = 0; i < kSilentFrames; ++i) this->world.Step(kFrame);
  EXPECT_FALSE(silent.done());

  this->faults.backend = ServiceFault::Off;
  Task<BackendResult<Leaderboard>> off = b.GetLeaderboard(kBest, 0, 10, true);
  // Off answers inside the call, so this can't go through Await.
  ASSERT_TRUE(off.done());
  EXPECT_EQ(off.result().error().error, backend_error::kServiceOff);
  EXPECT_EQ(this->side.requestsSeen(), sent) << "a faulted call reached the service";

  this->faults.backend = ServiceFault::None;
  // The login that failed under the fault has not ended the earlier session.
  EXPECT_TRUE(b.IsLoggedIn());
  auto data = this->Await(b.GetUserData({}));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data.value().contains("k")) << "a call that never answered was still carried out";
}

}  // namespace
}  // namespace keg
