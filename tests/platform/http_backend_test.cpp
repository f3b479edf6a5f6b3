// The HTTP client on its own: what it puts on the wire, and how it takes answers that are not a
// success. What it shares with the embedded backend is in backend_contract_test.cpp.
#include "platform/http_backend.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "playtest/loopback_backend.h"
#include "support/captured_log.h"

namespace keg {
namespace {

using Behaviour = LoopbackBackend::Behaviour;
using Json = nlohmann::json;

// Await steps the world by this much but sleeps for only 1 ms, so simulated time can run well
// ahead of the real clock.
constexpr float kFrame = 1.0f / 60;
// Real time, and far above kTestTimeout: a stalled request must end as the backend's own timeout
// answer before Await gives up and throws.
constexpr auto kGiveUp = std::chrono::seconds(5);
// Short, so that the stalled server's test ends soon; long enough for loopback.
constexpr auto kTestTimeout = std::chrono::milliseconds(300);

class HttpBackendTest : public testing::Test {
 protected:
  // ASSERT_TRUE returns from the function around it, which a constructor does not allow, so the
  // opening lives in a void method. A fatal failure raised during construction keeps the test body
  // from running.
  HttpBackendTest() { Open(server.origin()); }

  // May be called again to point the fixture at another address. The new backend is opened first,
  // and the assignment then destroys the old one. Called from a test body, a failed ASSERT_TRUE
  // ends only this method, not the test.
  void Open(const std::string& url) {
    HttpBackendConfig config;
    config.titleId = "K3G";
    config.url = url;
    config.timeout = kTestTimeout;
    std::string error;
    backend = HttpBackend::Open(config, faults, error);
    ASSERT_TRUE(backend) << error;
    backend->AttachTo(world);
  }

  // Steps the world until the task is done, then hands over its result. A task that is already
  // done returns without a step. It throws because ASSERT macros need a void function; GoogleTest
  // reports the exception as a failure of the test.
  template <class T>
  T Await(Task<T> task) {
    auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (!task.done() && std::chrono::steady_clock::now() < giveUp) {
      world.Step(kFrame);
      // Gives the server and the socket real time to work between steps. It is skipped when the
      // step has just finished the task.
      if (!task.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.done()) throw std::runtime_error("the backend did not answer");
    return task.result();
  }

  // Creates the account when the id is new, so signing in twice with one id reaches the same
  // account. Throws on failure, since a test without a session has nothing to check.
  std::string SignIn(const std::string& customId) {
    auto login = Await(backend->LoginWithCustomId(customId, true));
    if (!login) throw std::runtime_error(login.error().GenerateErrorReport());
    return login.value().sessionTicket;
  }

  // The order matters: members are destroyed from the last to the first, so the backend goes
  // before the world, the faults and the server it was set up with.
  World world;
  ServiceFaults faults;
  LoopbackBackend server;
  std::unique_ptr<HttpBackend> backend;
};

TEST_F(HttpBackendTest, CallsArePostsOfJsonWithTheTicketAfterTheLogin) {
  std::string ticket = SignIn("device-1");
  ASSERT_TRUE(Await(backend->GetUserData({})));
  ASSERT_TRUE(Await(backend->GetUserData({"save_v1"})));
  ASSERT_TRUE(Await(backend->UpdateUserData({{"save_v1", "{}"}}, UserDataPermission::Private)));
  ASSERT_TRUE(Await(backend->GetLeaderboard("BestWave", 0, 50, true)));
  ASSERT_TRUE(Await(backend->GetLeaderboardAroundPlayer("BestWave", 5, false)));

  auto requests = server.requests();
  // One login and the five calls after it, in the order they were awaited.
  ASSERT_EQ(requests.size(), 6u);
  const auto& login = requests[0];
  EXPECT_EQ(login.path, "/Client/LoginWithCustomID");
  EXPECT_FALSE(login.headers.contains("x-authorization"));
  EXPECT_EQ(Json::parse(login.body),
            Json({{"TitleId", "K3G"}, {"CustomId", "device-1"}, {"CreateAccount", true}}));
  for (const auto& request : requests) {
    // at() throws when the header is missing, which fails the test just as a wrong value does.
    EXPECT_EQ(request.headers.at("content-type"), "application/json") << request.path;
    // Compares addresses to leave out the login, which is sent before there is a ticket. This
    // works only because both names are references into the same vector.
    if (&request != &login) EXPECT_EQ(request.headers.at("x-authorization"), ticket) << request.path;
  }
  EXPECT_EQ(requests[1].path, "/Client/GetUserData");
  EXPECT_EQ(Json::parse(requests[1].body), Json::object()) << "no key list asks for every key";
  EXPECT_EQ(Json::parse(requests[2].body), Json({{"Keys", {"save_v1"}}}));
  // The JSON library makes an object of a braced list whose elements are all pairs that begin with
  // a string. So {{"save_v1", "{}"}} is an object, while {"save_v1"} above stays an array of one.
  // The saved value itself travels as the string "{}", not as a nested object.
  EXPECT_EQ(Json::parse(requests[3].body), Json({{"Data", {{"save_v1", "{}"}}}, {"Permission", "Private"}}));
  EXPECT_EQ(Json::parse(requests[4].body), Json({{"StatisticName", "BestWave"},
                                                 {"StartPosition", 0},
                                                 {"MaxResultsCount", 50},
                                                 {"ProfileConstraints", {{"ShowDisplayName", true}}}}));
  EXPECT_EQ(requests[5].path, "/Client/GetLeaderboardAroundPlayer");
  // This call is centred on the player, so a start position would have no meaning.
  EXPECT_FALSE(Json::parse(requests[5].body).contains("StartPosition"));
}

// The save store takes an empty read for "no record" and would write a new one over the real one,
// so every answer that is not a well-formed success must come back as a failure.
TEST_F(HttpBackendTest, AnythingButAWellFormedSuccessIsAFailure) {
  // One session serves the whole table, so each case also shows that the failure before it left
  // the session alive.
  SignIn("device-2");
  struct Case {
    Behaviour behaviour;
    std::string_view error;
    // The HTTP status, or 0 when no complete answer came back.
    int code;
  };
  const Case cases[] = {
      {Behaviour::Refuse, backend_error::kConnectionFailed, 0},
      {Behaviour::HangUp, backend_error::kConnectionFailed, 0},
      {Behaviour::Stall, backend_error::kTimeout, 0},
      {Behaviour::Fail500, backend_error::kBadAnswer, 500},
      {Behaviour::FailWithError, "ServiceUnavailable", 503},
      {Behaviour::NotJson, backend_error::kBadAnswer, 200},
      {Behaviour::EmptySuccess, backend_error::kBadAnswer, 200},
      {Behaviour::Redirect, backend_error::kBadAnswer, 302},
  };
  for (const auto& c : cases) {
    server.Behave(c.behaviour);
    auto answer = Await(backend->GetUserData({"save_v1"}));
    ASSERT_FALSE(answer) << c.error;
    EXPECT_EQ(answer.error().error, c.error) << answer.error().GenerateErrorReport();
    EXPECT_EQ(answer.error().code, c.code) << answer.error().GenerateErrorReport();
    EXPECT_EQ(answer.error().call, "GetUserData");
    EXPECT_TRUE(backend->IsLoggedIn()) << "only a turned-down ticket ends the session";
  }
  // Redirect has to stay the last case: a client that followed it would have added a request with
  // another path at the end of the server's list.
  auto withBody = server.requests();
  EXPECT_EQ(withBody.back().path, "/Client/GetUserData") << "the redirect was followed";

  // An error body that can be read keeps the service's own number, status and message, beyond the
  // name checked in the table.
  server.Behave(Behaviour::FailWithError);
  auto error = Await(backend->GetUserData({}));
  EXPECT_EQ(error.error().errorCode, 1123);
  EXPECT_EQ(error.error().status, "ServiceUnavailable");
  EXPECT_EQ(error.error().message, "Try again later");
}

TEST_F(HttpBackendTest, NobodyListeningIsAConnectionFailureOnALaterFrame) {
  // The address leaves the port at 0, so bind picks a free one and getsockname reads back which.
  // Without a call to listen, a connection to it is refused.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // the port is free, and nothing listens on it
  Open(fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port)));

  Task<BackendResult<LoginInfo>> login = backend->LoginWithCustomId("device-3", true);
  // Even a connection refused at once must not finish the task inside the call; callers can rely
  // on the answer coming with a later step.
  EXPECT_FALSE(login.done());
  auto answer = Await(std::move(login));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().error, backend_error::kConnectionFailed);
  EXPECT_FALSE(backend->IsLoggedIn());
}

TEST_F(HttpBackendTest, ATurnedDownTicketEndsTheSessionAndANewLoginMends) {
  std::string ticket = SignIn("device-4");
  server.ExpireSessions();
  auto expired = Await(backend->UpdateUserData({{"save_v1", "{}"}}, UserDataPermission::Default));
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().code, 401);
  EXPECT_FALSE(backend->IsLoggedIn());
  EXPECT_EQ(expired.error().GenerateErrorReport().find(ticket), std::string::npos)
      << "the service echoed the ticket, and the report kept it";

  Task<BackendResult<UserData>> refused = backend->GetUserData({});
  // With the session gone, the call is turned down on the spot, so it is done before the world has
  // stepped.
  ASSERT_TRUE(refused.done());
  EXPECT_EQ(refused.result().error().error, backend_error::kNotLoggedIn);

  SignIn("device-4");
  EXPECT_TRUE(Await(backend->GetUserData({})));
}

TEST_F(HttpBackendTest, NeitherTheTicketNorTheCustomIdReachesTheLog) {
  test::CapturedLog log;
  const std::string customId = "0123456789abcdef0123456789abcdef";
  std::string ticket = SignIn(customId);
  // The unknown id starts with the known one, so the single search for customId below catches
  // either of them in the log.
  auto unknown = Await(backend->LoginWithCustomId(customId + "-other", false));
  ASSERT_FALSE(unknown);
  server.ExpireSessions();
  auto expired = Await(backend->GetUserData({}));
  ASSERT_FALSE(expired);
  // What a caller logs: the reports.
  LogWarning(unknown.error().GenerateErrorReport());
  LogWarning(expired.error().GenerateErrorReport());

  std::string text = log.Text();
  EXPECT_EQ(text.find(customId), std::string::npos) << text;
  EXPECT_EQ(text.find(ticket), std::string::npos) << text;
  // Proves that the reports did reach the captured log; without it, an empty log would pass the
  // two searches above.
  EXPECT_NE(text.find("AccountNotFound"), std::string::npos) << text;
}

TEST_F(HttpBackendTest, FlushWaitsForCallsOnTheirWayUpToItsLimit) {
  SignIn("device-5");
  Task<BackendResult<>> write =
      backend->UpdateUserData({{"save_v1", "{\"gold\":1}"}}, UserDataPermission::Default);
  // No step of the world comes between the call and this line, so Flush by itself has to bring the
  // write to its end.
  EXPECT_TRUE(backend->Flush(std::chrono::seconds(2)));
  ASSERT_TRUE(write.done());
  EXPECT_TRUE(write.result());

  server.Behave(Behaviour::Stall);
  Task<BackendResult<>> stalled = backend->UpdateUserData({{"save_v1", "{}"}}, UserDataPermission::Default);
  // 50 ms is well under the 300 ms request timeout, so the call is still waiting when Flush gives
  // up. Flush returns false and leaves the task pending instead of failing it.
  EXPECT_FALSE(backend->Flush(std::chrono::milliseconds(50)));
  EXPECT_FALSE(stalled.done());
}

TEST(HttpBackendOrigin, ComesFromTheTitleOrAUrlThatIsHttpsOrOnThisMachine) {
  struct Case {
    const char* titleId;
    const char* url;
    const char* origin;  // empty: refused
  };
  // A given url wins over the title id. Plain http passes only for this machine, and the whole
  // host must match: 127.0.0.1.example.org merely begins like a loopback address. A lone trailing
  // slash is dropped, while a path, a user name or another scheme is refused.
  const Case cases[] = {
      {"K3G", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"K3G", "http://localhost:9/", "http://localhost:9"},
      {"K3G", "http://[::1]:7000", "http://[::1]:7000"},
      {"K3G", "https://backend.example.org", "https://backend.example.org"},
      {"K3G", "http://backend.example.org", ""},
      {"K3G", "http://127.0.0.1.example.org", ""},
      {"K3G", "https://backend.example.org/Client", ""},
      {"K3G", "https://user@backend.example.org", ""},
      {"K3G", "ftp://127.0.0.1", ""},
      {"", "", ""},
      {"k3g.evil.org/", "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    std::string origin = HttpBackendOrigin({c.titleId, c.url}, error);
    EXPECT_EQ(origin, c.origin) << c.titleId << " " << c.url;
    // Exactly one of the two is filled: an origin without an error, or an error without an origin.
    EXPECT_EQ(error.empty(), origin.size() > 0) << c.url << ": " << error;
  }
  std::string error;
  // Without a url the host is built from the title id in lower case, so AB12cd gives a name that
  // starts with ab12cd.
  std::string own = HttpBackendOrigin({"AB12cd", ""}, error);
  EXPECT_TRUE(own.starts_with("https://ab12cd.")) << own;
}

}  // namespace
}  // namespace keg
