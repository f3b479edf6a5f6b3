// Unit-shard rewards earned where they cannot be shown (the end of a run, the end of the
// tutorial) wait in device storage until the home scene presents them. Two forms: one slot of
// four keys, and a list stored as JSON under one key, oldest first. A tag stands in the list at
// most once; a tag granted on the home scene is marked in device storage and never granted again.
// Both work with or without a loaded save record; every write is flushed at once.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

struct PendingRewardEntry {
  std::string unitId;
  int shards = 0;
  std::string tag;

  // Worth granting: a unit and a positive shard count.
  bool usable() const { return !unitId.empty() && shards > 0; }
  bool operator==(const PendingRewardEntry&) const = default;
};
BOOST_DESCRIBE_STRUCT(PendingRewardEntry, (), (unitId, shards, tag))

// The single slot.
struct PendingReward {
  static constexpr std::string_view KEY_FLAG = "pending_reward_flag";
  static constexpr std::string_view KEY_UNIT = "pending_reward_unit";
  static constexpr std::string_view KEY_SHARDS = "pending_reward_shards";
  static constexpr std::string_view KEY_TAG = "pending_reward_tag";

  static void Set(std::string_view unitId, int shards, std::string_view tag);
  // True when the slot holds a usable reward; the results are "", 0, "" when it holds nothing.
  static bool TryGet(std::string& unitId, int& shards, std::string& tag);
  static void Clear();
};

// The list.
struct PendingRewards {
  static constexpr std::string_view KEY_JSON = "pending_rewards_json";

  // The stored form: {"list":[{"unitId":"oak","shards":5,"tag":"..."}]}.
  struct Wrapper {
    std::vector<PendingRewardEntry> list;
  };

  static int Count();
  static bool Has(std::string_view tag);
  // Queues a usable reward; an empty tag becomes a new random GUID. Nothing when the tag is queued.
  static void Add(std::string_view unitId, int shards, std::string_view tag);
  // Removes the entries whose tag starts with the prefix, keeping the others in order.
  static void RemoveByTagPrefix(std::string_view tagPrefix);
  // Removes the oldest entry and saves the rest before answering; true when the entry is usable.
  static bool TryPop(std::string& unitId, int& shards, std::string& tag);
  static void ClearAll();

  // The stored list; an unreadable text reads as an empty one, which the next Add overwrites.
  static std::vector<PendingRewardEntry> Load();
  static void Save(const std::vector<PendingRewardEntry>& list);
};
BOOST_DESCRIBE_STRUCT(PendingRewards::Wrapper, (), (list))

}  // namespace keg
