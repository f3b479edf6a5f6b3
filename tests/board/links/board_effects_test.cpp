/*
 * Checks two pure functions of the board links without building a board: finding runs of equal ids
 * in rows, and combining effect factors into one damage multiplier. Each expectation is a plain
 * input and output pair.
 */
#include "board/links/board_effects.h"

#include <gtest/gtest.h>

namespace keg::test {
namespace {

TEST(BoardLinks, OnlyTheFirstThreeCellsOfARowLink) {
  using Cells = std::vector<std::string>;
  struct Case {
    const char* what;
    Cells cells;
    int cols;
    std::vector<int> links;
  };
  // In the four-column case the first row reads A, B, C and finds nothing, since the second C is
  // in the fourth cell. The second row reads D, D, E and gives the single link of 2.
  const Case cases[] = {
      {"three equal", {"A", "A", "A"}, 3, {3}},
      {"a pair first", {"A", "A", "B"}, 3, {2}},
      {"a pair after an empty cell", {"", "B", "B"}, 3, {2}},
      {"split by another", {"A", "B", "A"}, 3, {}},
      {"empty cells never link", {"", "", ""}, 3, {}},
      {"the fourth cell of a row never links", {"A", "B", "C", "C", "D", "D", "E", "E"}, 4, {2}},
      {"a trailing part row is not read", {"A", "A", "A", "B", "B"}, 3, {3}},
      {"fewer than three columns find nothing", {"A", "A", "A", "A"}, 2, {}},
      {"nor do none", {"A", "A", "A"}, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindHorizontalLinks(c.cells, c.cols), c.links) << c.what;
}

TEST(BoardLinks, DamageFactorMultipliesPositiveFactorsOfDamageEffectsOnly) {
  BoardEffectDef damage;
  damage.multValue = 1.1f;
  BoardEffectDef broken;
  broken.multValue = 0;
  BoardEffectDef hp;
  hp.effectType = BoardEffectType::GlobalHpMult;
  hp.multValue = 3;
  // A factor of 0 is skipped instead of wiping out the product, and the health effect's 3 is
  // ignored, leaving 1.21. With no effects the result is the neutral 1.
  EXPECT_FLOAT_EQ(BoardDamageMultiplier({&damage, &damage, &broken, &hp}), 1.1f * 1.1f);
  EXPECT_FLOAT_EQ(BoardDamageMultiplier({}), 1);
}

}  // namespace
}  // namespace keg::test
