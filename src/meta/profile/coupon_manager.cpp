/*
 * Matches a typed code against the coupon list, posts the coupon's rewards as one mail and records
 * the code as used in device storage. SubmitCoupon and ClearUsedCouponFlagsInScene build their
 * storage keys with the same helper, so the reset deletes exactly the keys that submitting writes.
 */
#include "meta/profile/coupon_manager.h"

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "engine/widgets/input_field.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

constexpr std::string_view kMailIdPrefix = "coupon_mail_";
constexpr const char* kDefaultTitle = "쿠폰 보상";

}  // namespace

std::vector<CouponManager::Coupon> LoadCoupons(std::string_view file) {
  auto read = LoadAssetRecord<CouponFile>(file);
  if (!read) {
    LogError("[Coupon] " + read.error);
    return {};
  }
  return std::move(read->coupons);
}

std::vector<QuestReward> CouponManager::BuildCouponRewards(const Coupon* coupon) {
  std::vector<QuestReward> rewards;
  if (!coupon) return rewards;
  // Shards default to 10, so the unit id decides: a coupon with gold 500 and no unit id gives one
  // Gold reward and no shards.
  if (!IsBlank(coupon->unitId) && coupon->shards > 0)
    rewards.push_back({QuestRewardType::UnitShard, coupon->shards, coupon->unitId});
  if (coupon->gold > 0) rewards.push_back({QuestRewardType::Gold, coupon->gold, {}});
  if (coupon->gem > 0) rewards.push_back({QuestRewardType::Gem, coupon->gem, {}});
  return rewards;
}

void CouponManager::ClearUsedCouponFlagsInScene() {
  World* world = World::CurrentOrNull();
  DeviceStorage* storage = Platform().storage;
  if (!world || !storage) return;
  // Flags are found through the screens' coupon lists, so a used code that is in none of them
  // keeps its flag.
  for (CouponManager* screen : world->FindObjectsOfType<CouponManager>(true))
    for (const Coupon& coupon : screen->coupons)
      if (!IsBlank(coupon.code)) storage->Delete(GetUsedCouponKey(coupon.code));
}

void CouponManager::Toast(const std::string& message) const {
  if (floatingTextUI && floatingTextUI->isActiveAndEnabled()) floatingTextUI->Show(message);
}

void CouponManager::SubmitCoupon() {
  InputField* input = inputField.get();
  if (!input) return;
  const std::string code(Trim(input->text()));
  // When two coupons share a code, the first in the list wins.
  auto found = std::ranges::find(coupons, code, &Coupon::code);
  if (found == coupons.end()) {
    Toast("유효하지 않은 쿠폰입니다.");
    return;
  }
  DeviceStorage* storage = Platform().storage;
  const std::string usedKey = GetUsedCouponKey(found->code);
  if (storage && storage->GetInt(usedKey) == 1) {
    Toast("이미 사용한 쿠폰입니다.");
    return;
  }
  std::vector<QuestReward> rewards = BuildCouponRewards(&*found);
  // Checked before anything is posted or stored, so a coupon with nothing to give is not used up.
  if (rewards.empty()) {
    Toast("쿠폰 보상이 설정되지 않았습니다.");
    return;
  }
  RewardMailData mail;
  mail.mailId = std::string(kMailIdPrefix) + found->code;
  mail.title = IsBlank(found->title) ? kDefaultTitle : found->title;
  mail.enabledMail = true;
  mail.expiresInDays = found->expiresInDays;
  mail.rewards = std::move(rewards);
  MailboxPanelUI::AddPersistentMail(mail);
  // The flag follows the mail, so a code is not marked used before its rewards are handed over.
  if (storage) {
    storage->SetInt(usedKey, 1);
    storage->Save();
  }
  Toast(sentToMailboxMessage);
  // Cleared only on success; a refused code stays in the field to be corrected.
  input->SetText("");
}

}  // namespace keg
