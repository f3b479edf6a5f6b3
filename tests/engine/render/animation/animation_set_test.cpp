/*
 * Loads the project's animation folders into one AnimationSet and checks both outcomes of a
 * lookup: names that exist leave missing() empty, and names that don't return nothing and are
 * listed there.
 */
#include "engine/render/animation/animation_set.h"

#include <gtest/gtest.h>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"

namespace keg {
namespace {

TEST(AnimationSet, FindsTheShippedAnimationsAndListsNamesItLacksOnce) {
  auto set = AnimationSet::LoadFolders(AssetPath("data/animations"), AssetPath("data/animators"));
  auto unit = set->Controller("unit");
  ASSERT_TRUE(unit);
  EXPECT_GE(unit->FindState("Idle"), 0);
  EXPECT_TRUE(set->Clip("unit_walk"));
  EXPECT_TRUE(set->missing().empty());

  ScopedLogSink quiet([](LogLevel, std::string_view) {});
  EXPECT_FALSE(set->Controller("troll"));
  // Repeats the failed lookup on purpose: missing() must still hold one entry for it.
  EXPECT_FALSE(set->Controller("troll"));
  EXPECT_FALSE(set->Clip("troll_roar"));
  EXPECT_EQ(set->missing(), (std::vector<std::string>{"animator troll", "clip troll_roar"}));
}

}  // namespace
}  // namespace keg
