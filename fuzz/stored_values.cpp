// The JSON values the game keeps in device storage, as a damaged or hand-edited device may hold
// them: each reads as a value or as none, and a value written back reads as the same value.
#include "account/login_flag_manager.h"
#include "account/pending_rewards.h"
#include "engine/core/records.h"
#include "fuzz_input.h"
#include "meta/mail/reward_mail.h"
#include "meta/quests/daily_quest_types.h"
#include "meta/shop/daily_shop_rules.h"

namespace {

template <class T>
void ReadBack(std::string_view text) {
  using namespace keg;
  ReadResult<T> read = FromJson<T>(text, JsonMode::Lenient, "stored");
  if (!read) return;
  std::string written = ToJson(*read);
  ReadResult<T> again = FromJson<T>(written, JsonMode::Lenient, "stored");
  if (!again) fuzz::Broken("a written value does not read back");
  if (!again.warnings.empty()) fuzz::Broken("a written value reads back with warnings");
  if (ToJson(*again) != written) fuzz::Broken("a written value reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keg;
  fuzz::Input input(data, size);
  switch (input.Byte() % 5) {
    case 0:
      ReadBack<PendingRewards::Wrapper>(input.Rest());
      break;
    case 1:
      ReadBack<LoginFlagManager::FlagData>(input.Rest());
      break;
    case 2:
      ReadBack<ShopSave>(input.Rest());
      break;
    case 3:
      ReadBack<DailyQuestSaveData>(input.Rest());
      break;
    default:
      ReadBack<RewardMailDataList>(input.Rest());
      break;
  }
  return 0;
}
