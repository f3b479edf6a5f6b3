// IapManager: what both purchase managers share, written once: the product catalogue and the
// grant of a row's goods (mails, the Remove Ads flag, a daily reward pass), the purchase question,
// the limited offer after a purchase and the writing of ids and prices into bound product cards.
// Each manager states its differences in Rules: mail ids, entitlement keys, log tag, and the few
// places where the two stores' rules part.
//
//   const SkuReward* row = manager.FindReward("gem_500");
//   if (row && manager.ApplyReward(*row)) manager.HandleLimitedPackageOfferAfterPurchase(row->sku);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "meta/rewards/quest_reward.h"
#include "store/iap_catalog.h"

namespace keg {

class ConfirmPopup;
class GachaManager;
class Scene;

class IapManager : public Component {
 public:
  using SkuReward = keg::SkuReward;
  using RewardType = IapRewardType;
  using IapProductItem = keg::IapProductItem;
  using ManualCardBinding = keg::ManualCardBinding;
  // What a purchase's callbacks hear; either may be empty.
  using Callback = std::function<void(const std::string&)>;

  static constexpr int IapMailExpiresInDays = 10;
  static constexpr const char* IapMailSentMessage =
      "구매가 완료되었습니다. 상품이 우편함으로 발송되었습니다.";
  static constexpr const char* BeginnerPackageMailTitle = "초보자 패키지 보상";
  static constexpr const char* GrowthPackageMailTitle = "성장 패키지 보상";
  static constexpr const char* LegendPackageMailTitle = "전설 출정 패키지 보상";
  static constexpr const char* VipPassMailTitle = "VIP 보상";
  static constexpr const char* DailyPassMailTitle = "패스 보상";

  Ref<ConfirmPopup> confirmPopup;  // replaced on every scene load
  Ref<GachaManager> gachaManager;  // the first place package units are drawn from
  std::vector<SkuReward> skuRewards;
  std::vector<ManualCardBinding> manualCardBindings;

  const SkuReward* FindReward(std::string_view sku) const;
  const SkuReward* FindRewardPublic(std::string_view sku) const { return FindReward(sku); }
  std::string GetEntitlementKey(const SkuReward* row) const;
  std::string GetEntitlementKeyPublic(const SkuReward* row) const { return GetEntitlementKey(row); }

  // Grants one row's goods; false when they were refused, and then nothing was posted or set.
  bool ApplyReward(const SkuReward& row);
  bool SendRewardMail(const SkuReward* row, const QuestRewards& rewards);
  bool SendPackageRewardMails(const SkuReward* row, std::string_view title, const QuestRewards& rewards);
  bool SendDailyRewardPassPurchaseMail(const SkuReward* row, std::string_view passId, int gold, int gem);

  QuestRewards BuildBeginnerPackageRewards();
  QuestRewards BuildGrowthPackageRewards();
  QuestRewards BuildLegendPackageRewards();
  void AddRandomUnitShardReward(QuestRewards* list, UnitRare rarity, int amount);
  const UnitDef* PickRandomUnitByRarity(UnitRare rarity);
  // The summons' catalogue, else the scene's daily shop's, else the live run's, else the one the
  // app shipped with.
  std::shared_ptr<const UnitDatabase> ResolveUnitDatabase() const;

  std::string BuildIapMailId(const SkuReward& row) const;
  std::string BuildIapMailTitle(const SkuReward& row) const;
  std::string BuildDailyRewardPassMailTitle(const SkuReward& row) const;
  void ShowIapMailSentMessage();

  // The growth and legend packages close the offer; every other product queues it.
  void HandleLimitedPackageOfferAfterPurchase(std::string_view sku);
  static void CloseLimitedPackageOfferIfOpen();

  // Writes this list's ids and prices into the bound cards.
  void ApplyManualBindings(const std::vector<IapProductItem>& list);
  // After a grant: a bound card whose once-only product is now owned stops selling it.
  void RefreshBoundCards();

 protected:
  struct Rules {
    std::string_view tag;  // "[GoogleIAP]"
    bool firstRowWins = true;
    bool refusesEmptyUnitPacks = true;  // beer, chef and prison with no shards of their own
    std::string_view singleMailId;      // {0} product id, {1} ticks
    std::string_view packageMailId;     // {2} the row's index
    std::string_view passMailId;
    std::string_view entitlementPrefix;
    bool packageNeedsAMail = true;  // a package that posted nothing fails
    std::string_view randomUnitMissing;
    bool bindsGooglePlaySku = true;  // which id of the card a binding writes
    bool indexesBlankIds = false;    // a listed id of blanks is bound too
    std::string_view popupAttached;
    std::string_view popupMissing;
  };
  explicit IapManager(Rules rules) : _rules(rules) {}

  // Lines start with the manager's tag; informational ones only while LogsInfo.
  void Log(std::string_view line) const;
  void LogWarning(std::string_view line) const;
  void LogError(std::string_view line) const;
  virtual bool LogsInfo() const { return true; }

  // Asks "이 상품을 구매할까요?" in popupOverride, confirmPopup or the shared popup, then buys;
  // with none of them, buys at once. A cancel buys nothing and answers nothing.
  void AskThenBuy(ConfirmPopup* popupOverride, std::function<void()> buy);
  // Takes the scene's confirm popup as this manager's.
  void AttachConfirmPopup(const Scene& scene);

 private:
  bool ApplyRemoveAds();
  bool ApplyDailyRewardPass(const SkuReward& row);

  Rules _rules;
};

}  // namespace keg
