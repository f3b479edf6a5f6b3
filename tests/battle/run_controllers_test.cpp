/*
 * Checks how run events and questions are routed when two kinds of controller may be present.
 * Notices go to both controllers, while questions and damage go to one: the live controller if it
 * exists, else the older one. The last test covers the save store, which keeps a single instance
 * and reports gold changes.
 */
#include "battle/run_controllers.h"

#include "battle/battle_fixture.h"

namespace keg::test {
namespace {

using RunControllersTest = BattleTest;

TEST_F(RunControllersTest, NoticesReachEveryControllerLiveOneFirst) {
  // The older controller is created first, so finding the live one in front shows that creation
  // order does not decide.
  auto& older =
      SceneObject::Create("GameFlow")->AddComponent<FakeRunController>(RunController::Kind::GameFlow);
  FakeRunController& live = MakeLiveController(GamePhase::Shop);
  RunControllers::NotifyBoardChanged();
  RunControllers::OnUnitPlaced();
  EXPECT_EQ(live.calls, (std::vector<std::string>{"board", "placed"}));
  EXPECT_EQ(older.calls, (std::vector<std::string>{"board", "placed"}));
  ASSERT_EQ(RunControllers::Present().size(), 2u);
  EXPECT_EQ(RunControllers::Present().front(), &live);
}

TEST_F(RunControllersTest, QuestionsGoToTheLiveOneElseTheOlderOne) {
  auto& older =
      SceneObject::Create("GameFlow")->AddComponent<FakeRunController>(RunController::Kind::GameFlow);
  older.points = 5;
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  live.points = 1;
  RunControllers::TakeDamage(3);
  // The live controller has 1 point, so the spend fails; the older one's 5 points are not used as
  // a reserve.
  EXPECT_FALSE(RunControllers::TrySpend(2));
  EXPECT_EQ(RunControllers::Phase(), GamePhase::Combat);
  EXPECT_TRUE(older.calls.empty());

  world.DestroyImmediate(live.object());
  EXPECT_TRUE(RunControllers::TrySpend(2));
  RunControllers::OnEnemyKilled();
  EXPECT_EQ(older.calls, (std::vector<std::string>{"spend 2", "kill"}));

  world.DestroyImmediate(older.object());
  EXPECT_EQ(RunControllers::Live(), nullptr);
  // With no controller present even a spend of 0 is refused.
  EXPECT_FALSE(RunControllers::TrySpend(0));
  EXPECT_EQ(RunControllers::Phase(), std::nullopt);
}

TEST_F(RunControllersTest, SaveManagerIsASingleStoreThatGrantsGold) {
  SaveManager& save = MakeSave({OwnedUnitState("viking", 2, 0), OwnedUnitState("", 1, 0)});
  Ref<SaveManager> second(SceneObject::Create("LateSave")->AddComponent<SaveManager>());
  EXPECT_EQ(SaveManager::I.get(), &save);
  Step();
  EXPECT_FALSE(second);  // a later store removes itself

  std::vector<int> told;
  save.OnGoldChanged.Connect([&](int gold) { told.push_back(gold); });
  save.AddGoldInstant(30);
  save.AddGoldInstant(0);
  save.AddGoldInstant(-100);
  // Adding 0 sends no notice, and taking 100 from 30 stops at 0.
  EXPECT_EQ(told, (std::vector<int>{30, 0}));
  EXPECT_TRUE(save.saveQueued());
  EXPECT_TRUE(save.HasUnit("viking"));
  EXPECT_FALSE(save.HasUnit("Viking"));
  EXPECT_EQ(save.GetOwnedUnitStates().size(), 1u);
}

}  // namespace
}  // namespace keg::test
