/*
 * Keeps the day's offers in _entries and mirrors them in device storage, so waking reads them back
 * and a roll replaces both. RefreshShop turns the list into cards, and a card's click travels
 * through OnClickItem and the optional popup to TryBuyConfirmed, which spends, grants, saves and
 * rebuilds the cards. Callbacks that name an entry by index also carry _generation, because an
 * index means something only for the list it was taken from. Paid rerolls reuse the daily roll's
 * two halves, PrepareRoll and FillEntries, with the payment between them. Gold packs leave the
 * entries alone and end in a mail.
 */
#include "meta/shop/daily_shop.h"

#include <algorithm>

#include "account/daily_ledger.h"
#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/records.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/shop/shop_item_card_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

// The floor for the float's length, so that a configured duration of 0 or less still gives the
// tween a positive time.
constexpr float kMinFloatSeconds = 0.01f;
constexpr int kLegendSlots = 1;
constexpr int kHeroSlots = 1;
constexpr int kNormalAndRareSlots = 4;

DeviceStorage& Store() {
  return Platform().Storage();
}

std::string TodayKey() {
  return DayKeyOf(GameWallClock().Now().Date());
}

const char* CurrencyName(ShopCurrency currency) {
  return currency == ShopCurrency::Gem ? "Gem" : "Gold";
}

// A price of 0 or less succeeds without touching the balance, but still needs a SaveManager.
bool TrySpendCurrency(ShopCurrency currency, int price) {
  SaveManager* save = SaveManager::I.get();
  if (!save) return false;
  if (price <= 0) return true;
  return currency == ShopCurrency::Gem ? save->TrySpendGem(price) : save->TrySpendGold(price);
}

}  // namespace

// Loading comes first because EnsureDailyReroll takes an empty list as a reason to roll: the other
// way round, each wake would overwrite the stored offers.
void DailyShop::Awake() {
  LoadEntries();
  EnsureDailyReroll();
}

void DailyShop::EnterShop() {
  EnsureDailyReroll();
  RefreshShop();
}

// The list is cleared before reading, so absent or unreadable storage leaves it empty and the next
// EnsureDailyReroll rolls a fresh one.
void DailyShop::LoadEntries() {
  _entries.clear();
  ++_generation;
  const std::string stored = Store().GetString(KEY_SHOP_ENTRIES_JSON);
  if (stored.empty()) return;
  ReadResult<ShopSave> read = FromJson<ShopSave>(stored);
  if (!read) {
    if (!read.error.empty()) LogWarning("[DailyShop] LoadEntries failed: " + read.error);
    return;
  }
  _entries = std::move(read->entries);
}

void DailyShop::SaveEntries() {
  Store().SetString(KEY_SHOP_ENTRIES_JSON, ToJson(ShopSave{_entries}));
  if (!Store().Save()) LogWarning("[DailyShop] SaveEntries failed: the device refused the write.");
}

void DailyShop::SetTodayLock() {
  Store().SetString(KEY_DAILY_RESET_DATE, TodayKey());
  Store().Save();
}

void DailyShop::EnsureDailyReroll() {
  const std::string today = TodayKey();
  const std::string saved = Store().GetString(KEY_DAILY_RESET_DATE);
  // The date alone is not enough: a roll that failed on an empty list still stamps the day, and
  // the emptiness test lets the next call try again. Any stored date other than today's, earlier
  // or later, counts as a new day.
  if (saved == today && !_entries.empty()) return;
  if (log)
    LogInfo(Format("[DailyShop] Daily Reroll (saved={0}, today={1}, entries={2})", saved, today,
                   _entries.size()));
  RerollShopEntries();
  SaveEntries();
  SetTodayLock();
}

// Does the checks that can stop a roll while _entries is still untouched, so callers can give up
// without losing the current offers. One filled pool is enough to go on; the slots of an empty
// pool then stay unfilled.
std::optional<ShopPools> DailyShop::PrepareRoll() {
  if (!gachaManager) {
    LogWarning("[DailyShop] gachaManager is null.");
    return std::nullopt;
  }
  if (!unitDatabase) {
    LogWarning("[DailyShop] unitDatabase is null.");
    return std::nullopt;
  }
  ShopPools pools = SplitShopPools(gachaManager->BuildShopCandidates(), *unitDatabase, roll.useWeightedPick);
  if (pools.legend.empty() && pools.hero.empty() && pools.normalAndRare.empty()) {
    LogWarning("[DailyShop] gacha candidates empty. Check GachaManager unit database and rarity rates.");
    return std::nullopt;
  }
  return pools;
}

// Needs a non-null unitDatabase, which holds once PrepareRoll has returned pools. AddPicksFromPool
// takes its pool by value, so the sizes logged at the end are those from before the draws.
void DailyShop::FillEntries(const ShopPools& pools) {
  _entries.clear();
  ++_generation;
  bool enough = AddPicksFromPool(_entries, pools.legend, kLegendSlots, *unitDatabase, roll, GameRandom());
  // The call stands to the left of && so that it runs even when an earlier pool fell short. With
  // no legend candidate, enough is already false, yet the hero and the four others are still
  // drawn, giving up to five offers.
  enough = AddPicksFromPool(_entries, pools.hero, kHeroSlots, *unitDatabase, roll, GameRandom()) && enough;
  enough = AddPicksFromPool(_entries, pools.normalAndRare, kNormalAndRareSlots, *unitDatabase, roll,
                            GameRandom()) &&
           enough;
  if (!enough && log) LogWarning("[DailyShop] Not enough candidates in pool for fixed rarity pick.");
  if (log)
    LogInfo(Format("[DailyShop] Rerolled fixed rarity => entries={0} ", _entries.size()) +
            Format("(legendPool={0}, heroPool={1}, nrPool={2})", pools.legend.size(), pools.hero.size(),
                   pools.normalAndRare.size()));
}

void DailyShop::RerollShopEntries() {
  if (std::optional<ShopPools> pools = PrepareRoll()) FillEntries(*pools);
}

void DailyShop::RefreshShop() {
  if (!unitDatabase || !contentRoot || !itemPrefab) return;
  SceneObject& content = contentRoot->object();
  // A copy of the child list, so that destroying children cannot disturb the loop over it.
  const std::vector<SceneObject*> old = content.children();
  for (auto it = old.rbegin(); it != old.rend(); ++it) {
    (*it)->SetActive(false);
    Destroy(*it);
  }

  // ShopCardOrder drops unknown units silently, so they are reported here. Entries with an empty
  // id are skipped without a warning.
  for (const ShopEntry& entry : _entries)
    if (!entry.unitId.empty() && !unitDatabase->GetById(entry.unitId))
      LogWarning("[DailyShop] GetById failed: " + entry.unitId);
  // The index is a position in _entries, not on screen: the cards are sorted, the stored list is
  // not, and a click must find its own entry.
  for (size_t index : ShopCardOrder(_entries, *unitDatabase)) {
    const ShopEntry& entry = _entries[index];
    // The dereference relies on ShopCardOrder, which returns only entries whose unit the catalogue
    // has.
    const UnitDef& unit = *unitDatabase->GetById(entry.unitId);
    SceneObject* made = itemPrefab->Instantiate(&content);
    ShopItemCardUI* card = made ? made->GetComponentInChildren<ShopItemCardUI>(true) : nullptr;
    if (!card) {
      LogWarning("[DailyShop] itemPrefab has no ShopItemCardUI (root or children).");
      continue;
    }
    card->BindShardItem(entry.unitId, unit.title.empty() ? unit.id : unit.title,
                        unit.icon.empty() ? nullptr : FindSprite(unit.icon), entry.shardAmount, entry.price,
                        CurrencyName(entry.currency), entry.stock != 0,
                        [self = Ref<DailyShop>(this), index, generation = _generation] {
                          // After a reroll the same index may hold another unit at another price,
                          // so a card made for an older list does nothing.
                          if (self && self->_generation == generation) self->OnClickItem(index);
                        });
    card->ShowRarity(unit.su);
  }
  LayoutRebuilder::ForceRebuildImmediate(*contentRoot);
}

// Only asks; no balance is looked at here, and a shortage shows up in TryBuyConfirmed. The
// generation is captured when the popup opens, so a reroll before the answer turns the
// confirmation into a no-op.
void DailyShop::OnClickItem(size_t index) {
  if (index >= _entries.size() || !unitDatabase) return;
  const ShopEntry& entry = _entries[index];
  const UnitDef* unit = unitDatabase->GetById(entry.unitId);
  if (!unit || entry.stock == 0) return;
  if (!confirmPopup) return TryBuyConfirmed(index);
  const std::string name = unit->title.empty() ? unit->id : unit->title;
  confirmPopup->Open("구매 확인", name + "를 구매할까요?",
                     [self = Ref<DailyShop>(this), index, generation = _generation] {
                       if (self && self->_generation == generation) self->TryBuyConfirmed(index);
                     });
}

void DailyShop::TryBuyConfirmed(size_t index) {
  if (!SaveManager::I) {
    LogWarning("[DailyShop] SaveManager.I is null.");
    return;
  }
  if (index >= _entries.size()) return;
  // The stored entry itself: its stock is what the next launch reads.
  ShopEntry& entry = _entries[index];
  // Buying does not move _generation, so a second confirmation for the same offer still gets this
  // far. The stock is therefore read again before any currency is spent.
  if (entry.stock == 0) return;
  if (!TrySpendCurrency(entry.currency, entry.price)) {
    if (log) LogInfo("[DailyShop] Not enough currency.");
    return ShowInsufficient(entry.currency);
  }
  if (entry.shardAmount > 0) SaveManager::I->AddShards(entry.unitId, entry.shardAmount);
  // A stock of 1 drops to 0 and sells out, while -1 stays -1 and can be bought again.
  if (entry.stock > 0) --entry.stock;
  SaveEntries();
  RefreshShop();
}

void DailyShop::ShowInsufficient(CurrencyType currency) {
  if (!insufficientText) return;
  insufficientText->SetText(currency == CurrencyType::Gem ? insufficientGemMsg : insufficientGoldMsg);
  // An interrupted float would leave the text half-risen, and the next one would start from
  // there: put it back first.
  if (_insufficientCo.running()) {
    StopRoutine(_insufficientCo);
    if (_insufficientStart)
      insufficientText->object().GetComponent<RectTransform>()->SetAnchoredPosition(*_insufficientStart);
  }
  _insufficientCo = StartRoutine(CoInsufficient());
}

// Relies on ShowInsufficient having checked insufficientText. The tween's lambda refers to locals
// by reference, which works because they live in the coroutine's frame across the co_await. At t =
// 0.5 with a rise of 180, the text stands 90 above its start at half opacity.
Routine DailyShop::CoInsufficient() {
  Label& text = *insufficientText;
  RectTransform& rect = *text.object().GetComponent<RectTransform>();
  text.object().SetActive(true);
  text.color.a = 1;
  const Vec2 start = rect.anchoredPosition();
  // Set only while a float is under way, so that ShowInsufficient can undo an interrupted one; the
  // last line clears it once the text is back in place.
  _insufficientStart = start;
  const Vec2 end = start + Vec2{0, insufficientFloatUp};
  co_await Tween(std::max(insufficientTextDuration, kMinFloatSeconds), Clock::Real, [&](float t) {
    rect.SetAnchoredPosition(start + (end - start) * t);
    text.color.a = 1 - t;
  });
  text.object().SetActive(false);
  rect.SetAnchoredPosition(start);
  _insufficientStart.reset();
}

void DailyShop::OnClickRerollPaid() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[DailyShop] SaveManager.I is null.");
    return;
  }
  if (!confirmPopup) {
    StartRoutine(CoDoPaidReroll());
    return;
  }
  // Taken once, when the popup opens, for both the warning and the callback: confirming an
  // uncovered reroll does nothing. If it was covered, TrySpendGold still has the last word.
  const bool covered = save->GetGold() >= rerollCostGold;
  std::string message = "상점 상품을 새로고침할까요?\n" + Format("골드 {0} 사용\n\n", rerollCostGold);
  if (!covered) message += "⚠️ 골드가 부족합니다.";
  confirmPopup->Open("상점 리롤", message, [self = Ref<DailyShop>(this), covered] {
    if (self && covered) self->DoPaidReroll();
  });
}

void DailyShop::DoPaidReroll() {
  StartRoutine(CoDoPaidReroll());
}

Routine DailyShop::CoDoPaidReroll() {
  if (!SaveManager::I) co_return;
  // The roll is checked before the gold goes: a roll that cannot run must not cost anything.
  std::optional<ShopPools> pools = PrepareRoll();
  if (!pools) co_return;
  if (!SaveManager::I->TrySpendGold(rerollCostGold)) {
    if (log) LogInfo("[DailyShop] Not enough gold for reroll.");
    ShowInsufficient(CurrencyType::Gold);
    co_return;
  }
  FillEntries(*pools);
  // Saved before the frame's wait, so the paid offers are stored even if the routine never
  // resumes. During that wait the old cards are still up, but FillEntries has moved _generation
  // and their clicks are ignored.
  SaveEntries();
  if (log) LogInfo("[DailyShop] Rerolled entries => " + ShopEntrySignature(_entries));
  co_await NextFrame();
  RefreshShop();
  // Matters when midnight passes with the shop open: without today's stamp, the next EnterShop
  // would see yesterday's date and roll over the offers just paid for.
  if (rerollKeepsTodayLock) SetTodayLock();
  if (log) LogInfo("[DailyShop] Paid reroll completed.");
}

void DailyShop::BuyGoldPackByIndex(int index) {
  if (!enableGemToGold) return;
  if (!SaveManager::I) {
    LogWarning("[DailyShop] SaveManager.I is null.");
    return;
  }
  // Buttons pass fixed indexes, so the list may be shorter than they expect: with two packs, index
  // 2 ends in this warning.
  if (index < 0 || index >= static_cast<int>(gemToGoldPacks.size())) {
    LogWarning(Format("[DailyShop] Invalid pack index: {0}", index));
    return;
  }
  TryBuyGoldPack(gemToGoldPacks[index]);
}

// The caller must have checked SaveManager::I, which is dereferenced below without a test.
void DailyShop::TryBuyGoldPack(const GemToGoldPack& pack) {
  if (pack.gemCost <= 0 || pack.goldReward <= 0) {
    LogWarning("[DailyShop] Invalid pack values.");
    return;
  }
  const bool covered = SaveManager::I->GetGem() >= pack.gemCost;
  if (!confirmPopup) {
    if (covered) return DoBuyGoldPack(pack);
    return ShowInsufficient(CurrencyType::Gem);
  }
  // The pack is captured by value, because the answer comes after this call has returned and the
  // reference may be gone by then. An uncovered purchase can still be confirmed, but leads to the
  // shortage message.
  confirmPopup->Open("구매 확인", Format("젬 {0}개 사용하여 {1}를 구매할까요?\n", pack.gemCost, pack.title),
                     [self = Ref<DailyShop>(this), pack, covered] {
                       if (!self) return;
                       if (covered) return self->DoBuyGoldPack(pack);
                       self->ShowInsufficient(CurrencyType::Gem);
                     });
}

// Spends again through TrySpendGem instead of trusting the balance seen when the popup opened; the
// mail is made only after the gems are gone.
void DailyShop::DoBuyGoldPack(const GemToGoldPack& pack) {
  if (!SaveManager::I || !SaveManager::I->TrySpendGem(pack.gemCost))
    return ShowInsufficient(CurrencyType::Gem);
  SendGoldPackToMailbox(pack);
  if (log)
    LogInfo(Format("[DailyShop] Gem->Gold purchased: gem-{0}, gold mail+{1}", pack.gemCost, pack.goldReward));
}

void DailyShop::SendGoldPackToMailbox(const GemToGoldPack& pack) {
  if (pack.goldReward <= 0) return;
  RewardMailData mail;
  // The clock ticks tell apart two purchases of the same pack, whose cost and reward give the same
  // prefix, such as gold_pack_mail_50_500_.
  mail.mailId =
      Format("gold_pack_mail_{0}_{1}_{2}", pack.gemCost, pack.goldReward, GameWallClock().UtcNowTicks());
  mail.title = Trim(pack.title).empty() ? "골드 구매 보상" : pack.title + " 구매 보상";
  mail.enabledMail = true;
  mail.expiresInDays = std::max(goldPackMailExpiresInDays, 0);
  mail.rewards = {{QuestRewardType::Gold, pack.goldReward, ""}};
  MailboxPanelUI::AddPersistentMail(mail);
  ShowSentMessage();
}

// Prefers the toast if it is active, then this shop's own popup, then the shared one. With none of
// them the purchase stands without a message.
void DailyShop::ShowSentMessage() {
  FloatingTextUI* toast = FloatingTextUI::I.get();
  if (toast && toast->isActiveAndEnabled()) return toast->Show(goldPackMailSentMessage);
  ConfirmPopup* popup = confirmPopup ? confirmPopup.get() : ConfirmPopup::I.get();
  if (popup) popup->Open("구매 완료", goldPackMailSentMessage, nullptr);
}

}  // namespace keg
