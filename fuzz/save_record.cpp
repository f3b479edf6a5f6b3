// The save record as storage or the backend gives it back: any text reads as a record or as none,
// the load's repairs keep it readable, and a record read back from its own text is the same record.
#include "account/player_names.h"
#include "account/record_rules.h"
#include "account/save_data.h"
#include "engine/core/records.h"
#include "fuzz_input.h"

namespace {

// The longest name the game gives its players.
constexpr int kNameLength = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keg;
  fuzz::Input input(data, size);
  ReadResult<SaveData> read = FromJson<SaveData>(input.Rest(), JsonMode::Lenient, "save_v1");
  if (!read) return 0;
  SaveData record = std::move(*read);
  SanitizeOwnedUnits(record);
  SanitizeClearedStageIds(record);
  SanitizeClaimedStageRewardIds(record);
  record.playerName = NormalizePlayerName(record.playerName, kNameLength);

  std::string text = ToJson(record, /*pretty=*/true);
  ReadResult<SaveData> again = FromJson<SaveData>(text, JsonMode::Lenient, "save_v1");
  if (!again) fuzz::Broken("a written record does not read back");
  if (!again.warnings.empty()) fuzz::Broken("a written record reads back with warnings");
  if (!(*again == record)) fuzz::Broken("a written record reads back different");
  return 0;
}
