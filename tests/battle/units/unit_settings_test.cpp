/*
 * Follows a settings record that keeps its values twice, once flat and once in groups, and the
 * reader that fills it from JSON. SyncInspectorLayout brings the two into step: a record not yet
 * migrated copies flat values into its groups, a migrated one writes its groups back to the flat
 * side. Resolved then gives the values a unit should use. So the migrated flag decides which side
 * wins, and the tests set or check it around each sync.
 */
#include "battle/units/unit_settings.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

TEST(UnitSettings, NewRecordTakesTheFlatDefaultsWhenItWakes) {
  UnitSettings record;
  EXPECT_EQ(record.move.moveSpeed, 1);
  EXPECT_EQ(record.combat.range, 1.2f);
  record.SyncInspectorLayout();
  EXPECT_TRUE(record._inspectorGroupsMigrated);
  // The groups start with other defaults than the flat side (1 against 5, 1.2 against 6), which
  // shows the direction of the copy.
  EXPECT_EQ(record.move.moveSpeed, 5);
  EXPECT_EQ(record.combat.range, 6);
  EXPECT_EQ(record.flat.move.moveSpeed, 5);
  EXPECT_EQ(record.Resolved().combat.range, 6);
}

TEST(UnitSettings, SyncKeepsFlatReferencesThatAGroupLeavesEmpty) {
  UnitSettings record;
  // Setting the flag by hand makes the sync run from groups to flat, as for a record that woke
  // before.
  record._inspectorGroupsMigrated = true;
  record.flat.death.deadPrefab = "world/tombstone";
  record.flat.render.visualRoot = "Visual";
  record.death.deadPrefab = "";
  record.combat.range = 2.5f;
  record.SyncInspectorLayout();
  EXPECT_EQ(record.flat.death.deadPrefab, "world/tombstone");
  EXPECT_EQ(record.flat.render.visualRoot, "Visual");
  EXPECT_EQ(record.flat.combat.range, 2.5f);
  record.death.deadPrefab = "fx/smoke";
  record.SyncInspectorLayout();
  EXPECT_EQ(record.flat.death.deadPrefab, "fx/smoke");
}

TEST(UnitSettings, WithGroupsOffTheFlatValuesRuleExceptTheGroupReads) {
  UnitSettings record;
  record.useGroupedInspector = false;
  record.combat.range = 9;
  record.avoid.avoidRadius = 2;
  record.healer.baseHealPercentOfTargetMaxHp = 0.3f;
  record.render.visualRoot = "GroupVisual";
  record.SyncInspectorLayout();
  UnitSettingGroups seen = record.Resolved();
  // The group's 9 is ignored for the flat 6, while the three settings below are still read from
  // their groups.
  EXPECT_EQ(seen.combat.range, 6);
  EXPECT_EQ(seen.avoid.avoidRadius, 2);
  EXPECT_EQ(seen.healer.baseHealPercentOfTargetMaxHp, 0.3f);
  EXPECT_EQ(seen.render.visualRoot, "GroupVisual");
  EXPECT_FALSE(record._inspectorGroupsMigrated);
}

TEST(UnitSettings, ReadsBothStoredForms) {
  auto grouped = ReadUnitSettings(R"({"attackMode": "Ranged", "combat": {"attackInterval": 0.8},
                                      "pre": {"preCombatSpreadMaxX": 1}})",
                                  "grouped.json");
  ASSERT_TRUE(grouped) << grouped.error;
  // A file of groups alone is a record that woke once: the other groups hold the record defaults.
  EXPECT_EQ(grouped->combat.range, 6);
  EXPECT_EQ(grouped->combat.attackInterval, 0.8f);
  EXPECT_EQ(grouped->attackMode, UnitAttackMode::Ranged);
  // Syncing must not overwrite what the file gave: a file of groups counts as migrated, so 0.8
  // survives.
  grouped->SyncInspectorLayout();
  EXPECT_EQ(grouped->Resolved().combat.attackInterval, 0.8f);
  EXPECT_EQ(grouped->Resolved().pre.preCombatSpreadMaxX, 1);

  auto flat = ReadUnitSettings(
      R"({"useGroupedInspector": true, "range": 3, "moveSpeed": 7, "deadPrefab": "world/tombstone"})",
      "flat.json");
  ASSERT_TRUE(flat) << flat.error;
  // Flat keys leave the flag clear even with useGroupedInspector on, so the sync carries 3 and 7
  // into the groups.
  EXPECT_FALSE(flat->_inspectorGroupsMigrated);
  flat->SyncInspectorLayout();
  EXPECT_EQ(flat->combat.range, 3);
  EXPECT_EQ(flat->move.moveSpeed, 7);
  EXPECT_EQ(flat->Resolved().death.deadPrefab, "world/tombstone");
}

TEST(UnitSettings, BadFilesNameTheSettingAtFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{R"({"rnage": 3})", "u.json: $.rnage: unknown setting"},
                 Case{R"({"range": "far"})", "u.json: $.range: expected a number"},
                 Case{R"({"combat": {"range": true}})", "u.json: $.combat.range: expected a number"},
                 Case{R"({"preCombatSpread": false})", "u.json: $.preCombatSpread: unknown setting"},
                 Case{R"({"attackMode": "Sword"})", "u.json: $.attackMode: expected one of"}}) {
    SCOPED_TRACE(c.text);
    auto read = ReadUnitSettings(c.text, "u.json");
    EXPECT_FALSE(read);
    // A match at position 0 is a prefix test, so the list of names after "expected one of" may
    // change freely.
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
  }
}

}  // namespace
}  // namespace keg
