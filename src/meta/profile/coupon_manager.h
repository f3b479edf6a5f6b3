// CouponManager: the coupon screen. A typed code (trimmed, compared exactly, case and all) that
// matches an authored coupon sends the coupon's rewards to the mailbox, once per device. The
// coupons are data (data/coupons.json).
//
//   submitButton.onClick.AddAuthored(coupons, &CouponManager::SubmitCoupon);
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"
#include "engine/scene/component.h"
#include "meta/rewards/quest_reward.h"

namespace keg {

class FloatingTextUI;
class InputField;

class CouponManager : public Component {
 public:
  struct Coupon {
    std::string code;
    std::string title = "쿠폰 보상";
    std::string unitId;
    int shards = 10;  // given only with a unit id
    int gold = 0;
    int gem = 0;
    int expiresInDays = 10;
  };

  static constexpr std::string_view UsedCouponKeyPrefix = "coupon_";

  std::vector<Coupon> coupons;
  Ref<InputField> inputField;
  Ref<FloatingTextUI> floatingTextUI;
  std::string sentToMailboxMessage = "쿠폰 보상이 우편함으로 발송되었습니다.";

  static std::string GetUsedCouponKey(std::string_view code) {
    return std::string(UsedCouponKeyPrefix) + std::string(code);
  }
  // Shards (with a unit id), then gold, then gems, each only when above 0.
  static std::vector<QuestReward> BuildCouponRewards(const Coupon* coupon);
  // The account reset's part: the coupons of every loaded coupon screen can be used again.
  static void ClearUsedCouponFlagsInScene();

  void SubmitCoupon();

 private:
  void Toast(const std::string& message) const;
};

BOOST_DESCRIBE_STRUCT(CouponManager::Coupon, (), (code, title, unitId, shards, gold, gem, expiresInDays))
KEG_JSON_REQUIRED(CouponManager::Coupon, code)

struct CouponFile {
  std::vector<CouponManager::Coupon> coupons;
};
BOOST_DESCRIBE_STRUCT(CouponFile, (), (coupons))

// The coupons of data/coupons.json; empty and logged when the file cannot be read.
std::vector<CouponManager::Coupon> LoadCoupons(std::string_view file = "data/coupons.json");

}  // namespace keg
