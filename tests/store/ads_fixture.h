// The rewarded-ad tests: the lobby's world with test ads whose shows the test scripts, the two
// ad managers, a quest for watched ads and a request that records what it heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../meta/meta_fixture.h"
#include "audio/audio_flow.h"
#include "engine/sound/audio_mixer.h"
#include "meta/quests/daily_quest_manager.h"
#include "platform/rewarded_ads.h"
#include "store/google_ad_manager.h"
#include "store/zuvo_rewarded_ad_manager.h"

namespace keg::test {

// What a request's callbacks were told, in order: "granted", "closed", or "failed:<reason>".
struct Heard {
  std::vector<std::string> events;
  bool skipSeenOnGrant = false;
};

class AdsTest : public MetaTest {
 protected:
  static constexpr const char* kKey = "reward_gold_1500";

  AdsTest() {
    AudioDevice::SetSilent(true);
    ads.AttachTo(world);
  }
  ~AdsTest() override { AudioDevice::SetSilent(false); }

  GoogleAdManager& MakeGoogle() {
    GoogleAdManager* made = nullptr;
    world.BuildDormant([&] {
      made = &SceneObject::Create("GoogleAdManager")->AddComponent<GoogleAdManager>();
      made->ads = &ads;
    });
    Step(3);  // starts, initialises, loads
    return *made;
  }
  ZuvoRewardedAdManager& MakeZuvo() {
    ZuvoRewardedAdManager* made = nullptr;
    world.BuildDormant(
        [&] { made = &SceneObject::Create("ZuvoRewardedAdManager")->AddComponent<ZuvoRewardedAdManager>(); });
    return *made;
  }
  DailyQuestManager& MakeQuests() {
    DailyQuestManager* made = nullptr;
    world.BuildDormant([&] {
      made = &SceneObject::Create("Quests")->AddComponent<DailyQuestManager>();
      made->autoLoadQuestDefinitions = false;
      DailyQuestDefinitionSO watch;
      watch.questId = "watch";
      watch.questType = DailyQuestType::WatchAdCount;
      watch.targetValue = 5;
      made->allQuestDefinitions = {std::make_shared<const DailyQuestDefinitionSO>(watch)};
    });
    Step();
    return *made;
  }
  AudioFlow& MakeAudio() {
    AudioFlow* made = nullptr;
    world.BuildDormant([&] { made = &SceneObject::Create("Audio")->AddComponent<AudioFlow>(); });
    return *made;
  }
  int Watched(const DailyQuestManager& quests) { return quests.GetActiveQuestData("watch")->progress; }

  // A request that writes what it hears into `heard`.
  PendingRequestPtr Request(Heard& heard, int gold = 0, bool withOnGranted = true,
                            bool allowNoCurrency = true) {
    auto request = std::make_shared<PendingRequest>();
    request->requestKey = kKey;
    request->debugLabel = "골드 1500";
    request->fallbackGold = gold;
    request->allowNoCurrencyReward = allowNoCurrency;
    Heard* into = &heard;
    if (withOnGranted)
      request->onGranted = [into, weak = std::weak_ptr<PendingRequest>(request)] {
        into->events.push_back("granted");
        into->skipSeenOnGrant = weak.lock()->grantedByRemoveAdsSkip;
      };
    request->onClosedNoReward = [into] { into->events.push_back("closed"); };
    request->onFailed = [into](const std::string& reason) { into->events.push_back("failed:" + reason); };
    return request;
  }
  using Events = std::vector<std::string>;

  RewardedAds ads;
};

}  // namespace keg::test
