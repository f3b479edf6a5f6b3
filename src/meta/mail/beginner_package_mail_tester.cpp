/*
 * Builds a reward list from the control's amounts and posts it through MailStore, which writes it
 * to device storage and refreshes a live mailbox. A reward with an amount of 0 or less, or without
 * a unit, is left out; if none remains, no mail is sent.
 */
#include "meta/mail/beginner_package_mail_tester.h"

#include <algorithm>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "meta/mail/reward_mail.h"
#include "meta/rewards/reward_catalog.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

// Collects the ids of that rarity and draws an index below their count: with three ids, 0, 1 or 2.
// A null catalog or no match returns "" before the draw.
std::string RandomUnitOf(const UnitDatabase* catalog, UnitRare rare) {
  std::vector<std::string> ids;
  if (catalog)
    for (const UnitDef& unit : catalog->units)
      if (unit.su == rare && !IsBlank(unit.id)) ids.push_back(unit.id);
  if (ids.empty()) return "";
  return ids[static_cast<size_t>(GameRandom().Below(static_cast<int>(ids.size())))];
}

}  // namespace

void BeginnerPackageMailTester::SendBeginnerPackageMail() {
  unitDatabase = ResolveUnitCatalog(unitDatabase);
  std::vector<QuestReward> rewards;
  const std::pair<UnitRare, int> randomShards[] = {{UnitRare::normal, normalShardAmount},
                                                   {UnitRare::rare, rareShardAmount},
                                                   {UnitRare::hero, heroShardAmount}};
  for (const auto& [rare, amount] : randomShards) {
    if (amount <= 0) continue;
    const std::string unitId = RandomUnitOf(unitDatabase.get(), rare);
    if (unitId.empty()) {
      LogWarning(std::string("[BeginnerPackageMailTester] Random unit missing. rarity=") +
                 UnitRareName(rare));
      // Only this rarity is dropped; the rest of the package still goes out.
      continue;
    }
    rewards.push_back({QuestRewardType::UnitShard, amount, unitId});
  }
  if (!IsBlank(legendUnitId) && legendShardAmount > 0)
    rewards.push_back({QuestRewardType::UnitShard, legendShardAmount, std::string(Trim(legendUnitId))});
  if (gemAmount > 0) rewards.push_back({QuestRewardType::Gem, gemAmount, ""});
  if (rewards.empty()) {
    LogWarning("[BeginnerPackageMailTester] No rewards were created.");
    return;
  }

  const int64_t ticks = GameWallClock().UtcNowTicks();
  // A negative setting becomes 0, for which the mail shows no days-left text.
  const int days = std::max(0, expiresInDays);
  if (sendRewardsAsSeparateMails) {
    // The mails of one send share the same ticks, so the index keeps their ids apart, ending in
    // _0, _1 and so on. With equal ids each post would replace the one before it.
    for (size_t i = 0; i < rewards.size(); ++i)
      MailStore::AddPersistentMail(
          {Format("test_beginner_package_{0}_{1}", ticks, i), mailTitle, true, days, {rewards[i]}});
  } else {
    MailStore::AddPersistentMail(
        {"test_beginner_package_" + std::to_string(ticks), mailTitle, true, days, rewards});
  }
  if (FloatingTextUI* toast = FloatingTextUI::I.get();
      showFloatingMessage && !sentMessage.empty() && toast && toast->isActiveAndEnabled())
    toast->Show(sentMessage);
  LogInfo(Format("[BeginnerPackageMailTester] Beginner package mail sent. rewards={0}", rewards.size()));
}

}  // namespace keg
