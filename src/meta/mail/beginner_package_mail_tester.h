// BeginnerPackageMailTester: a shipped test control that posts a beginner package to the mailbox:
// shards of one random normal, rare and hero unit, the legend unit's shards and gems, as one mail
// per reward or as one mail with all of them.
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class BeginnerPackageMailTester : public Component {
 public:
  int normalShardAmount = 40;
  int rareShardAmount = 30;
  int heroShardAmount = 20;
  std::string legendUnitId = "dragon";
  int legendShardAmount = 1;
  int gemAmount = 100;
  std::string mailTitle = "초보자 패키지 보상";
  int expiresInDays = 10;
  bool sendRewardsAsSeparateMails = true;
  bool showFloatingMessage = true;
  std::string sentMessage = "테스트 보상이 우편함으로 발송되었습니다.";
  std::shared_ptr<const UnitDatabase> unitDatabase;

  void SendBeginnerPackageMail();
};

}  // namespace keg
