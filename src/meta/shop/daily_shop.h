// DailyShop: the lobby's daily shard shop. Six offers a local day, rolled from the summon's
// candidates by fixed rarity slots (one legend for gems; one hero and four normal or rare units
// for gold), kept in device storage so that a relaunch shows the same cards, and rerolled on the
// next day or on demand for gold. It also sells gold for gems: the gold arrives as a mail.
//
//   page.onShown.AddAuthored(shop, &DailyShop::EnterShop);
//   reroll.onClick.AddAuthored(shop, &DailyShop::OnClickRerollPaid);
//   pack.onClick.AddAuthored(shop, &DailyShop::BuyGoldPack_0);
//
// The day's roll happens when the shop wakes and on EnterShop; there is no timer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/shop/daily_shop_rules.h"

namespace keg {

class ConfirmPopup;
class GachaManager;
class Label;
class RectTransform;
class Template;

class DailyShop : public Component {
 public:
  using CurrencyType = ShopCurrency;
  using ShopEntry = keg::ShopEntry;
  using ShopSave = keg::ShopSave;
  using PricePerShard = keg::PricePerShard;
  using GemToGoldPack = keg::GemToGoldPack;

  // Device storage; the account reset leaves both.
  static constexpr std::string_view KEY_SHOP_ENTRIES_JSON = "SHOP_ENTRIES_JSON";
  static constexpr std::string_view KEY_DAILY_RESET_DATE = "DAILY_RESET_DATE_SHOP";

  Ref<GachaManager> gachaManager;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<RectTransform> contentRoot;        // the cards' layout parent
  const Template* itemPrefab = nullptr;  // carries a ShopItemCardUI at its root or below
  Ref<ConfirmPopup> confirmPopup;        // optional: without it, buys happen at once

  int rerollCostGold = 1000;
  bool rerollKeepsTodayLock = true;
  ShopRollSettings roll;

  // The shortage message floats up from where it stands and fades.
  Ref<Label> insufficientText;
  float insufficientTextDuration = 1.5f;
  float insufficientFloatUp = 180;
  std::string insufficientGoldMsg = "골드가 부족합니다.";
  std::string insufficientGemMsg = "젬이 부족합니다.";

  bool enableGemToGold = true;
  int goldPackMailExpiresInDays = 10;
  std::string goldPackMailSentMessage = "구매가 완료되었습니다. 상품이 우편함으로 발송되었습니다.";
  std::vector<GemToGoldPack> gemToGoldPacks = {{"골드 500", 50, 500}, {"골드 1200", 100, 1200}};

  bool log = true;

  // Buttons and page events.
  void EnterShop();
  void OnClickRerollPaid();
  void DoPaidReroll();
  void BuyGoldPack_0() { BuyGoldPackByIndex(0); }
  void BuyGoldPack_1() { BuyGoldPackByIndex(1); }
  void BuyGoldPack_2() { BuyGoldPackByIndex(2); }
  void BuyGoldPackByIndex(int index);

  void LoadEntries();
  void SaveEntries();
  void EnsureDailyReroll();
  // Rolls the six offers; the entries stay as they are when the roll cannot run.
  void RerollShopEntries();
  void RefreshShop();
  // Asks, then buys the entry at that index of entries().
  void OnClickItem(size_t index);
  void TryBuyConfirmed(size_t index);
  void ShowInsufficient(CurrencyType currency);
  void SendGoldPackToMailbox(const GemToGoldPack& pack);

  const std::vector<ShopEntry>& entries() const { return _entries; }
  bool floatingInsufficient() const { return _insufficientCo.running(); }

 protected:
  void Awake() override;

 private:
  std::optional<ShopPools> PrepareRoll();
  void FillEntries(const ShopPools& pools);
  void SetTodayLock();
  void TryBuyGoldPack(const GemToGoldPack& pack);
  void DoBuyGoldPack(const GemToGoldPack& pack);
  void ShowSentMessage();
  Routine CoInsufficient();
  Routine CoDoPaidReroll();

  std::vector<ShopEntry> _entries;
  int _generation = 0;  // moves on every roll and load, so an old card's buy finds nothing
  RoutineHandle _insufficientCo;
  std::optional<Vec2> _insufficientStart;
};

}  // namespace keg
