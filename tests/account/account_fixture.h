// A world with device storage in memory, a save backend whose answers the test controls, and
// the account hooks put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/account_hooks.h"
#include "account/save_manager.h"
#include "engine/core/records.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "support/temp_folder.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"

namespace keg::test {

// Keeps the record's text as a backend would. Loads answer at once with `nextLoad` (or wait for
// AnswerLoad while holdLoads); writes land at once unless holdWrites, and fail while failWrites.
class FakeSaveBackend final : public ISaveBackend {
 public:
  SaveLoad nextLoad = SaveLoad::Absent();
  // Loads answer with what the last write that landed left, as a real backend would.
  bool loadFromStored = false;
  bool holdLoads = false;
  bool holdWrites = false;
  bool failWrites = false;

  int loads = 0;
  std::vector<std::optional<std::string>> writes;  // every text sent, in order
  std::optional<std::string> stored;               // the last text that landed

  Task<SaveLoad> LoadAsync() override {
    ++loads;
    if (loadFromStored)
      nextLoad = !stored || *stored == "null" ? SaveLoad::Absent() : SaveLoad::Found(*stored);
    if (!holdLoads) return CompletedTask(nextLoad);
    _loadWaiting = TaskSource<SaveLoad>();
    return _loadWaiting.task();
  }
  void AnswerLoad(SaveLoad answer) { _loadWaiting.SetResult(std::move(answer)); }

  Task<bool> SaveAsync(std::optional<std::string> json) override {
    writes.push_back(json);
    if (!holdWrites) {
      if (!failWrites) stored = json ? *json : "null";
      return CompletedTask(!failWrites);
    }
    _writesWaiting.push_back({TaskSource<bool>(), json ? *json : "null"});
    return _writesWaiting.back().source.task();
  }
  int waitingWrites() const { return static_cast<int>(_writesWaiting.size()); }
  // Lands (or fails) the oldest write still waiting.
  void LandNext(bool ok = true) {
    ASSERT_FALSE(_writesWaiting.empty());
    Waiting next = std::move(_writesWaiting.front());
    _writesWaiting.erase(_writesWaiting.begin());
    if (ok) stored = next.text;
    next.source.SetResult(ok);
  }

 private:
  struct Waiting {
    TaskSource<bool> source;
    std::string text;
  };
  TaskSource<SaveLoad> _loadWaiting;
  std::vector<Waiting> _writesWaiting;
};

// The record in a stored text, or a failed expectation.
inline SaveData Parse(const std::optional<std::string>& text) {
  EXPECT_TRUE(text);
  ReadResult<SaveData> read = FromJson<SaveData>(text ? *text : "");
  EXPECT_TRUE(read) << read.error;
  return read ? *read : SaveData{};
}

// A confirm popup as the scenes have one: a test reads the question from its texts and answers it.
struct TestPopup {
  ConfirmPopup* popup = nullptr;
  Label* title = nullptr;
  Label* message = nullptr;

  std::string asked() const { return popup->isOpen() ? title->text() + "|" + message->text() : ""; }
  void Confirm() const { popup->Confirm(); }
  void Cancel() const { popup->Cancel(); }
};

class AccountTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  ~AccountTest() override { Hooks() = _savedHooks; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  // Enough frames for an answer to travel up a chain of tasks, one level a frame.
  void Settle() { Step(8); }
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
  }

  // A store given `cloud` as its backend before it wakes.
  SaveManager& MakeStore(const std::function<void(SaveManager&)>& configure = {}) {
    SaveManager* store = nullptr;
    world.BuildDormant([&] {
      store = &SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
      store->backend = cloud;
      if (configure) configure(*store);
    });
    return *store;
  }
  // A store that has loaded the record `record` (stored as text first).
  SaveManager& MakeLoadedStore(const SaveData& record) {
    cloud->nextLoad = SaveLoad::Found(ToJson(record, true));
    SaveManager& store = MakeStore();
    EXPECT_TRUE(store.IsLoaded());
    cloud->writes.clear();
    return store;
  }
  TestPopup MakePopup() {
    TestPopup made;
    world.BuildDormant([&] {
      SceneObject* holder = SceneObject::Create("ConfirmPopup");
      SceneObject* dialog = SceneObject::Create("Dialog", holder);
      made.title = &SceneObject::Create("Title", dialog)->AddComponent<Label>();
      made.message = &SceneObject::Create("Message", dialog)->AddComponent<Label>();
      made.popup = &holder->AddComponent<ConfirmPopup>();
      made.popup->root = dialog;
      made.popup->titleText = made.title;
      made.popup->messageText = made.message;
    });
    return made;
  }
  // A toast whose label holds the last message floated.
  Label& MakeToast() {
    Label* text = nullptr;
    world.BuildDormant([&] {
      SceneObject* holder = SceneObject::Create("FloatingText");
      SceneObject* message = SceneObject::Create("Message", holder);
      auto& toast = holder->AddComponent<FloatingTextUI>();
      toast.textRect = &message->AddComponent<RectTransform>();
      text = &message->AddComponent<Label>();
      toast.textUI = text;
    });
    return *text;
  }
  // A named, set-up record with a full deck, as a returning player has it.
  static SaveData ReturningPlayer() {
    SaveData record;
    record.playerName = "Ragnar";
    record.playerNameSetupCompleted = true;
    record.starterUnitsGranted = true;
    record.ownedUnits = {{"NormalViking", 1, 0}, {"archer", 2, 5}};
    record.battleDeck = {"NormalViking", "archer", "oak", "Thief", "oak", "Shaman", "Spear", "Horn"};
    return record;
  }

  World world;
  MemoryDeviceStorage storage;
  TempFolder dataFolder;
  ScopedPlatformServices services{PlatformServices{&storage, nullptr, nullptr, dataFolder.path()}};
  std::shared_ptr<FakeSaveBackend> cloud = std::make_shared<FakeSaveBackend>();

 private:
  AccountHooks _savedHooks = Hooks();
};

}  // namespace keg::test
