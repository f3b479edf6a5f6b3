// GachaManager: the lobby's unit summons. Normal summons cost gold, premium ones gems, each as one
// draw or ten at a 10% discount; one normal draw a day is free and one premium draw a day is paid
// by watching an ad. Each draw rolls a rarity from its kind's rate table, with a legend guaranteed
// after so many draws without one, picks a unit of that rarity and grants a few of its shards; a
// unit not owned yet joins the collection first. The results reveal card by card on the shared
// result panel.
//
// Other screens that granted shards themselves show them through ShowExternalRewardResults; the
// daily shop rolls its offers from BuildShopCandidates.
//
//   normalOnce.onClick.AddAuthored(gacha, [&gacha] { gacha.DrawOnce(); });
//   gacha.OnGachaResult.Connect(*this, &Collection::MarkNew);
//
// Draws need a loaded save: before it is held nothing is picked, spent, marked or shown. Ad
// rewards may arrive after the manager is gone and are then dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "account/reward_result_data.h"
#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "meta/gacha/gacha_rules.h"

namespace keg {

class ConfirmPopup;
class FloatingTextUI;
class Label;
class PremiumGachaChoicePopup;
class RectTransform;
class RewardResultCanvasUI;
class SceneObject;
class UIJuice;

class GachaManager : public Component {
 public:
  using GachaType = keg::GachaType;
  using CurrencyType = GachaCurrency;
  using RarityRate = keg::RarityRate;
  using GachaEntry = keg::GachaEntry;
  using UnitShardResult = std::tuple<std::string, int, bool>;  // unit id, shards, new

  static constexpr std::string_view TutorialSignalPremiumGachaOnce = "PREMIUM_GACHA_ONCE";

  // The tutorial's side, filled in by the tutorial while it runs: whether its current step waits
  // for a signal, and raising one. Empty, no step waits and nothing hears the signal.
  struct TutorialLink {
    std::function<bool(std::string_view)> isWaitingForSignal;
    std::function<void(std::string_view)> raise;
  };
  static inline TutorialLink tutorial;

  // Costs.
  int costGold = 1000;
  int premiumCostGem = 100;

  // The free normal draw of the day.
  bool enableDailyFreeNormalDraw = true;
  std::string dailyFreeNormalDrawPrefsKey = "gacha_daily_free_normal_draw_date_v1";
  std::string freeNormalDrawConfirmMessage = "오늘의 무료 일반 뽑기를 진행할까요?";
  Ref<Label> dailyFreeNormalDrawText;
  std::string freeAvailableText = "오늘 무료 1회 가능";
  std::string normalDrawCostTextFormat = "{0}";

  // The premium draw of the day paid by an ad.
  bool enableDailyAdPremiumDraw = true;
  std::string dailyAdPremiumDrawPrefsKey = "gacha_daily_ad_premium_draw_date_v1";
  Ref<Label> dailyAdPremiumDrawText;
  std::string adPremiumAvailableText = "광고 보고 고급 뽑기 1회";
  std::string adPremiumUsedText = "오늘 광고 고급 뽑기 완료";
  std::string adPremiumAlreadyUsedMessage = "오늘 광고 고급 뽑기는 이미 사용했습니다.";
  std::string adPremiumAdNotReadyMessage = "광고가 아직 준비되지 않았습니다.";

  // Gems or the ad, for a premium single draw.
  Ref<PremiumGachaChoicePopup> premiumGachaChoicePopup;
  std::string premiumGachaChoiceTitle = "고급 뽑기";
  std::string premiumGachaChoiceMessage = "고급 뽑기 방식을 선택하세요.";
  std::string premiumGemButtonTextFormat = "젬 {0}개 사용";
  std::string premiumAdButtonTextAvailable = "광고 보고 뽑기";
  std::string premiumAdButtonTextUsed = "오늘 광고 사용 완료";
  bool skipPremiumChoicePopupDuringTutorial = true;

  // Questions and toasts. The shortage formats take {0} the cost and {1} the balance.
  Ref<ConfirmPopup> confirmPopup;
  Ref<FloatingTextUI> floatingTextUI;  // FloatingTextUI::I when empty
  std::string notEnoughGoldFormat = "골드가 부족합니다!";
  std::string notEnoughGemFormat = "젬이 부족합니다!";

  // The legend guarantee of each kind. The formats take {0} the draws left, {1} N, {2} the count.
  bool enableLegendPity = true;
  int pityEveryN = 50;
  Ref<Label> pityText;
  std::string pityTextFormat = "전설 확정까지 {0}회";
  std::string pityPrefsKey = "gacha_pity_count_v1";
  bool premiumEnableLegendPity = true;
  int premiumPityEveryN = 30;
  Ref<Label> premiumPityText;
  std::string premiumPityTextFormat = "전설 확정까지 {0}회";
  std::string premiumPityPrefsKey = "gacha_premium_pity_count_v1";

  // The rate texts: {0}..{3} normal, rare, hero and legend per cent.
  Ref<Label> rarityProbText;
  int rarityProbDecimals = 1;
  std::string rarityProbFormat = "시민 : {0}%\n전사 : {1}%\n영웅 : {2}%\n전설 : {3}%";
  Ref<Label> premiumRarityProbText;
  int premiumRarityProbDecimals = 1;
  std::string premiumRarityProbFormat = "시민 : {0}%\n전사 : {1}%\n영웅 : {2}%\n전설 : {3}%";

  // The catalogue (borrowed when empty: a daily shop on this object, the result panel's, the live
  // run's, the app's) and the rate tables.
  std::shared_ptr<const UnitDatabase> unitDatabase;
  RarityRates rarityRates = DefaultNormalRates();
  RarityRates premiumRarityRates = DefaultPremiumRates();

  // The result panel, and the parts of it this screen points it at (each only when set).
  Ref<SceneObject> resultPanelRoot;
  Ref<RectTransform> resultCardListRoot;
  Ref<UIJuice> juice;
  Ref<RectTransform> popTarget;
  bool popOnShow = true;
  Ref<RewardResultCanvasUI> rewardResultCanvas;

  bool debugLog = true;

  Signal<const std::string&, int, bool> OnGachaResult;  // unit id, shards, new; once per unit drawn
  Signal<> OnNotEnoughGold;                             // gold or gems short
  Signal<> OnNoCandidates;

  // The lobby's buttons.
  void DrawOnce() { DrawOnce(GachaType::Normal); }
  void DrawTen() { DrawTen(GachaType::Normal); }
  void DrawPremiumOnce();
  void DrawPremiumOnceWithGem() { DrawOnce(GachaType::Premium); }
  void DrawPremiumTen() { DrawTen(GachaType::Premium); }
  void CloseResultPanel();

  // Checks, asks, then draws.
  void DrawOnce(GachaType type);
  void DrawTen(GachaType type);
  void ExecuteDrawOnce(GachaType type);
  void ExecuteDrawTen(GachaType type);
  void OpenPremiumGachaChoicePopup();
  void RequestDailyAdPremiumDrawOnce();
  void ExecuteDailyAdPremiumDrawOnce();

  // "SaveManager 없음", "후보 없음" or "재화 부족" when it cannot.
  bool CanDraw(GachaType type, int count, std::string& reason);
  bool CanDraw(std::string& reason) { return CanDraw(GachaType::Normal, 1, reason); }
  bool CanDrawTen(std::string& reason) { return CanDraw(GachaType::Normal, 10, reason); }
  bool CanDrawPremium(std::string& reason) { return CanDraw(GachaType::Premium, 1, reason); }
  bool CanDrawPremiumTen(std::string& reason) { return CanDraw(GachaType::Premium, 10, reason); }

  int GetDrawCost(GachaType type, int count) const;
  static CurrencyType GetCurrencyType(GachaType type);
  static std::string GetCurrencyLabel(CurrencyType currency);
  static std::string GetGachaLabel(GachaType type);
  static int GetCurrencyAmount(CurrencyType currency);
  static bool TrySpendCurrency(CurrencyType currency, int amount);

  bool IsDailyFreeNormalDrawAvailable();
  bool CanUseDailyFreeNormalDraw() { return IsDailyFreeNormalDrawAvailable(); }
  bool ShouldUseFreeDraw(GachaType type, int count);
  void MarkDailyFreeNormalDrawUsed();
  bool IsDailyAdPremiumDrawAvailable();
  void MarkDailyAdPremiumDrawUsed();
  // The device's local date, "yyyyMMdd".
  static std::string GetTodayKey();

  // One pick with the legend guarantee; moves and stores the kind's pity count. Nothing when the
  // catalogue has nothing to draw.
  std::optional<GachaEntry> PickFromUnitDatabaseWithLegendPity(GachaType type);
  std::optional<GachaEntry> PickWithLegendPity(GachaType type) {
    return PickFromUnitDatabaseWithLegendPity(type);
  }
  std::vector<GachaEntry> BuildDatabasePreviewCandidates(GachaType type);
  std::vector<GachaEntry> BuildCandidates(GachaType type) { return BuildDatabasePreviewCandidates(type); }
  std::vector<GachaEntry> BuildShopCandidates() { return BuildDatabasePreviewCandidates(GachaType::Normal); }
  const RarityRates& GetRarityRates(GachaType type) const;
  const RarityRate* GetRarityRate(GachaType type, UnitRare rarity) const;
  const UnitDatabase* EnsureUnitDatabase();

  void LoadPity();
  void SavePity(GachaType type);
  int GetPityCount(GachaType type) const;
  void SetPityCount(GachaType type, int count);
  int GetPityEveryN(GachaType type) const;
  bool IsLegendPityEnabled(GachaType type) const;
  int GetRemainingToLegend(GachaType type) const;
  bool ShouldGuaranteeLegendNow(GachaType type) const;
  const std::string& GetPityPrefsKey(GachaType type) const;
  void UpdatePityText();
  void UpdatePityText(GachaType type);

  void UpdateRarityProbabilityText() { UpdateRarityProbabilityText(GachaType::Normal); }
  void UpdateRarityProbabilityText(GachaType type);
  void UpdateDailyFreeNormalDrawText();
  std::string GetNormalDrawCostText() const;
  void UpdateDailyAdPremiumDrawText();
  void ShowNotEnoughCurrencyText(GachaType type, int requiredCost);
  void ShowFloatingMessage(const std::string& message);

  // Shows results the caller has granted already.
  void ShowExternalRewardResult(const std::string& unitId, int shards, bool isNew);
  void ShowExternalRewardResults(const std::vector<UnitShardResult>& results);
  void ShowRewardResult(const RewardResultData& reward);
  void ShowRewardResults(const std::vector<RewardResultData>& rewards);
  RewardResultCanvasUI* EnsureRewardResultCanvas();
  void HandleRewardResultPanelClosed();

  bool pendingPremiumTutorialSignal() const { return _pendingPremiumGachaOnceTutorialSignal; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  struct Grant {
    std::string unitId;
    int shards = 0;
    bool isNew = false;
  };
  Grant GrantEntry(const GachaEntry& entry);
  void RefreshTexts();
  void BindRewardResultCanvasEvents();
  void UnbindRewardResultCanvasEvents();
  void BlockDraw(GachaType type, const std::string& reason, int required, std::string_view logPrefix);
  bool TutorialWaitsForPremiumDraw() const;
  Routine CoRefreshWhenSaveLoads();

  int _normalPityCount = 0;
  int _premiumPityCount = 0;
  bool _pendingPremiumGachaOnceTutorialSignal = false;
  bool _refreshedAfterLoad = false;
  Ref<RewardResultCanvasUI> _boundCanvas;
};

}  // namespace keg
