/*
 * Reads and writes both forms of waiting reward directly in device storage and keeps no copy in
 * memory between calls. The list operations load the whole list, and those that change it save the
 * whole list back, so a list a caller still holds goes stale once another call saves. Adding
 * appends at the back and popping takes from the front: first in, first out.
 */
#include "account/pending_rewards.h"

#include <algorithm>

#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/core/records.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

DeviceStorage& Store() {
  return Platform().Storage();
}

}  // namespace

// Overwrites whatever the slot held. A negative count is stored as 0, which TryGet then answers
// with false.
void PendingReward::Set(std::string_view unitId, int shards, std::string_view tag) {
  DeviceStorage& store = Store();
  store.SetInt(KEY_FLAG, 1);
  store.SetString(KEY_UNIT, unitId);
  store.SetInt(KEY_SHARDS, std::max(shards, 0));
  store.SetString(KEY_TAG, tag);
  store.Save();
}

// A false answer can still fill the results: a raised flag with unit "oak" and 0 shards gives
// "oak", 0 and the stored tag.
bool PendingReward::TryGet(std::string& unitId, int& shards, std::string& tag) {
  unitId.clear();
  shards = 0;
  tag.clear();
  const DeviceStorage& store = Store();
  if (store.GetInt(KEY_FLAG) != 1) return false;
  unitId = store.GetString(KEY_UNIT);
  shards = store.GetInt(KEY_SHARDS);
  tag = store.GetString(KEY_TAG);
  return !unitId.empty() && shards > 0;
}

void PendingReward::Clear() {
  DeviceStorage& store = Store();
  for (std::string_view key : {KEY_FLAG, KEY_UNIT, KEY_SHARDS, KEY_TAG}) store.Delete(key);
  store.Save();
}

std::vector<PendingRewardEntry> PendingRewards::Load() {
  std::string text = Store().GetString(KEY_JSON);
  if (text.empty()) return {};
  ReadResult<Wrapper> wrapper = FromJson<Wrapper>(text);
  if (!wrapper) return {};
  return std::move(wrapper->list);
}

void PendingRewards::Save(const std::vector<PendingRewardEntry>& list) {
  DeviceStorage& store = Store();
  store.SetString(KEY_JSON, ToJson(Wrapper{list}));
  store.Save();
}

int PendingRewards::Count() {
  return static_cast<int>(Load().size());
}

bool PendingRewards::Has(std::string_view tag) {
  if (tag.empty()) return false;
  std::vector<PendingRewardEntry> list = Load();
  return std::any_of(list.begin(), list.end(),
                     [&](const PendingRewardEntry& entry) { return entry.tag == tag; });
}

void PendingRewards::Add(std::string_view unitId, int shards, std::string_view tag) {
  if (shards <= 0 || unitId.empty()) return;
  // Without a generated tag, a second untagged reward would be dropped below as a duplicate of the
  // first.
  std::string entryTag = tag.empty() ? Guid::New(GameRandom()).ToString() : std::string(tag);
  std::vector<PendingRewardEntry> list = Load();
  bool queued = std::any_of(list.begin(), list.end(),
                            [&](const PendingRewardEntry& entry) { return entry.tag == entryTag; });
  if (queued) return;
  list.push_back({std::string(unitId), shards, std::move(entryTag)});
  Save(list);
}

void PendingRewards::RemoveByTagPrefix(std::string_view tagPrefix) {
  // Every string starts with the empty prefix, so going on would remove each tagged entry.
  if (tagPrefix.empty()) return;
  std::vector<PendingRewardEntry> list = Load();
  size_t removed = std::erase_if(list, [&](const PendingRewardEntry& entry) {
    return !entry.tag.empty() && entry.tag.starts_with(tagPrefix);
  });
  if (removed > 0) Save(list);
}

// False means either that the list was empty or that the entry taken off was unusable. In the
// second case the entry is gone, the results hold its values and later entries may still be
// waiting.
bool PendingRewards::TryPop(std::string& unitId, int& shards, std::string& tag) {
  unitId.clear();
  shards = 0;
  tag.clear();
  std::vector<PendingRewardEntry> list = Load();
  if (list.empty()) return false;
  PendingRewardEntry first = std::move(list.front());
  list.erase(list.begin());
  // Saved before the grant: a crash between the two loses one reward rather than paying it twice.
  Save(list);
  unitId = first.unitId;
  shards = std::max(first.shards, 0);
  tag = first.tag;
  return first.usable();
}

void PendingRewards::ClearAll() {
  DeviceStorage& store = Store();
  store.Delete(KEY_JSON);
  store.Save();
}

}  // namespace keg
