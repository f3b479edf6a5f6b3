// The save store over the hosted backend when the service misbehaves: the record on the backend
// is never written over, and the store takes it as it was once the service answers again.
#include <gtest/gtest.h>

#include "account/save_manager.h"
#include "account/zuvo_login_manager.h"
#include "backend_fixture.h"
#include "engine/core/records.h"

namespace keg::test {
namespace {

using Behaviour = LoopbackBackend::Behaviour;

class HostedFaultsTest : public AccountBackendTest {
 protected:
  HostedFaultsTest() {
    OpenHosted(server);
    SignIn();
    SaveData record;
    record.gold = 777;
    record.playerName = "Ragnar";
    record.playerNameSetupCompleted = true;
    record.starterUnitsGranted = true;
    record.battleDeck = {"NormalViking", "archer", "oak", "Thief", "oak", "Shaman", "Spear", "Horn"};
    stored = ToJson(record, true);
    EXPECT_TRUE(Await(backend->UpdateUserData({{"save_v1", stored}}, UserDataPermission::Default)));
  }
  SaveManager& MakeStore() {
    SaveManager* store = nullptr;
    world.BuildDormant([&] { store = &SceneObject::Create("SaveManager")->AddComponent<SaveManager>(); });
    return *store;
  }
  int Writes() const {
    int writes = 0;
    for (const auto& request : server.requests()) writes += request.path.ends_with("/UpdateUserData");
    return writes;
  }
  std::string Cloud() { return Await(backend->GetUserData({"save_v1"})).value().at("save_v1"); }

  LoopbackBackend server;
  std::string stored;
};

TEST_F(HostedFaultsTest, AReadThatFailsInAnyWayWritesNothingAndLoadsTheRecordOnceTheServiceAnswers) {
  const Behaviour faults[] = {Behaviour::Stall,  Behaviour::Fail500,       Behaviour::NotJson,
                              Behaviour::HangUp, Behaviour::FailWithError, Behaviour::EmptySuccess};
  for (Behaviour fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    server.Behave(fault);
    SaveManager& store = MakeStore();
    StepSeconds(SaveManager::kLoadRetrySeconds + 0.5f);
    EXPECT_FALSE(store.IsLoaded());
    EXPECT_EQ(Writes(), 1);  // only the one that put the record there

    server.Behave(Behaviour::Answer);
    StepUntil([&] { return store.IsLoaded(); }, std::chrono::seconds(10));
    EXPECT_EQ(store.GetGold(), 777);
    EXPECT_EQ(Cloud(), stored);
    world.DestroyImmediate(store.object());
  }
}

TEST_F(HostedFaultsTest, AnExpiredTicketIsAFailedReadUntilThePlayerSignsInAgain) {
  server.ExpireSessions();
  SaveManager& store = MakeStore();
  // The answers come in real time, the frames as fast as they can: wait for the refusal itself.
  StepUntil([&] { return !backend->IsLoggedIn(); });
  StepSeconds(SaveManager::kLoadRetrySeconds * 2 + 0.5f);
  EXPECT_FALSE(store.IsLoaded());
  EXPECT_FALSE(backend->IsLoggedIn());
  EXPECT_EQ(Writes(), 1);
  SignIn();
  StepUntil([&] { return store.IsLoaded(); }, std::chrono::seconds(10));
  EXPECT_EQ(store.GetGold(), 777);
}

// A ticket that runs out mid-session would otherwise fail every later write until the next launch,
// losing what was earned meanwhile.
TEST_F(HostedFaultsTest, AnExpiredTicketIsRenewedForTheDevicesAccountAndTheChangeLands) {
  storage.SetString(ZuvoLoginManager::kDefaultCustomIdKey, "device-1");
  SaveManager& store = MakeStore();
  StepUntil([&] { return store.IsLoaded(); });
  server.ExpireSessions();
  store.AddGoldInstant(23);
  StepUntil([&] { return !store.saveQueued(); }, std::chrono::seconds(10));
  EXPECT_TRUE(backend->IsLoggedIn());
  EXPECT_EQ(FromJson<SaveData>(Cloud())->gold, 800);
  const auto requests = server.requests();
  const auto logins = std::count_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.path.ends_with("/LoginWithCustomID") &&
           request.body.find("\"CreateAccount\":false") != std::string::npos;
  });
  EXPECT_EQ(logins, 1) << "signed in again once, into the account that exists";
}

TEST_F(HostedFaultsTest, AWriteThatFailsKeepsTheChangeAndLandsItOnceTheServiceAnswers) {
  SaveManager& store = MakeStore();
  StepUntil([&] { return store.IsLoaded(); });
  server.Behave(Behaviour::Fail500);
  store.AddGoldInstant(23);
  StepUntil([&] { return Writes() == 2; });  // the one that set the record up, and this refused one
  server.Behave(Behaviour::Answer);
  EXPECT_EQ(Cloud(), stored);  // the backend still has the whole older record
  StepUntil([&] { return !store.saveQueued(); }, std::chrono::seconds(10));
  EXPECT_EQ(FromJson<SaveData>(Cloud())->gold, 800);
}

TEST_F(HostedFaultsTest, ARefusedConnectionIsAFailedReadToo) {
  auto gone = std::make_unique<LoopbackBackend>();
  OpenHosted(*gone);
  SignIn();
  gone.reset();  // nothing listens there any more
  SaveManager& store = MakeStore();
  StepSeconds(1);
  EXPECT_FALSE(store.IsLoaded());
  EXPECT_TRUE(store.loadFailing());
}

}  // namespace
}  // namespace keg::test
