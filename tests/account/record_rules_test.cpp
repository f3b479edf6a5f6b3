// The default record and the repair of a loaded one.
#include "account/record_rules.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

TEST(RecordRules, ANewRecordStartsFromTheConfiguredBalancesUnitsAndDeckAsWritten) {
  RecordDefaults defaults;
  defaults.defaultGold = -5;
  defaults.defaultGem = 30;
  defaults.starterUnitEntries = {
      {"archer", true}, {" archer ", true}, {"Thief", false}, {"  ", true}, {"oak", true}};
  defaults.defaultBattleDeck = {"oak", "", "oak"};
  SaveData data = CreateDefault(defaults, "용감한 바이킹");
  EXPECT_EQ(data.gold, 0);
  EXPECT_EQ(data.gem, 30);
  EXPECT_EQ(data.ownedUnits, (std::vector<OwnedUnitState>{{"archer", 1, 0}, {"oak", 1, 0}}));
  EXPECT_EQ(data.battleDeck, (std::vector<std::string>{"oak", "", "oak"}));  // repaired later, on load
  EXPECT_TRUE(data.starterUnitsGranted);
  EXPECT_FALSE(data.playerNameSetupCompleted);
}

TEST(RecordRules, RepeatedOwnedUnitsMergeByTheLargerValuesNotTheSum) {
  SaveData data;
  data.ownedUnits = {{"a", 1, 5}, {"a", 3, 2}, {"b", 0, 0}, {"", 4, 4}, {"A", 2, 2}};
  data.ownedUnits[2].level = 0;  // as a stored record may hold them
  data.ownedUnits[2].shards = -1;
  SanitizeOwnedUnits(data);
  EXPECT_EQ(data.ownedUnits, (std::vector<OwnedUnitState>{{"a", 3, 5}, {"b", 1, 0}, {"A", 2, 2}}));
}

TEST(RecordRules, ADeckIsCutOrPaddedToEightAndEmptySlotsFillFromTheDefault) {
  RecordDefaults defaults;  // NormalViking, archer, oak, Thief, oak, Shaman, Spear, Horn
  struct Case {
    std::vector<std::string> deck;
    std::vector<std::string> repaired;
    bool changed;
  };
  const Case cases[] = {
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, {"a", "b", "c", "d", "e", "f", "g", "h"}, true},
      // Slot 3 takes the default's fourth id; a later slot whose default id is taken gets the
      // first default id still missing, and stays empty once none is.
      {{"NormalViking", "archer", "oak"},
       {"NormalViking", "archer", "oak", "Thief", "Shaman", "Spear", "Horn", ""},
       true},
      {{"oak", "oak", "Thief", "Thief", "Horn", "Horn", "Spear", "Shaman"},
       {"oak", "oak", "Thief", "Thief", "Horn", "Horn", "Spear", "Shaman"},
       false},  // repeats already in the deck stay
      {{" ", "archer", "archer", "x", "y", "z", "w", "v"},
       {"NormalViking", "archer", "archer", "x", "y", "z", "w", "v"},
       true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> deck = c.deck;
    EXPECT_EQ(SanitizeBattleDeck(deck, defaults), c.changed);
    EXPECT_EQ(deck, c.repaired);
  }
}

TEST(RecordRules, StageIdsAreTrimmedAndUniqueIgnoringCase) {
  std::vector<std::string> ids{" s1 ", "S1", "", "s2", "  "};
  SanitizeStageIds(ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"s1", "s2"}));
}

}  // namespace
}  // namespace keg
