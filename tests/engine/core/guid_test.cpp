/*
 * Checks that generated Guids have the version 4 layout and do not repeat, and that their text
 * parses back. Guids come from a seeded Random, which makes them repeatable, or from the operating
 * system. Parsing is tried on both written forms, in either letter case, and on malformed text.
 */
#include "engine/core/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/random.h"

namespace keg {
namespace {

TEST(Guid, FormsAndVersionBits) {
  const std::regex hyphenated("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  Random rng(1);
  std::set<std::string> seen;
  for (int k = 0; k < 200; ++k) {
    // Odd rounds use the seeded generator and even ones the system source, so both meet the same
    // checks.
    Guid guid = k % 2 ? Guid::New(rng) : Guid::NewFromOs();
    std::string text = guid.ToString();
    EXPECT_TRUE(std::regex_match(text, hyphenated)) << text;
    EXPECT_EQ(guid.ToHex().size(), 32u);
    // Removing the four hyphens turns the 36 characters into the 32 of the hex form, compared
    // next.
    EXPECT_EQ(std::erase(text, '-'), 4u);
    EXPECT_EQ(text, guid.ToHex());
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);

  Random again(1);
  Random other(1);
  EXPECT_EQ(Guid::New(again), Guid::New(other));
}

TEST(Guid, ParseBothFormsOnly) {
  Random rng(4);
  Guid guid = Guid::New(rng);
  EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
  EXPECT_EQ(Guid::Parse(guid.ToHex()), guid);
  std::string upper = guid.ToString();
  // The cast to unsigned char comes first because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Guid::Parse(upper), guid);
  EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000")->IsEmpty());
  for (const char* bad : {"", "0000000-00000-0000-0000-000000000000", "g0000000000000000000000000000000",
                          "00000000-0000-0000-0000-00000000000", "00000000000000000000000000000000-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Guid::Parse(bad));
  }
}

}  // namespace
}  // namespace keg
