// The best-wave ranking: what the service sends, and what the panel shows of the answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/ranking_panel.h"
#include "account/save_manager.h"
#include "backend_fixture.h"
#include "engine/scene/template.h"
#include "engine/widgets/label.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

using Json = nlohmann::json;

// Drives the best-wave ranking service and its panel against test backends, then checks either the
// label texts the panel produced or the JSON bodies that reached a loopback server. Panel tests
// seed a board, build a panel with all its fields wired, start a refresh and step frames until
// rows or a final status text appear. Seeding ends signed in as "me", so whatever a test does
// afterwards counts for that player. The wire tests replace the backend with a hosted one and call
// the service directly, without a panel. The template here is the row prefab: a row component
// whose three labels sit on child objects.
const Template kRow{"RankingRow", [](SceneObject& root) {
                      auto& row = root.AddComponent<RankingRowUI>();
                      auto cell = [&root](const char* name) {
                        SceneObject* child = SceneObject::Create(name);
                        child->SetParent(&root);
                        return Ref<Label>(&child->AddComponent<Label>());
                      };
                      row.rankText = cell("Rank");
                      row.nameText = cell("Name");
                      row.bestWaveText = cell("BestWave");
                    }};

class RankingTest : public AccountBackendTest {
 protected:
  RankingTest() {
    // The scene object owns the component; the fixture keeps a plain pointer so that the wire
    // tests can call the service directly.
    world.BuildDormant(
        [&] { service = &SceneObject::Create("Ranking")->AddComponent<PlayFabBestWaveRankingService>(); });
  }
  // Rivals on the board, each signed in once with their best wave and name; then this player.
  void SeedBoard(const std::vector<std::pair<std::string, int>>& rivals) {
    for (const auto& [name, wave] : rivals) {
      SignIn("rival-" + name);
      // A failing ASSERT_TRUE returns from this helper alone, so the calling test goes on, still
      // signed in as the rival being seeded.
      ASSERT_TRUE(Await(backend->UpdateUserTitleDisplayName(name)));
      ASSERT_TRUE(Await(backend->UpdatePlayerStatistics({{"BestWave", wave}})));
    }
    // This sign-in has to come last, because later backend calls act for whoever signed in most
    // recently.
    SignIn("me");
  }
  RankingPanelUI& MakePanel(bool samples = false) {
    RankingPanelUI* made = nullptr;
    // The references are filled in while the objects are dormant, so the panel has its labels,
    // content root and row prefab before any of its code needs them.
    world.BuildDormant([&] {
      SceneObject* root = SceneObject::Create("RankingPanel");
      SceneObject* content = SceneObject::Create("Content");
      content->SetParent(root);
      auto label = [root](const char* name) {
        SceneObject* child = SceneObject::Create(name);
        child->SetParent(root);
        return Ref<Label>(&child->AddComponent<Label>());
      };
      made = &root->AddComponent<RankingPanelUI>();
      made->contentRoot = Ref<SceneObject>(content);
      // The panel holds only a pointer to the template, which is a namespace-level constant and so
      // outlives every panel.
      made->rowPrefab = &kRow;
      made->titleText = label("Title");
      made->statusText = label("Status");
      made->myBestWaveText = label("MyBest");
      made->useLocalTestRankingWhenPlayFabFails = samples;
    });
    return *made;
  }
  // Each row as "rank name wave".
  static std::vector<std::string> Rows(const RankingPanelUI& panel) {
    std::vector<std::string> rows;
    for (const auto& row : panel.spawnedRows())
      rows.push_back(row->rankText->text() + " " + row->nameText->text() + " " + row->bestWaveText->text());
    return rows;
  }

  PlayFabBestWaveRankingService* service = nullptr;
};

TEST_F(RankingTest, TheTopListIsSortedByWaveThenNameIgnoringCaseAndNumberedFromOne) {
  // Bob and alice tie at 12. A plain byte comparison would put "Bob" first, since capitals sort
  // before small letters, so alice in second place shows that case is ignored.
  SeedBoard({{"Bob", 12}, {"alice", 12}, {"Cara", 30}});
  RankingPanelUI& panel = MakePanel();
  EXPECT_EQ(panel.titleText->text(), "랭킹");
  EXPECT_FALSE(panel.object().activeSelf());
  panel.Open();
  // Open sets the loading text before it returns; no frame has been stepped yet.
  EXPECT_EQ(panel.statusText->text(), "랭킹 불러오는 중...");
  StepUntil([&] { return !panel.spawnedRows().empty(); });
  // This player has no statistic yet and no display name: the board shows the others.
  EXPECT_EQ(Rows(panel), (std::vector<std::string>{"1 Cara Wave 30", "2 alice Wave 12", "3 Bob Wave 12"}));
  EXPECT_EQ(panel.statusText->text(), "");
  EXPECT_EQ(panel.myBestWaveText->text(), "내 최고 웨이브: 0");
}

TEST_F(RankingTest, TheListAroundThePlayerKeepsItsPlaceOnTheBoard) {
  std::vector<std::pair<std::string, int>> rivals;
  // The rivals hold waves 100 down to 93, so the player's 50 makes rank 9 of 9.
  for (int i = 0; i < 8; ++i) rivals.push_back({"Rival" + std::to_string(i), 100 - i});
  SeedBoard(rivals);
  ASSERT_TRUE(Await(backend->UpdatePlayerStatistics({{"BestWave", 50}})));
  ASSERT_TRUE(Await(backend->UpdateUserTitleDisplayName("Ragnar")));
  RankingPanelUI& panel = MakePanel();
  // With nobody below the player, the window of three covers ranks 7 to 9, and the rows keep their
  // board ranks instead of counting from 1.
  panel.maxResults = 3;
  panel.RefreshAroundMe();
  StepUntil([&] { return !panel.spawnedRows().empty(); });
  EXPECT_EQ(Rows(panel),
            (std::vector<std::string>{"7 Rival6 Wave 94", "8 Rival7 Wave 93", "9 Ragnar Wave 50"}));
}

TEST_F(RankingTest, WithoutARecordNothingIsUploadedButTheListStillLoads) {
  SeedBoard({{"Cara", 30}});
  // A store whose read never ends holds no record.
  struct NeverLoads final : ISaveBackend {
    // The source is dropped without ever giving an answer, so the store stays in its loading state
    // for the whole test.
    Task<SaveLoad> LoadAsync() override { return TaskSource<SaveLoad>().task(); }
    Task<bool> SaveAsync(std::optional<std::string>) override { return CompletedTask(true); }
  };
  world.BuildDormant([&] {
    auto& store = SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    store.backend = std::make_shared<NeverLoads>();
  });
  RankingPanelUI& panel = MakePanel();
  CapturedLog log;
  panel.Open();
  StepUntil([&] { return !panel.spawnedRows().empty(); });
  // The rows may arrive before an upload would be sent; the extra frames give a late one time to
  // show up in the log.
  Step(5);
  EXPECT_EQ(log.Count(LogLevel::Info, "[RankingPanelUI] Upload local player"), 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "[Ranking] BestWave uploaded"), 0);
  EXPECT_EQ(Await(backend->GetLeaderboard("BestWave", 0, 10, true)).value().size(),
            1u);  // no 0 for this player
  EXPECT_EQ(Rows(panel), (std::vector<std::string>{"1 Cara Wave 30"}));
}

TEST_F(RankingTest, EmptyAndFailedListsSayWhyOrShowTheSampleRows) {
  SignIn("me");
  RankingPanelUI& plain = MakePanel(false);
  plain.RefreshTopRanking();
  // An empty list never spawns a row, so the wait watches for the loading text to be replaced
  // instead.
  StepUntil([&] { return plain.statusText->text() != "랭킹 불러오는 중..."; });
  EXPECT_EQ(plain.statusText->text(), "랭킹 데이터가 없습니다.");
  faults.backend = ServiceFault::Error;
  plain.RefreshTopRanking();
  StepUntil([&] { return plain.statusText->text() != "랭킹 불러오는 중..."; });
  EXPECT_EQ(plain.statusText->text(), "랭킹을 불러오지 못했습니다.");
  EXPECT_TRUE(plain.spawnedRows().empty());

  // The backend fault set above is still in force, so this panel's request fails too, but its flag
  // turns the failure into sample rows.
  RankingPanelUI& samples = MakePanel(true);
  samples.RefreshTopRanking();
  StepUntil([&] { return !samples.spawnedRows().empty(); });
  EXPECT_EQ(samples.statusText->text(), "테스트 랭킹 표시 중");
  EXPECT_EQ(Rows(samples),
            (std::vector<std::string>{"1 TestPlayerA Wave 30", "2 TestPlayerB Wave 1", "3 Player Wave 0"}));
  // The samples depend on the player's wave. At 25 they are 35 and 22, which puts the player
  // second; at 0, as in the panel above, they are 30 and 1, which puts the player third.
  EXPECT_EQ(LocalTestRankingRows(25, "Bjorn"),
            (std::vector<RankingEntryData>{
                {1, "", "TestPlayerA", 35}, {2, "", "Bjorn", 25}, {3, "", "TestPlayerB", 22}}));
}

class RankingWireTest : public RankingTest {
 protected:
  // The body runs after the server member has been constructed, so the backend can be pointed at
  // it here.
  RankingWireTest() { OpenHosted(server); }
  std::vector<Json> Bodies(std::string_view call) const {
    std::vector<Json> bodies;
    for (const auto& request : server.requests())
      if (request.path.ends_with(call)) bodies.push_back(Json::parse(request.body));
    return bodies;
  }
  LoopbackBackend server;
};

TEST_F(RankingWireTest, UploadsAreClampedCutAndOneBestWaveAtATime) {
  SignIn("me");
  // The negative wave is not refused: it goes out as 0, the value checked below.
  service->UploadBestWave(-5);
  service->UploadBestWave(40);  // the first has no answer yet: dropped
  EXPECT_TRUE(service->isUploading());
  service->UploadDisplayName("   ");
  // The blanks are trimmed first and the remaining 30 letters are then cut to 25. The all-blank
  // name before it sends no request, which is why one body is expected.
  service->UploadDisplayName("  " + std::string(30, 'x') + "  ");
  StepUntil([&] { return !service->isUploading() && Bodies("UpdateUserTitleDisplayName").size() == 1; });
  std::vector<Json> stats = Bodies("UpdatePlayerStatistics");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0]["Statistics"], Json::parse(R"([{"StatisticName":"BestWave","Value":0}])"));
  EXPECT_EQ(Bodies("UpdateUserTitleDisplayName")[0]["DisplayName"], std::string(25, 'x'));
}

TEST_F(RankingWireTest, ListLengthsComeFromTheCallerOrTheDefaultWithinOneToAHundred) {
  SignIn("me");
  const struct {
    int asked;
    int defaultMax;
    // An asked length of 0 means the default, so 0 with a default of 50 sends 50. The limits apply
    // to both sources: 500 becomes 100, and a default of -3 becomes 1.
    int sent;
  } cases[] = {{0, 50, 50}, {500, 50, 100}, {0, -3, 1}, {7, 50, 7}};
  for (const auto& c : cases) {
    service->defaultMaxResults = c.defaultMax;
    bool answered = false;
    service->LoadLeaderboard(
        c.asked, [&](std::vector<RankingEntryData>) { answered = true; },
        [&](const std::string&) { answered = true; });
    // The callbacks hold a reference to this round's flag, so the round must not end before one of
    // them has run. Either outcome will do, as only the request is checked.
    StepUntil([&] { return answered; });
    EXPECT_EQ(Bodies("GetLeaderboard").back()["MaxResultsCount"], c.sent) << c.asked;
  }
}

TEST_F(RankingWireTest, WithoutASignInNothingIsSentAndTheFailureComesAtOnce) {
  std::string error;
  // The failure callback runs inside the call, so the text can be checked without stepping. The
  // success callback may be null here because it is not reached.
  service->LoadAroundMe(10, nullptr, [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "PlayFab is not logged in.");
  service->UploadBestWave(3);
  // An upload refused for want of a sign-in must not leave the uploading flag set, or later
  // uploads would be dropped as if one were still under way.
  EXPECT_FALSE(service->isUploading());
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace keg::test
