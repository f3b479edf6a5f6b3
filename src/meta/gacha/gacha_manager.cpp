/*
 * Rolls, pays for and grants unit summons, then shows the cards on the result panel. A draw
 * button's call checks save, candidates and balance, asks through a popup when one is set, and
 * hands over to an Execute method that checks again, spends, picks and grants. The pick moves a
 * pity count kept in device storage, one for normal and one for premium draws, while the days of
 * the free and ad draws go into the save once it is loaded. Closing the panel comes back as a
 * signal that may advance the tutorial. Awake has to run before the first draw, since it loads the
 * counts the picks build on.
 */
#include "meta/gacha/gacha_manager.h"

#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/gacha/premium_gacha_choice_popup.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "meta/shop/daily_shop.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/slot_machine_flow.h"
#include "store/google_ad_manager.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// The header's CanDrawTen and CanDrawPremiumTen pass a literal 10, and the question in DrawTen
// spells the number out, so a change here has to be made there too.
constexpr int kTenDraws = 10;
constexpr std::string_view kNoSave = "SaveManager 없음";
constexpr std::string_view kNoCandidates = "후보 없음";
// Doubles as a code: BlockDraw compares the reason with this text to tell a shortage from the
// other refusals.
constexpr std::string_view kNotEnoughCurrency = "재화 부족";
constexpr std::string_view kAdRequestKey = "daily_ad_premium_gacha_once";
constexpr std::string_view kAdDebugLabel = "고급 뽑기 1회";

// A save that is still loading holds no units: a draw then would grant nothing and show a card
// for it, so it counts as no save at all.
bool SaveReady() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

DeviceStorage& Store() {
  return Platform().Storage();
}

void SetText(const Ref<Label>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A daily draw's last day: in the save while it is held, else on the device under its key.
std::string ReadDrawDay(std::string (SaveManager::*read)(std::string_view), const std::string& prefsKey) {
  return SaveReady() ? (SaveManager::I.get()->*read)(prefsKey) : Store().GetString(prefsKey);
}

// Writes to one place only: with a loaded save the device key stays untouched. The day is taken
// when the draw is marked, not when it was asked for.
void WriteDrawDay(void (SaveManager::*write)(std::string_view), const std::string& prefsKey) {
  const std::string today = GachaManager::GetTodayKey();
  if (SaveReady()) return (SaveManager::I.get()->*write)(today);
  Store().SetString(prefsKey, today);
  Store().Save();
}

}  // namespace

void GachaManager::Awake() {
  // Comes before the texts, because the rate labels may need a catalogue and EnsureUnitDatabase
  // can borrow the canvas's.
  EnsureRewardResultCanvas();
  // Hides a panel the scene left active, but leaves alone one that is already open and showing
  // results.
  if (RewardResultCanvasUI* canvas = rewardResultCanvas.get();
      canvas && !canvas->isOpen() && canvas->resultPanelRoot)
    canvas->resultPanelRoot->SetActive(false);
  // Has to precede RefreshTexts: the pity labels print the counts loaded here.
  LoadPity();
  RefreshTexts();
  _refreshedAfterLoad = SaveReady();
}

void GachaManager::OnEnable() {
  // The flag is already true when the save was ready in Awake. Otherwise an enabling before the
  // load starts the wait.
  if (!_refreshedAfterLoad) StartRoutine(CoRefreshWhenSaveLoads());
}

void GachaManager::OnDestroy() {
  // The canvas may sit on another object and live on, so the handler is taken off it here.
  UnbindRewardResultCanvasEvents();
}

// The daily labels read the used dates from the save, which a launch into the lobby loads only
// after this screen is made.
Routine GachaManager::CoRefreshWhenSaveLoads() {
  co_await Until(SaveReady);
  // Pity and rate labels need no second pass: they are built from device storage and the
  // catalogue, not from the save.
  _refreshedAfterLoad = true;
  UpdateDailyFreeNormalDrawText();
  UpdateDailyAdPremiumDrawText();
}

void GachaManager::RefreshTexts() {
  UpdatePityText();
  UpdateRarityProbabilityText(GachaType::Normal);
  UpdateRarityProbabilityText(GachaType::Premium);
  UpdateDailyFreeNormalDrawText();
  UpdateDailyAdPremiumDrawText();
}

// Keeps the first catalogue found in the public field, so later calls return at once and a source
// that changes afterwards is not noticed. While nothing is found the field stays empty and the
// next call searches again.
const UnitDatabase* GachaManager::EnsureUnitDatabase() {
  if (unitDatabase) return unitDatabase.get();
  if (const DailyShop* shop = object().GetComponent<DailyShop>(); shop && shop->unitDatabase)
    unitDatabase = shop->unitDatabase;
  else if (rewardResultCanvas && rewardResultCanvas->unitDatabase)
    unitDatabase = rewardResultCanvas->unitDatabase;
  else if (SlotMachineFlow::I && SlotMachineFlow::I->unitDatabase)
    unitDatabase = SlotMachineFlow::I->unitDatabase;
  else
    unitDatabase = UnitDatabase::Loaded();
  return unitDatabase.get();
}

const RarityRates& GachaManager::GetRarityRates(GachaType type) const {
  return type == GachaType::Premium ? premiumRarityRates : rarityRates;
}

// Null when the kind's table has no row for the rarity; the pick relies on that for a guaranteed
// legend.
const GachaManager::RarityRate* GachaManager::GetRarityRate(GachaType type, UnitRare rarity) const {
  return FindRarityRate(GetRarityRates(type), rarity);
}

// Built afresh on each call. The draw methods here only ask whether the list is empty; the pick
// itself works from the catalogue and the rates.
std::vector<GachaManager::GachaEntry> GachaManager::BuildDatabasePreviewCandidates(GachaType type) {
  return BuildGachaCandidates(EnsureUnitDatabase(), GetRarityRates(type));
}

int GachaManager::GetDrawCost(GachaType type, int count) const {
  return GachaDrawCost(type == GachaType::Premium ? premiumCostGem : costGold, count);
}

GachaManager::CurrencyType GachaManager::GetCurrencyType(GachaType type) {
  return type == GachaType::Premium ? CurrencyType::Gem : CurrencyType::Gold;
}

std::string GachaManager::GetCurrencyLabel(CurrencyType currency) {
  return currency == CurrencyType::Gem ? "젬" : "골드";
}

std::string GachaManager::GetGachaLabel(GachaType type) {
  return type == GachaType::Premium ? "고급 뽑기" : "일반 뽑기";
}

// Tests only that a save manager exists, not that it has loaded, which is why CanDraw checks
// SaveReady before it reads a balance.
int GachaManager::GetCurrencyAmount(CurrencyType currency) {
  if (!SaveManager::I) return 0;
  return currency == CurrencyType::Gem ? SaveManager::I->GetGem() : SaveManager::I->GetGold();
}

bool GachaManager::TrySpendCurrency(CurrencyType currency, int amount) {
  if (!SaveManager::I) return false;
  return currency == CurrencyType::Gem ? SaveManager::I->TrySpendGem(amount)
                                       : SaveManager::I->TrySpendGold(amount);
}

// The first failing check sets the reason, in the order save, candidates, currency. On success the
// reason is emptied, so text from an earlier call does not linger.
bool GachaManager::CanDraw(GachaType type, int count, std::string& reason) {
  if (!SaveReady()) {
    reason = kNoSave;
    return false;
  }
  if (BuildDatabasePreviewCandidates(type).empty()) {
    reason = kNoCandidates;
    return false;
  }
  // A free draw costs 0, so a player with 0 gold passes, as 0 < 0 is false. A balance equal to the
  // cost passes too: 1000 gold is enough for a cost of 1000.
  const int cost = ShouldUseFreeDraw(type, count) ? 0 : GetDrawCost(type, count);
  if (GetCurrencyAmount(GetCurrencyType(type)) < cost) {
    reason = kNotEnoughCurrency;
    return false;
  }
  reason.clear();
  return true;
}

std::string GachaManager::GetTodayKey() {
  return DayKeyOf(GameWallClock().Now().Date());
}

// Compares for equality with today only, so a day that was never stored counts as available.
bool GachaManager::IsDailyFreeNormalDrawAvailable() {
  return enableDailyFreeNormalDraw &&
         ReadDrawDay(&SaveManager::GetDailyFreeNormalDrawDate, dailyFreeNormalDrawPrefsKey) != GetTodayKey();
}

// Free applies to a single normal draw. Ten normal draws are paid in full even while the day's
// free one is unused, and leave it unused.
bool GachaManager::ShouldUseFreeDraw(GachaType type, int count) {
  return type == GachaType::Normal && count == 1 && IsDailyFreeNormalDrawAvailable();
}

void GachaManager::MarkDailyFreeNormalDrawUsed() {
  WriteDrawDay(&SaveManager::SetDailyFreeNormalDrawDate, dailyFreeNormalDrawPrefsKey);
  UpdateDailyFreeNormalDrawText();
}

bool GachaManager::IsDailyAdPremiumDrawAvailable() {
  return enableDailyAdPremiumDraw &&
         ReadDrawDay(&SaveManager::GetDailyAdPremiumDrawDate, dailyAdPremiumDrawPrefsKey) != GetTodayKey();
}

void GachaManager::MarkDailyAdPremiumDrawUsed() {
  WriteDrawDay(&SaveManager::SetDailyAdPremiumDrawDate, dailyAdPremiumDrawPrefsKey);
  UpdateDailyAdPremiumDrawText();
}

// Settles the rarity first and the unit second. Both ways of finding nothing return before the
// count is touched, so a failed pick does not move the pity.
std::optional<GachaManager::GachaEntry> GachaManager::PickFromUnitDatabaseWithLegendPity(GachaType type) {
  const UnitDatabase* catalogue = EnsureUnitDatabase();
  const RarityRates& rates = GetRarityRates(type);
  // A reference, so the assignment further down changes the member itself.
  int& count = type == GachaType::Premium ? _premiumPityCount : _normalPityCount;

  UnitRare rarity = UnitRare::legend;
  // A due guarantee counts only when the catalogue holds a legend. Without one the rarity is
  // rolled as usual and the count goes on rising.
  const bool guaranteed = LegendGuaranteeDue(IsLegendPityEnabled(type), count, GetPityEveryN(type)) &&
                          HasDatabaseCandidates(catalogue, UnitRare::legend);
  if (!guaranteed) rarity = PickRarityFromRates(rates, catalogue, GameRandom());
  // The chosen rarity may have no units in the catalogue; a second choice is then made among the
  // available ones before giving up.
  if (!HasDatabaseCandidates(catalogue, rarity)) {
    rarity = PickAvailableRarityFromRates(rates, catalogue);
    if (!HasDatabaseCandidates(catalogue, rarity)) return std::nullopt;
  }
  const UnitDef* unit = PickRandomUnitByRarity(catalogue, rarity, GameRandom());
  if (!unit) return std::nullopt;

  GachaEntry entry{unit->id, 1, ToGachaRarity(rarity), 1, 1, unit->title};
  // A guaranteed legend may have no row in the table: it then gives a single shard.
  if (const RarityRate* row = FindRarityRate(rates, rarity))
    entry = {unit->id, std::max(row->weight, 1), entry.rarity, row->shardsMin, row->shardsMax, unit->title};

  // A legend resets the count whether it was guaranteed or rolled by luck. From 12, a rare unit
  // leaves 13 and a legend leaves 0.
  count = rarity == UnitRare::legend ? 0 : std::max(count + 1, 0);
  // Stored with the pick itself, so leaving the app right after a draw keeps the progress. Ten
  // draws therefore save up to ten times.
  Store().SetInt(GetPityPrefsKey(type), count);
  Store().Save();
  UpdatePityText(type);
  return entry;
}

// Dereferences the save manager unchecked: callers must have passed SaveReady first.
GachaManager::Grant GachaManager::GrantEntry(const GachaEntry& entry) {
  SaveManager& save = *SaveManager::I;
  // Read before AddUnit, or a new unit would be reported as already owned. An unowned unit that
  // rolls 3 shards returns its id, 3 and true.
  const bool had = save.HasUnit(entry.unitId);
  const int shards = RollShards(entry.shardsMin, entry.shardsMax, GameRandom());
  if (!had) save.AddUnit(entry.unitId);
  // A roll of 0 skips the shards, yet a new unit has still joined the collection.
  if (shards > 0) save.AddShards(entry.unitId, shards);
  return {entry.unitId, shards, !had};
}

// Any reason but the currency one, a save that is not loaded included, is announced through
// OnNoCandidates and shows no toast.
void GachaManager::BlockDraw(GachaType type, const std::string& reason, int required,
                             std::string_view logPrefix) {
  if (reason == kNotEnoughCurrency) {
    OnNotEnoughGold.Emit();
    ShowNotEnoughCurrencyText(type, required);
  } else {
    OnNoCandidates.Emit();
  }
  if (debugLog) LogInfo(std::string(logPrefix) + reason);
}

void GachaManager::DrawOnce(GachaType type) {
  // Used for the wording and the price in the question; ExecuteDrawOnce works out both again when
  // the answer comes.
  const bool free = ShouldUseFreeDraw(type, 1);
  const int required = free ? 0 : GetDrawCost(type, 1);
  std::string reason;
  if (!CanDraw(type, 1, reason)) return BlockDraw(type, reason, required, "[Gacha] Draw blocked: ");
  // Without a popup the draw runs at once, with no question asked.
  if (!confirmPopup) return ExecuteDrawOnce(type);
  const std::string title = free ? "무료 일반 뽑기" : GetGachaLabel(type) + " 확인";
  const std::string message =
      free ? freeNormalDrawConfirmMessage
           : Format("{0} {1}를 사용해 뽑을까요?", GetCurrencyLabel(GetCurrencyType(type)), required);
  // The popup may be answered after this screen is gone, so the callback holds a Ref and tests it
  // instead of capturing a bare this.
  confirmPopup->Open(title, message, [self = Ref<GachaManager>(this), type] {
    if (self) self->ExecuteDrawOnce(type);
  });
}

void GachaManager::DrawTen(GachaType type) {
  const int required = GetDrawCost(type, kTenDraws);
  std::string reason;
  if (!CanDraw(type, kTenDraws, reason))
    return BlockDraw(type, reason, required, "[Gacha] DrawTen blocked: ");
  if (!confirmPopup) return ExecuteDrawTen(type);
  confirmPopup->Open(
      GetGachaLabel(type) + " 10연속 확인",
      Format("{0} {1}를 사용해 10번 뽑을까요?", GetCurrencyLabel(GetCurrencyType(type)), required),
      [self = Ref<GachaManager>(this), type] {
        if (self) self->ExecuteDrawTen(type);
      });
}

// Repeats the checks of DrawOnce, because balance, save and date can change while the question is
// open. A paid question opened before midnight and confirmed after it becomes the new day's free
// draw if that is enabled.
void GachaManager::ExecuteDrawOnce(GachaType type) {
  if (!SaveReady()) return;
  const bool free = ShouldUseFreeDraw(type, 1);
  const int cost = free ? 0 : GetDrawCost(type, 1);
  // Precedes the spending, so an empty catalogue costs nothing.
  if (BuildDatabasePreviewCandidates(type).empty()) return OnNoCandidates.Emit();
  if (!free && !TrySpendCurrency(GetCurrencyType(type), cost)) {
    OnNotEnoughGold.Emit();
    return ShowNotEnoughCurrencyText(type, cost);
  }
  std::optional<GachaEntry> entry = PickFromUnitDatabaseWithLegendPity(type);
  if (!entry) return;
  // Marked only once a unit has been picked, so a pick that finds nothing leaves the free draw for
  // later.
  if (free) MarkDailyFreeNormalDrawUsed();

  const Grant grant = GrantEntry(*entry);
  if (debugLog)
    LogInfo(Format("[Gacha] {0} result: {1} ", type, grant.unitId) +
            Format("(new={0}) shards=+{1} rarity={2} ", grant.isNew, grant.shards, entry->rarity) +
            Format("pityCount={0} free={1}", GetPityCount(type), free));
  // Set before the panel opens, so that its closing finds the flag.
  if (type == GachaType::Premium) _pendingPremiumGachaOnceTutorialSignal = true;
  ShowRewardResult(RewardResultData::UnitShard(grant.unitId, grant.shards, grant.isNew));
  OnGachaResult.Emit(grant.unitId, grant.shards, grant.isNew);
}

void GachaManager::ExecuteDrawTen(GachaType type) {
  if (!SaveReady()) return;
  if (BuildDatabasePreviewCandidates(type).empty()) return OnNoCandidates.Emit();
  const int cost = GetDrawCost(type, kTenDraws);
  // One payment covers all ten draws; the loop below spends nothing.
  if (!TrySpendCurrency(GetCurrencyType(type), cost)) {
    OnNotEnoughGold.Emit();
    return ShowNotEnoughCurrencyText(type, cost);
  }
  std::vector<UnitShardResult> results;
  // Each pick moves the pity, so the guarantee can fall due in the middle of the ten. From a count
  // of 20 with a legend on the fourth pick only, the count runs 21, 22, 23, 0 and ends at 6.
  for (int i = 0; i < kTenDraws; ++i) {
    std::optional<GachaEntry> entry = PickFromUnitDatabaseWithLegendPity(type);
    if (!entry) continue;
    const Grant grant = GrantEntry(*entry);
    if (debugLog)
      LogInfo(Format("[Gacha] {0} ten[{1}] result: {2} (new={3}) shards=+{4} rarity={5} pityCount={6}", type,
                     i, grant.unitId, grant.isNew, grant.shards, entry->rarity, GetPityCount(type)));
    // Sent per unit before the panel opens, whereas a single draw shows its card first and signals
    // after.
    OnGachaResult.Emit(grant.unitId, grant.shards, grant.isNew);
    results.emplace_back(grant.unitId, grant.shards, grant.isNew);
  }
  // The pending tutorial flag is not set for ten draws, so closing these results raises the signal
  // only if the tutorial is waiting for it or an earlier draw left the flag set.
  ShowExternalRewardResults(results);
}

bool GachaManager::TutorialWaitsForPremiumDraw() const {
  // Calling an empty std::function throws, so the link is tested first; with no tutorial running
  // the answer is false.
  return tutorial.isWaitingForSignal && tutorial.isWaitingForSignal(TutorialSignalPremiumGachaOnce);
}

void GachaManager::DrawPremiumOnce() {
  // Goes straight to the gem draw when there is no ad choice to offer, or when the tutorial waits
  // for this draw and the skip option is on.
  if ((skipPremiumChoicePopupDuringTutorial && TutorialWaitsForPremiumDraw()) ||
      !IsDailyAdPremiumDrawAvailable())
    return DrawOnce(GachaType::Premium);
  OpenPremiumGachaChoicePopup();
}

void GachaManager::OpenPremiumGachaChoicePopup() {
  if (!premiumGachaChoicePopup) return DrawOnce(GachaType::Premium);
  // Asked again because this method is public: called directly after the day's ad draw, it shows
  // the used text and passes false for the ad button.
  const bool adAvailable = IsDailyAdPremiumDrawAvailable();
  Ref<GachaManager> self(this);
  premiumGachaChoicePopup->Open(
      premiumGachaChoiceTitle, premiumGachaChoiceMessage,
      Format(premiumGemButtonTextFormat, std::max(premiumCostGem, 0)),
      adAvailable ? premiumAdButtonTextAvailable : premiumAdButtonTextUsed, adAvailable,
      [self] {
        if (self) self->DrawOnce(GachaType::Premium);
      },
      [self] {
        if (self) self->RequestDailyAdPremiumDrawOnce();
      });
}

// Only starts the ad. The unit is drawn in onGranted, so a failed or abandoned ad leaves the day's
// draw unused.
void GachaManager::RequestDailyAdPremiumDrawOnce() {
  if (!IsDailyAdPremiumDrawAvailable()) return ShowFloatingMessage(adPremiumAlreadyUsedMessage);
  if (!GoogleAdManager::I) return ShowFloatingMessage(adPremiumAdNotReadyMessage);

  // The ad outlives this screen when the lobby is left while it plays: every callback checks.
  Ref<GachaManager> self(this);
  auto request = std::make_shared<PendingRequest>();
  request->requestKey = kAdRequestKey;
  request->allowNoCurrencyReward = true;
  request->debugLabel = kAdDebugLabel;
  request->onGranted = [self] {
    if (self) self->ExecuteDailyAdPremiumDrawOnce();
  };
  request->onFailed = [self](const std::string& reason) {
    if (!self) return;
    if (self->debugLog) LogWarning("[Gacha] Daily ad premium failed: " + reason);
    // A missing ad is the one failure told to the player; other reasons reach only the log, and
    // that only with debugLog on.
    if (reason == ad_failure::kAdNotReady) self->ShowFloatingMessage(self->adPremiumAdNotReadyMessage);
  };
  request->onClosedNoReward = [self] {
    if (self && self->debugLog) LogInfo("[Gacha] Daily ad premium closed without reward.");
  };
  GoogleAdManager::I->ConfirmAndShowRewarded(request, confirmPopup.get());
}

void GachaManager::ExecuteDailyAdPremiumDrawOnce() {
  if (!SaveReady()) return;
  // Checked again because the reward arrives long after the request. The day counted is the one on
  // which it arrives: an ad started before midnight and rewarded after it uses up the new day's
  // draw.
  if (!IsDailyAdPremiumDrawAvailable()) return ShowFloatingMessage(adPremiumAlreadyUsedMessage);
  std::optional<GachaEntry> entry;
  if (!BuildDatabasePreviewCandidates(GachaType::Premium).empty())
    entry = PickFromUnitDatabaseWithLegendPity(GachaType::Premium);
  // One exit for both an empty candidate list and a pick that found nothing; the day is not marked
  // in either case.
  if (!entry) return OnNoCandidates.Emit();

  const Grant grant = GrantEntry(*entry);
  MarkDailyAdPremiumDrawUsed();
  if (debugLog)
    LogInfo("[Gacha] Daily Ad Premium result: " + grant.unitId + " " +
            Format("(new={0}) shards=+{1} rarity={2} ", grant.isNew, grant.shards, entry->rarity) +
            Format("pityCount={0}", GetPityCount(GachaType::Premium)));
  _pendingPremiumGachaOnceTutorialSignal = true;
  ShowRewardResult(RewardResultData::UnitShard(grant.unitId, grant.shards, grant.isNew));
  OnGachaResult.Emit(grant.unitId, grant.shards, grant.isNew);
}

void GachaManager::LoadPity() {
  // A negative stored number is read as 0, so the counts start at 0 or above.
  _normalPityCount = std::max(Store().GetInt(pityPrefsKey), 0);
  _premiumPityCount = std::max(Store().GetInt(premiumPityPrefsKey), 0);
}

void GachaManager::SavePity(GachaType type) {
  Store().SetInt(GetPityPrefsKey(type), GetPityCount(type));
  Store().Save();
}

int GachaManager::GetPityCount(GachaType type) const {
  return type == GachaType::Premium ? _premiumPityCount : _normalPityCount;
}

// Changes memory only. Call SavePity to keep the value and UpdatePityText to show it.
void GachaManager::SetPityCount(GachaType type, int count) {
  (type == GachaType::Premium ? _premiumPityCount : _normalPityCount) = std::max(count, 0);
}

int GachaManager::GetPityEveryN(GachaType type) const {
  return type == GachaType::Premium ? premiumPityEveryN : pityEveryN;
}

bool GachaManager::IsLegendPityEnabled(GachaType type) const {
  return type == GachaType::Premium ? premiumEnableLegendPity : enableLegendPity;
}

int GachaManager::GetRemainingToLegend(GachaType type) const {
  return RemainingToLegend(GetPityCount(type), GetPityEveryN(type));
}

// Looks at the count and settings alone. The pick also requires a legend in the catalogue, so true
// here does not by itself promise one.
bool GachaManager::ShouldGuaranteeLegendNow(GachaType type) const {
  return LegendGuaranteeDue(IsLegendPityEnabled(type), GetPityCount(type), GetPityEveryN(type));
}

const std::string& GachaManager::GetPityPrefsKey(GachaType type) const {
  return type == GachaType::Premium ? premiumPityPrefsKey : pityPrefsKey;
}

void GachaManager::UpdatePityText() {
  UpdatePityText(GachaType::Normal);
  UpdatePityText(GachaType::Premium);
}

void GachaManager::UpdatePityText(GachaType type) {
  const Ref<Label>& label = type == GachaType::Premium ? premiumPityText : pityText;
  if (!label) return;
  const bool shown = IsLegendPityEnabled(type);
  // Hides the label's whole object when the guarantee is off, and shows it again once it is on.
  label->object().SetActive(shown);
  if (!shown) return;
  const std::string& format = type == GachaType::Premium ? premiumPityTextFormat : pityTextFormat;
  label->SetText(Format(format, GetRemainingToLegend(type), GetPityEveryN(type), GetPityCount(type)));
}

void GachaManager::UpdateRarityProbabilityText(GachaType type) {
  const bool premium = type == GachaType::Premium;
  const Ref<Label>& label = premium ? premiumRarityProbText : rarityProbText;
  if (!label) return;
  // Depends on the catalogue as well as the rate table, so call this again if either changes.
  const RarityWeights weights = AvailableRarityWeights(GetRarityRates(type), EnsureUnitDatabase());
  label->SetText(RarityProbabilityText(weights, premium ? premiumRarityProbFormat : rarityProbFormat,
                                       premium ? premiumRarityProbDecimals : rarityProbDecimals));
}

std::string GachaManager::GetNormalDrawCostText() const {
  return Format(normalDrawCostTextFormat, std::max(costGold, 0));
}

void GachaManager::UpdateDailyFreeNormalDrawText() {
  // SetText tolerates an empty label; returning here also saves reading the stored day for
  // nothing.
  if (!dailyFreeNormalDrawText) return;
  SetText(dailyFreeNormalDrawText,
          IsDailyFreeNormalDrawAvailable() ? freeAvailableText : GetNormalDrawCostText());
}

void GachaManager::UpdateDailyAdPremiumDrawText() {
  if (!dailyAdPremiumDrawText) return;
  SetText(dailyAdPremiumDrawText,
          IsDailyAdPremiumDrawAvailable() ? adPremiumAvailableText : adPremiumUsedText);
}

void GachaManager::ShowNotEnoughCurrencyText(GachaType type, int requiredCost) {
  const std::string& format = type == GachaType::Premium ? notEnoughGemFormat : notEnoughGoldFormat;
  ShowFloatingMessage(Format(format, requiredCost, GetCurrencyAmount(GetCurrencyType(type))));
}

void GachaManager::ShowFloatingMessage(const std::string& message) {
  // An empty message shows nothing, so blanking one of the text fields silences its toast.
  if (message.empty()) return;
  if (!floatingTextUI && FloatingTextUI::I) floatingTextUI = FloatingTextUI::I;
  FloatingTextUI* toast = floatingTextUI.get();
  // Last resort, and not remembered: the world is searched again for the next message while no
  // toast is set.
  if (!toast) toast = World::Current().FindObjectOfType<FloatingTextUI>();
  if (toast) toast->Show(message);
}

// Uses the canvas that is set, else one on this object, else adds one. Runs before each showing,
// not just in Awake.
RewardResultCanvasUI* GachaManager::EnsureRewardResultCanvas() {
  if (!rewardResultCanvas) {
    RewardResultCanvasUI* own = object().GetComponent<RewardResultCanvasUI>();
    rewardResultCanvas =
        Ref<RewardResultCanvasUI>(own ? own : &object().AddComponent<RewardResultCanvasUI>());
  }
  // Repeated on each call, so the panel is pointed back at this screen's parts before it shows
  // anything.
  rewardResultCanvas->Configure(resultPanelRoot.get(), resultCardListRoot.get(), juice.get(), popTarget.get(),
                                popOnShow);
  BindRewardResultCanvasEvents();
  return rewardResultCanvas.get();
}

void GachaManager::BindRewardResultCanvasEvents() {
  // Unbinding first keeps the handler connected once, however often EnsureRewardResultCanvas runs;
  // otherwise one closing would be handled several times.
  UnbindRewardResultCanvasEvents();
  if (!rewardResultCanvas) return;
  rewardResultCanvas->OnResultPanelClosed.Connect(*this, &GachaManager::HandleRewardResultPanelClosed);
  _boundCanvas = rewardResultCanvas;
}

void GachaManager::UnbindRewardResultCanvasEvents() {
  // Works on the canvas that was bound, which may differ from rewardResultCanvas if that field was
  // replaced since.
  if (_boundCanvas)
    _boundCanvas->OnResultPanelClosed.Disconnect(*this, &GachaManager::HandleRewardResultPanelClosed);
  _boundCanvas = nullptr;
}

void GachaManager::ShowRewardResult(const RewardResultData& reward) {
  if (RewardResultCanvasUI* canvas = EnsureRewardResultCanvas()) canvas->ShowRewardResult(reward);
}

void GachaManager::ShowRewardResults(const std::vector<RewardResultData>& rewards) {
  if (RewardResultCanvasUI* canvas = EnsureRewardResultCanvas()) canvas->ShowRewardResults(rewards);
}

void GachaManager::ShowExternalRewardResult(const std::string& unitId, int shards, bool isNew) {
  ShowRewardResult(RewardResultData::UnitShard(unitId, shards, isNew));
}

void GachaManager::ShowExternalRewardResults(const std::vector<UnitShardResult>& results) {
  // An empty list returns before the canvas is touched, so no empty panel opens.
  if (results.empty()) return;
  if (RewardResultCanvasUI* canvas = EnsureRewardResultCanvas()) canvas->ShowUnitShards(results);
}

void GachaManager::CloseResultPanel() {
  if (RewardResultCanvasUI* canvas = EnsureRewardResultCanvas()) canvas->CloseResultPanel();
  // Called directly as well as through the canvas's signal, so one close may be handled twice. The
  // second pass finds the pending flag cleared and raises again only if the tutorial still waits.
  HandleRewardResultPanelClosed();
}

void GachaManager::HandleRewardResultPanelClosed() {
  const bool waiting = TutorialWaitsForPremiumDraw();
  if (debugLog)
    LogInfo(Format("[Gacha] Result panel closed. pendingPremiumTutorialSignal={0}, ",
                   _pendingPremiumGachaOnceTutorialSignal) +
            Format("tutorialWaitingForPremiumGacha={0}", waiting));
  // Either condition is enough: a premium single draw was shown, or the tutorial is waiting, in
  // which case closing any results counts.
  if (!_pendingPremiumGachaOnceTutorialSignal && !waiting) return;
  // Cleared before raising, so a close triggered from inside the tutorial's handler does not find
  // it still set.
  _pendingPremiumGachaOnceTutorialSignal = false;
  if (tutorial.raise) tutorial.raise(TutorialSignalPremiumGachaOnce);
}

}  // namespace keg
