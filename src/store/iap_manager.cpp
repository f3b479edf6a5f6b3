/*
 * Turns a catalogue row into goods and keeps the shop's cards and limited offer in step with
 * purchases. ApplyReward picks the grant by reward type: goods leave as mailbox mails through
 * Post, while Remove Ads and the daily pass are recorded in the save. Its bool tells the caller
 * whether the goods were granted; HandleLimitedPackageOfferAfterPurchase is a separate call that
 * looks the row up again by product id. The Rules given at construction decide mail ids,
 * entitlement keys, which duplicate row wins and what counts as a refusal, so a change here
 * reaches every manager built on this class.
 */
#include "store/iap_manager.h"

#include <map>

#include "account/save_manager.h"
#include "battle/run_controllers.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/pass/daily_reward_pass_status_ui.h"
#include "meta/shop/daily_shop.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "store/iap_product_card_ui.h"
#include "store/limited_package_offer.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

using Type = IapRewardType;

constexpr const char* kBuyTitle = "구매";
constexpr const char* kBuyMessage = "이 상품을 구매할까요?";
constexpr const char* kBoughtTitle = "구매 완료";
constexpr const char* kPackageFallbackTitle = "패키지 보상";
constexpr const char* kSingleMailTitle = "구매 상품 보상";
// Compared with a row's pass id ignoring case; here it decides only the mail title.
constexpr const char* kVipPassId = "VIP_Pass";

// A box always holds these two sums; the row's amount is not read for it.
constexpr int kBoxGold = 20000;
constexpr int kBoxGem = 1000;
constexpr int kUnitPackGold = 3000;
constexpr int kUnitPackGem = 300;

// The three unit packs: their first unit takes the row's amount, the other two fixed counts.
struct UnitPack {
  const char* lead;
  const char* second;
  const char* third;
};
constexpr UnitPack kBeerPack{"DarkBeerKnight", "BeerKnight", "Shield"};
constexpr UnitPack kChefPack{"MasterChef", "chef", "Archer"};
constexpr UnitPack kPrisonPack{"Prisoner", "Berserker", "Thief"};

QuestReward Gold(int amount) {
  return {QuestRewardType::Gold, amount, ""};
}
QuestReward Gem(int amount) {
  return {QuestRewardType::Gem, amount, ""};
}
QuestReward Shards(std::string unitId, int amount) {
  return {QuestRewardType::UnitShard, amount, std::move(unitId)};
}

// A beer row with amount 10 gives 10 DarkBeerKnight, 5 BeerKnight and 50 Shield shards, 3000 gold
// and 300 gems, all in one list and so in one mail.
QuestRewards UnitPackRewards(const UnitPack& pack, int amount) {
  return {Shards(pack.lead, amount), Shards(pack.second, 5), Shards(pack.third, 50), Gold(kUnitPackGold),
          Gem(kUnitPackGem)};
}

// The product id part of a mail id.
std::string MailIdPart(std::string_view sku) {
  std::string_view trimmed = Trim(sku);
  return trimmed.empty() ? "unknown" : std::string(trimmed);
}

// All mails of this class pass through here and so share one lifetime of 10 days. The caller must
// bring an id that differs from those of its other mails.
void Post(std::string mailId, std::string title, QuestRewards rewards) {
  MailboxPanelUI::AddPersistentMail(
      {std::move(mailId), std::move(title), true, IapManager::IapMailExpiresInDays, std::move(rewards)});
}

}  // namespace

void IapManager::Log(std::string_view line) const {
  if (LogsInfo()) LogInfo(std::string(_rules.tag) + " " + std::string(line));
}
// The global function needs its full qualification here and in LogError: the bare name would find
// this member again and recurse without end.
void IapManager::LogWarning(std::string_view line) const {
  ::keg::LogWarning(std::string(_rules.tag) + " " + std::string(line));
}
void IapManager::LogError(std::string_view line) const {
  ::keg::LogError(std::string(_rules.tag) + " " + std::string(line));
}

// Both sides are trimmed but case counts, so " gem_500 " finds "gem_500" and "Gem_500" does not.
// The result points into skuRewards and is valid only until that vector is changed.
const SkuReward* IapManager::FindReward(std::string_view sku) const {
  std::string_view wanted = Trim(sku);
  auto matches = [wanted](const SkuReward& row) { return Trim(row.sku) == wanted; };
  if (_rules.firstRowWins) {
    for (const SkuReward& row : skuRewards)
      if (matches(row)) return &row;
    return nullptr;
  }
  // Walking backwards lets the last of several rows with the same id win: with amounts 500 and
  // then 600, this branch returns 600 where the one above returns 500.
  for (auto row = skuRewards.rbegin(); row != skuRewards.rend(); ++row)
    if (matches(*row)) return &*row;
  return nullptr;
}

// An override replaces the whole key, prefix included. Otherwise the sku is appended as written,
// without trimming. The product card looks ownership up in device storage under this key, so
// changing a row's sku, its override or the prefix makes it look under a different name.
std::string IapManager::GetEntitlementKey(const SkuReward* row) const {
  if (row && !row->entitlementKeyOverride.empty()) return row->entitlementKeyOverride;
  return std::string(_rules.entitlementPrefix) + (row && !row->sku.empty() ? row->sku : "unknown");
}

// Gems and gold need a positive amount, since the amount is all the mail would hold. The box and
// the three packages have contents of their own and ignore it.
bool IapManager::ApplyReward(const SkuReward& row) {
  switch (row.rewardType) {
    case Type::gem:
      if (row.amount <= 0) return false;
      return SendRewardMail(&row, {Gem(row.amount)});
    case Type::gold:
      if (row.amount <= 0) return false;
      return SendRewardMail(&row, {Gold(row.amount)});
    case Type::box:
      return SendRewardMail(&row, {Gold(kBoxGold), Gem(kBoxGem)});
    case Type::beer:
    case Type::chef:
    case Type::prison: {
      // The amount counts only the lead unit's shards, yet under this rule a row with 0 or less is
      // refused as a whole, fixed goods included.
      if (_rules.refusesEmptyUnitPacks && row.amount <= 0) return false;
      const UnitPack& pack = row.rewardType == Type::beer   ? kBeerPack
                             : row.rewardType == Type::chef ? kChefPack
                                                            : kPrisonPack;
      return SendRewardMail(&row, UnitPackRewards(pack, row.amount));
    }
    case Type::removeAds:
      return ApplyRemoveAds();
    case Type::dailyRewardPass:
      return ApplyDailyRewardPass(row);
    // Package contents are built afresh on each grant, so the random units can differ between two
    // purchases of the same row.
    case Type::beginnerPackage:
      return SendPackageRewardMails(&row, BeginnerPackageMailTitle, BuildBeginnerPackageRewards());
    case Type::growthPackage:
      return SendPackageRewardMails(&row, GrowthPackageMailTitle, BuildGrowthPackageRewards());
    case Type::legendPackage:
      return SendPackageRewardMails(&row, LegendPackageMailTitle, BuildLegendPackageRewards());
  }
  // Reached by a number outside the enum, which matches no case; the row is refused.
  return false;
}

bool IapManager::ApplyRemoveAds() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("RemoveAds grant failed: SaveManager.I is null");
    return false;
  }
  // Before the record is loaded the flag would not be kept, yet the paid order would be
  // confirmed: refuse, so that the order is delivered again.
  if (!save->IsLoaded()) {
    LogWarning("RemoveAds grant failed: the save is not loaded yet");
    return false;
  }
  save->SetRemoveAdsPurchased(true);
  save->Save();
  save->RequestBroadcastAll();
  Log("Remove Ads granted.");
  return true;
}

// The pass is registered first, and a refusal there returns before anything is mailed. After that
// the grant succeeds even when no mail goes out, as for a pass with neither daily gold nor daily
// gems.
bool IapManager::ApplyDailyRewardPass(const SkuReward& row) {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("DailyRewardPass grant failed: SaveManager.I is null");
    return false;
  }
  // A pass id of blanks falls back to the row's sku; " daily_pass_30 " becomes "daily_pass_30".
  std::string passId = IsBlank(row.dailyPassId) ? row.sku : std::string(Trim(row.dailyPassId));
  if (!save->PurchaseDailyRewardPass(passId, row.dailyPassDurationDays, row.dailyPassGold, row.dailyPassGem,
                                     row.dailyPassExtendIfActive))
    return false;
  bool todayMailSent = SendDailyRewardPassPurchaseMail(&row, passId, row.dailyPassGold, row.dailyPassGem);
  // The purchase mail already carries today's share, so the day is marked as claimed to keep it
  // from being given twice. With no mail sent, the day stays open.
  if (todayMailSent) save->MarkDailyRewardPassClaimedToday(passId);
  if (row.dailyPassAlsoRemoveAds) {
    save->SetRemoveAdsPurchased(true);
    Log("DailyRewardPass also granted Remove Ads.");
  }
  save->Save();
  save->RequestBroadcastAll();
  DailyRewardPassStatusUI::RefreshAll();
  Log(
      Format("DailyRewardPass granted. passId={0}, duration={1}, dailyGold={2}, dailyGem={3}, "
             "alsoRemoveAds={4}, todayMailSent={5}",
             passId, row.dailyPassDurationDays, row.dailyPassGold, row.dailyPassGem,
             row.dailyPassAlsoRemoveAds, todayMailSent));
  return true;
}

// Puts the whole list into a single mail, unlike a package, which gets one mail for each reward.
bool IapManager::SendRewardMail(const SkuReward* row, const QuestRewards& rewards) {
  if (!row || rewards.empty()) return false;
  Post(BuildIapMailId(*row), BuildIapMailTitle(*row), rewards);
  ShowIapMailSentMessage();
  return true;
}

bool IapManager::SendPackageRewardMails(const SkuReward* row, std::string_view title,
                                        const QuestRewards& rewards) {
  if (!row || rewards.empty()) return false;
  std::string part = MailIdPart(row->sku);
  // Read once, so all mails of one package share the same ticks and are told apart by their index.
  int64_t ticks = GameWallClock().UtcNowTicks();
  std::string mailTitle = IsBlank(title) ? kPackageFallbackTitle : std::string(title);
  int posted = 0;
  for (size_t i = 0; i < rewards.size(); ++i) {
    // The index is the place in the list, not a running count: amounts 40, 0 and 20 post mails
    // with indexes 0 and 2.
    if (rewards[i].amount <= 0) continue;
    Post(Format(_rules.packageMailId, part, ticks, i), mailTitle, {rewards[i]});
    ++posted;
  }
  // Decides the case where every amount was zero or less: a refusal under this rule, a delivered
  // package without it.
  if (_rules.packageNeedsAMail && posted == 0) return false;
  ShowIapMailSentMessage();
  return true;
}

// Sends up to two mails, gold before gems; gold 0 and gem 100 give one mail with index 0. False
// means there was nothing to send, which ApplyDailyRewardPass uses to leave today unclaimed. The
// row may be null, as only the title depends on it.
bool IapManager::SendDailyRewardPassPurchaseMail(const SkuReward* row, std::string_view passId, int gold,
                                                 int gem) {
  QuestRewards rewards;
  if (gold > 0) rewards.push_back(Gold(gold));
  if (gem > 0) rewards.push_back(Gem(gem));
  if (rewards.empty()) return false;
  std::string_view trimmed = Trim(passId);
  std::string part = trimmed.empty() ? "daily_pass" : std::string(trimmed);
  int64_t ticks = GameWallClock().UtcNowTicks();
  std::string title = row ? BuildDailyRewardPassMailTitle(*row) : DailyPassMailTitle;
  for (size_t i = 0; i < rewards.size(); ++i)
    Post(Format(_rules.passMailId, part, ticks, i), title, {rewards[i]});
  ShowIapMailSentMessage();
  return true;
}

// Each draw may add nothing, so the list holds two to five entries; the dragon shard and the 100
// gems are always among them.
QuestRewards IapManager::BuildBeginnerPackageRewards() {
  QuestRewards list;
  AddRandomUnitShardReward(&list, UnitRare::normal, 40);
  AddRandomUnitShardReward(&list, UnitRare::rare, 30);
  AddRandomUnitShardReward(&list, UnitRare::hero, 20);
  list.push_back(Shards("dragon", 1));
  list.push_back(Gem(100));
  return list;
}

// The fixed gold and gems come first and keep indexes 0 and 1 in the mail ids, whatever the draws
// bring.
QuestRewards IapManager::BuildGrowthPackageRewards() {
  QuestRewards list{Gold(60000), Gem(400)};
  AddRandomUnitShardReward(&list, UnitRare::hero, 20);
  AddRandomUnitShardReward(&list, UnitRare::rare, 30);
  return list;
}

QuestRewards IapManager::BuildLegendPackageRewards() {
  QuestRewards list{Gold(90000), Gem(1800)};
  // The three draws are independent, so one legend unit may come up more than once; each hit stays
  // a separate entry and gets its own mail.
  for (int i = 0; i < 3; ++i) AddRandomUnitShardReward(&list, UnitRare::legend, 1);
  return list;
}

// A failed draw is logged and leaves the list shorter instead of failing the package, so the other
// goods still go out.
void IapManager::AddRandomUnitShardReward(QuestRewards* list, UnitRare rarity, int amount) {
  if (!list || amount <= 0) return;
  const UnitDef* unit = PickRandomUnitByRarity(rarity);
  if (!unit || unit->id.empty()) {
    LogWarning(std::string(_rules.randomUnitMissing) + std::string(UnitRareName(rarity)));
    return;
  }
  list->push_back(Shards(unit->id, amount));
}

// Each unit of the rarity that has an id is a candidate. The result points into the catalogue, and
// this function's own share of it ends on return, so use the pointer at once and do not store it.
const UnitDef* IapManager::PickRandomUnitByRarity(UnitRare rarity) {
  std::shared_ptr<const UnitDatabase> database = ResolveUnitDatabase();
  if (!database) return nullptr;
  std::vector<const UnitDef*> candidates;
  for (const UnitDef& unit : database->units)
    if (unit.su == rarity && !unit.id.empty()) candidates.push_back(&unit);
  // Must come before the draw, which needs at least one candidate to index.
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(GameRandom().Below(static_cast<int>(candidates.size())))];
}

std::shared_ptr<const UnitDatabase> IapManager::ResolveUnitDatabase() const {
  // A holder counts only if it has a catalogue, so one that is present but not yet filled passes
  // the search on to the next.
  if (gachaManager && gachaManager->unitDatabase) return gachaManager->unitDatabase;
  if (DailyShop* shop = World::Current().FindObjectOfType<DailyShop>(); shop && shop->unitDatabase)
    return shop->unitDatabase;
  for (RunController* controller : {RunControllers::SlotMachine(), RunControllers::CardShop()})
    if (controller && controller->unitDatabase) return controller->unitDatabase;
  // The managers outlive the lobby and the run: an order delivered elsewhere (the login scene)
  // still has the catalogue the app shipped with.
  return UnitDatabase::Loaded();
}

// The ticks give a later purchase of the same product a different mail id.
std::string IapManager::BuildIapMailId(const SkuReward& row) const {
  return Format(_rules.singleMailId, MailIdPart(row.sku), GameWallClock().UtcNowTicks());
}

// Only gems and gold name their amount: a gem row of 500 reads "젬 500개 구매 보상". Other rows sent as
// a single mail share one title.
std::string IapManager::BuildIapMailTitle(const SkuReward& row) const {
  if (row.rewardType == Type::gem) return Format("젬 {0}개 구매 보상", row.amount);
  if (row.rewardType == Type::gold) return Format("골드 {0} 구매 보상", row.amount);
  return kSingleMailTitle;
}

// " vip_pass " still gets the VIP title, because the id is trimmed and case is ignored.
std::string IapManager::BuildDailyRewardPassMailTitle(const SkuReward& row) const {
  return EqualsIgnoreCase(Trim(row.dailyPassId), kVipPassId) ? VipPassMailTitle : DailyPassMailTitle;
}

// The toast is used only while it is really active in the scene; otherwise a popup carries the
// message, this manager's own before the shared one. With neither, nothing is shown, but the mails
// are already posted by then.
void IapManager::ShowIapMailSentMessage() {
  FloatingTextUI* toast = FloatingTextUI::I.get();
  if (toast && toast->isActiveAndEnabled() && toast->object().activeInHierarchy()) {
    toast->Show(IapMailSentMessage);
    return;
  }
  ConfirmPopup* popup = confirmPopup ? confirmPopup.get() : ConfirmPopup::I.get();
  if (popup) popup->Open(kBoughtTitle, IapMailSentMessage, nullptr);
}

void IapManager::HandleLimitedPackageOfferAfterPurchase(std::string_view sku) {
  const SkuReward* row = FindReward(sku);
  if (row && (row->rewardType == Type::growthPackage || row->rewardType == Type::legendPackage)) {
    CloseLimitedPackageOfferIfOpen();
    return;
  }
  // An id without a catalogue row ends up here too, not only the other products.
  LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit();
}

void IapManager::CloseLimitedPackageOfferIfOpen() {
  // The queued opening is dropped as well as the open canvas, or the offer would come back on the
  // next home visit.
  LimitedPackageOfferCanvas::ClearQueuedOpen();
  LimitedPackageOfferCanvas* canvas = LimitedPackageOfferCanvas::I.get();
  if (!canvas) canvas = World::Current().FindObjectOfType<LimitedPackageOfferCanvas>(true);
  if (canvas) canvas->CloseImmediate();
}

// Works in two passes: index the list by lowercased id, then write each bound card. The index
// holds pointers into the list, so it must not outlive this call.
void IapManager::ApplyManualBindings(const std::vector<IapProductItem>& list) {
  if (manualCardBindings.empty()) return;
  // Product ids from the store are matched ignoring case; a later entry replaces an earlier one.
  std::map<std::string, const IapProductItem*> byId;
  for (const IapProductItem& item : list) {
    if (_rules.indexesBlankIds ? item.sku.empty() : IsBlank(item.sku)) continue;
    byId[ToLower(item.sku)] = &item;
  }
  for (const ManualCardBinding& binding : manualCardBindings) {
    IapProductCardUI* card = binding.card.get();
    if (!card) continue;
    std::string id(Trim(binding.sku));
    // The id is written whether or not the store listed the product, so a blank binding also
    // blanks the card's id for that store.
    if (_rules.bindsGooglePlaySku) {
      card->googlePlaySku = id;
    } else {
      card->zuvoSku = id;
    }
    // Has to follow the id above, because the button's state is worked out from it.
    card->RefreshInteractable();
    auto found = id.empty() ? byId.end() : byId.find(ToLower(id));
    if (found != byId.end()) {
      card->object().SetActive(true);
      card->SetPriceText(found->second->displayAmount);
      continue;
    }
    // The two flags act separately: a missing product can lose its price and stay visible, or be
    // hidden with its old price kept. With a blank id and no disabling, the card's active state is
    // left as it was.
    if (binding.clearPriceIfMissing) card->SetPriceText("");
    if (binding.disableCardIfMissing) {
      card->object().SetActive(false);
    } else if (!id.empty()) {
      card->object().SetActive(true);
    }
  }
}

void IapManager::RefreshBoundCards() {
  for (const ManualCardBinding& binding : manualCardBindings)
    if (IapProductCardUI* card = binding.card.get()) card->RefreshInteractable();
}

void IapManager::AskThenBuy(ConfirmPopup* popupOverride, std::function<void()> buy) {
  ConfirmPopup* popup = popupOverride  ? popupOverride
                        : confirmPopup ? confirmPopup.get()
                                       : ConfirmPopup::I.get();
  if (!popup) return buy();
  // The answer may come after this manager is gone, so the callback holds a Ref and checks it
  // before running the purchase.
  popup->Open(kBuyTitle, kBuyMessage, [self = Ref<IapManager>(this), buy = std::move(buy)] {
    if (self) buy();
  });
}

// The field is overwritten even when the scene has no popup; AskThenBuy then falls back to the
// shared one.
void IapManager::AttachConfirmPopup(const Scene& scene) {
  confirmPopup = World::Current().FindObjectOfType<ConfirmPopup>(true);
  Log(std::string(confirmPopup ? _rules.popupAttached : _rules.popupMissing) + scene.name());
}

}  // namespace keg
