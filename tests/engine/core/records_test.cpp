/*
 * Checks how described structs are written to JSON and read back, and how untyped documents are
 * walked. The sample types cover the member kinds, and ToJson and FromJson are driven by their
 * descriptions, with the mode deciding what happens to a faulty value. Lenient keeps a default and
 * adds a warning, while Strict stops with one error naming the source and path. JsonDocument holds
 * parsed text and hands out elements, which can be walked by key or index or read into a struct.
 */
#include "engine/core/records.h"

#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace keg {
namespace {

// Carries no JSON macro, so it is written as its number; Role below is marked to be written by
// name.
enum class Rarity { Normal, Rare, Hero };
BOOST_DESCRIBE_ENUM(Rarity, Normal, Rare, Hero)
enum class Role { Tank, Melee };
BOOST_DESCRIBE_ENUM(Role, Tank, Melee)
KEG_JSON_ENUM_AS_NAME(Role)

struct Stats {
  // These defaults differ from zero so that a value kept by a lenient read can be told from one
  // that was cleared.
  float hp = 10;
  int attack = 1;
  bool operator==(const Stats&) const = default;
};
// The order of this list is the order of the keys in the written JSON.
BOOST_DESCRIBE_STRUCT(Stats, (), (hp, attack))
KEG_JSON_REQUIRED(Stats, hp, attack)

struct Unit {
  std::string id;
  Rarity rarity = Rarity::Normal;
  Role role = Role::Tank;
  int cost = 0;
  int64_t big = 0;
  uint32_t count = 0;
  double weight = 0;
  bool locked = false;
  std::optional<std::string> icon;
  std::vector<std::string> skills;
  std::map<std::string, int> bonuses;
  Stats stats;
  std::vector<Stats> levels;
  bool operator==(const Unit&) const = default;
};
BOOST_DESCRIBE_STRUCT(Unit, (),
                      (id, rarity, role, cost, big, count, weight, locked, icon, skills, bonuses, stats,
                       levels))
KEG_JSON_REQUIRED(Unit, id, cost, icon)

struct Named {
  std::string id;
};
BOOST_DESCRIBE_STRUCT(Named, (), (id))
struct Item : Named {
  int amount = 0;
};
// Naming the base here makes its members part of the record. They come first, so an Item writes id
// before amount.
BOOST_DESCRIBE_STRUCT(Item, (Named), (amount))

Unit SampleUnit() {
  // Sets members to values unlike their defaults, so that one skipped in writing or reading shows
  // up in the comparison. The sizes matter too: big exceeds 32 bits, and count exceeds the largest
  // int32_t. The second level is left at its defaults.
  Unit unit;
  unit.id = "맥주 \"keg\"\n";
  unit.rarity = Rarity::Hero;
  unit.role = Role::Melee;
  unit.cost = -3;
  unit.big = 9'000'000'000;
  unit.count = 4'000'000'000u;
  unit.weight = 0.25;
  unit.locked = true;
  unit.icon = "axe.png";
  unit.skills = {"rage", "cleave"};
  // Listed out of order on purpose of comparison: std::map sorts its keys, so the text has fire
  // before ice.
  unit.bonuses = {{"ice", 2}, {"fire", 1}};
  unit.stats = {0.1f, 7};
  unit.levels = {{1.5f, 2}, {}};
  return unit;
}

// In a raw string the backslashes are real characters, so the quote and the newline appear here as
// JSON escapes, while the Korean letters stand as plain UTF-8. Floats use a short text that reads
// back to the same value, 0.1 for 0.1f, and whole ones keep a decimal point, as in 10.0.
const char* const kSampleText =
    R"({"id":"맥주 \"keg\"\n","rarity":2,"role":"Melee","cost":-3,"big":9000000000,"count":4000000000,)"
    R"("weight":0.25,"locked":true,"icon":"axe.png","skills":["rage","cleave"],"bonuses":{"fire":1,"ice":2},)"
    R"("stats":{"hp":0.1,"attack":7},"levels":[{"hp":1.5,"attack":2},{"hp":10.0,"attack":1}]})";

TEST(Records, WritesMembersInOrderAndReadsThemBack) {
  EXPECT_EQ(ToJson(SampleUnit()), kSampleText);
  for (JsonMode mode : {JsonMode::Lenient, JsonMode::Strict}) {
    auto read = FromJson<Unit>(kSampleText, mode);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read, SampleUnit());
    EXPECT_TRUE(read.warnings.empty());
  }

  Unit bare;
  bare.id = "x";
  EXPECT_EQ(ToJson(bare),
            R"({"id":"x","rarity":0,"role":"Tank","cost":0,"big":0,"count":0,"weight":0.0,"locked":false,)"
            R"("icon":null,"skills":[],"bonuses":{},"stats":{"hp":10.0,"attack":1},"levels":[]})");
  EXPECT_EQ(ToJson(Item{{"gold"}, 5}), R"({"id":"gold","amount":5})");
  // The second argument asks for indented output, two spaces a level; without it there is no white
  // space.
  EXPECT_EQ(ToJson(Stats{2, 3}, true), "{\n  \"hp\": 2.0,\n  \"attack\": 3\n}");
  EXPECT_EQ(ToJson(std::vector<int>{1, 2}), "[1,2]");
}

TEST(Records, ScalarsKeepTheirValueThroughText) {
  Stats odd{std::numeric_limits<float>::quiet_NaN(), 0};
  // JSON has no NaN, so it is written as null.
  EXPECT_EQ(ToJson(odd), R"({"hp":null,"attack":0})");
  // The comparison is exact. 16777217 needs 25 bits, so the float already holds 16777216 before it
  // is written, and that is the value that must return.
  for (float value : {0.1f, 1.0f / 3, 16777217.0f, 3.4e38f, -1e-7f}) {
    auto back = FromJson<Stats>(ToJson(Stats{value, 0}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hp, value);
  }
  // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the output
  // stays valid UTF-8.
  std::string invalid = "a\xFF";
  EXPECT_EQ(ToJson(Named{invalid}), "{\"id\":\"a\xEF\xBF\xBD\"}");
}

TEST(Records, LenientKeepsDefaultsAndWarns) {
  auto read = FromJson<Unit>(
      R"({"id":null,"cost":"3","rarity":1,"stats":{"hp":"lots","attack":4},"skills":null,"newer":1,)"
      R"("levels":[{"hp":2},5],"bonuses":{"a":1,"b":"x"},"icon":7,"role":"Mage","count":-1})",
      JsonMode::Lenient, "save");
  ASSERT_TRUE(read) << read.error;
  // A null leaves the default without a warning, as for skills below. The unknown key newer is
  // passed over silently as well.
  EXPECT_EQ(read->id, "");
  EXPECT_EQ(read->cost, 0);
  EXPECT_EQ(read->rarity, Rarity::Rare);
  EXPECT_EQ(read->stats, (Stats{10, 4}));
  EXPECT_TRUE(read->skills.empty());
  // An array keeps its length: the element 5 is no object, so a default Stats takes its place and
  // later indexes do not shift. The first element has only hp, so attack stays 1.
  EXPECT_EQ(read->levels, (std::vector<Stats>{{2, 1}, {10, 1}}));
  // Unlike an array element, a map entry with a bad value is left out.
  EXPECT_EQ(read->bonuses, (std::map<std::string, int>{{"a", 1}}));
  EXPECT_EQ(read->icon, std::nullopt);
  EXPECT_EQ(read->role, Role::Tank);
  EXPECT_EQ(read->count, 0u);
  // Warnings follow the order in which members are described, not the order of the text: role
  // comes first here though it is near the end of the input.
  EXPECT_EQ(read.warnings, (std::vector<std::string>{
                               R"(save: $.role: expected one of "Tank", "Melee", found "Mage")",
                               R"(save: $.cost: expected an integer, found "3")",
                               R"(save: $.count: expected an integer from 0 to 4294967295, found -1)",
                               R"(save: $.icon: expected a string, found 7)",
                               R"(save: $.bonuses["b"]: expected an integer, found "x")",
                               R"(save: $.stats.hp: expected a number, found "lots")",
                               R"(save: $.levels[1]: expected an object, found 5)",
                           }));

  // A value a later version added to an enum survives stored data.
  EXPECT_EQ(static_cast<int>(FromJson<Unit>(R"({"rarity":7})")->rarity), 7);

  // A JSON null yields no value but also no error, so a caller can tell an absent record from
  // broken text by looking at error.
  auto null = FromJson<Unit>("null");
  EXPECT_FALSE(null);
  EXPECT_EQ(null.error, "");
  // Lenient forgives bad members, not a text that fails to parse or a root of the wrong kind.
  for (const char* broken : {"", "{", "[1,2]", "{\"id\":}"}) {
    auto bad = FromJson<Unit>(broken, JsonMode::Lenient, "save");
    EXPECT_FALSE(bad) << broken;
    EXPECT_TRUE(bad.error.starts_with("save: ")) << bad.error;
  }
}

// Each row holds one fault and the exact message for it. A path starts at $ for the root, so
// $.levels[1].attack is the member attack of the second element of levels. The row with 1e400 has
// no path, because the number exceeds a double and the text fails while parsing, before any member
// is read.
TEST(Records, StrictStopsAtTheFirstFaultWithWhereAndWhat) {
  struct Case {
    const char* text;
    // A std::string rather than a pointer, so that the comparison below is by content.
    std::string error;
  };
  const Case cases[] = {
      {R"({"id":"a","cost":1,"atack":2})", R"(units.json: $: unknown member "atack")"},
      {R"({"id":"a"})", R"(units.json: $: missing member "cost")"},
      {R"({"id":"a","cost":1,"levels":[{"hp":1,"attack":2},{"hp":1,"attack":"3"}]})",
       R"(units.json: $.levels[1].attack: expected an integer, found "3")"},
      {R"({"id":"a","cost":1,"levels":[{"hp":1}]})", R"(units.json: $.levels[0]: missing member "attack")"},
      {R"({"id":"a","cost":3.5})",
       "units.json: $.cost: expected an integer from -2147483648 to 2147483647, found 3.5"},
      {R"({"id":"a","cost":3000000000})",
       "units.json: $.cost: expected an integer from -2147483648 to 2147483647, found 3000000000"},
      {R"({"id":null,"cost":1})", "units.json: $.id: expected a string, found null"},
      {R"({"id":"a","cost":1,"skills":null})", "units.json: $.skills: expected an array, found null"},
      {R"({"id":"a","cost":1,"rarity":7})",
       "units.json: $.rarity: expected one of 0 (Normal), 1 (Rare), 2 (Hero), found 7"},
      {R"({"id":"a","cost":1,"role":"Mage"})",
       R"(units.json: $.role: expected one of "Tank", "Melee", found "Mage")"},
      {R"({"id":"a","cost":1,"bonuses":{"fire":true}})",
       R"(units.json: $.bonuses["fire"]: expected an integer, found true)"},
      {R"({"id":"a","cost":1,"stats":[]})", "units.json: $.stats: expected an object, found an array"},
      {R"({"id":"a","cost":1,"weight":1e400})", "units.json: number overflow parsing '1e400'"},
      {R"(["a"])", "units.json: $: expected an object, found an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = FromJson<Unit>(c.text, JsonMode::Strict, "units.json");
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error, c.error);
    // Strict reports through error alone and leaves the warnings empty.
    EXPECT_TRUE(read.warnings.empty());
  }

  auto syntax = FromJson<Unit>("{\n  \"id\": \"a\",\n}", JsonMode::Strict, "units.json");
  EXPECT_TRUE(syntax.error.starts_with("units.json: parse error at line 3, column 1")) << syntax.error;

  // Optional members may be absent; enums read by name or number; 2.0 is an integer.
  auto minimal =
      FromJson<Unit>(R"({"id":"a","cost":2.0,"rarity":"Hero","role":1,"stats":{"hp":1,"attack":2},)"
                     R"("skills":[]})",
                     JsonMode::Strict);
  ASSERT_TRUE(minimal) << minimal.error;
  EXPECT_EQ(minimal->cost, 2);
  EXPECT_EQ(minimal->rarity, Rarity::Hero);
  // Role is written by name but is still read from its number.
  EXPECT_EQ(minimal->role, Role::Melee);
  // KEG_JSON_REQUIRED lists icon for Unit, yet being a std::optional it may be left out even in
  // Strict mode.
  EXPECT_EQ(minimal->icon, std::nullopt);

  // Strict would refuse id as an unknown member if the members of the base were not included.
  auto inherited = FromJson<Item>(R"({"id":"gold","amount":3})", JsonMode::Strict);
  ASSERT_TRUE(inherited) << inherited.error;
  EXPECT_EQ(inherited->id, "gold");
}

TEST(JsonDocument, WalksArbitraryPayloads) {
  JsonDocument doc = JsonDocument::Parse(
      R"({"OrderID":"A-1","orderid":"exact","receipt":null,"note":"","items":[1,2.5,"x"],)"
      R"("extra":{"b":1,"a":[true]},"unit":{"hp":3,"attack":4}})");
  ASSERT_TRUE(doc.Ok()) << doc.Error();
  JsonElement root = doc.Root();
  // OrderID stands earlier in the text, but an exact match wins over one that ignores case.
  EXPECT_EQ(root["orderid"].AsString(), "exact");
  EXPECT_EQ(root["ORDERID"].AsString(), "A-1");  // no exact match: the first that matches ignoring case
  EXPECT_TRUE(root["receipt"].IsNull());
  // A member that is present with the value null exists; an absent one does not. String gives
  // nullopt for null and an empty string for empty text, so these stay distinct too.
  EXPECT_TRUE(root["receipt"].Exists());
  EXPECT_EQ(root["receipt"].String(), std::nullopt);
  EXPECT_EQ(root["note"].String(), "");
  EXPECT_FALSE(root["absent"].Exists());
  // Looking up a key or index in a missing element gives another missing element, so a chain needs
  // no check at each step.
  EXPECT_FALSE(root["absent"]["deeper"][3].Exists());
  EXPECT_EQ(root["absent"].AsString("none"), "none");

  JsonElement items = root["items"];
  EXPECT_EQ(items.Size(), 3u);
  EXPECT_EQ(items[0].Int(), 1);
  // 2.5 is a number but not a whole one, so Int gives nullopt and does not truncate.
  EXPECT_EQ(items[1].Int(), std::nullopt);
  EXPECT_EQ(items[1].AsNumber(), 2.5);
  EXPECT_EQ(items[2].AsString(), "x");
  EXPECT_FALSE(items[3].Exists());
  // An index below zero counts as missing, like one past the end; it does not count from the back.
  EXPECT_FALSE(items[-1].Exists());
  EXPECT_EQ(root["extra"].Raw(), R"({"b":1,"a":[true]})");
  // Keys keep the order of the text, b before a, and so does Raw.
  EXPECT_EQ(root["extra"].Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root["extra"]["a"][0].AsBool(), true);
  EXPECT_EQ(root["absent"].Raw(), "");

  auto unit = FromJson<Stats>(root["unit"], JsonMode::Strict, "reply");
  ASSERT_TRUE(unit) << unit.error;
  EXPECT_EQ(*unit, (Stats{3, 4}));

  // The document is a temporary that ends with this statement, so the next line reads through what
  // the element itself holds.
  JsonElement kept = JsonDocument::Parse(R"({"a":{"b":"still here"}})").Root()["a"];
  EXPECT_EQ(kept["b"].AsString(), "still here");  // the element keeps its document alive
}

TEST(JsonDocument, RefusesDeepAndHugeTexts) {
  // One level more than the 128 allowed; the same text with exactly 128 parses below.
  std::string deep(129, '[');
  deep += std::string(129, ']');
  JsonDocument tooDeep = JsonDocument::Parse(deep);
  EXPECT_FALSE(tooDeep.Ok());
  EXPECT_NE(tooDeep.Error().find("deeper than 128"), std::string::npos);
  EXPECT_FALSE(tooDeep.Root().Exists());
  EXPECT_TRUE(JsonDocument::Parse(std::string(128, '[') + std::string(128, ']')).Ok());
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(JsonDocument::Parse("[\"" + std::string(500, '[') + "\\\"\"]").Ok());

  // 33 << 20 is 34603008 letters, a flat text refused for its length alone.
  std::string huge = "\"" + std::string(33u << 20, 'a') + "\"";
  EXPECT_FALSE(JsonDocument::Parse(huge).Ok());
  // The refusal also reaches a typed read, even a lenient one, as an error that starts with the
  // source name.
  auto read = FromJson<Stats>(deep, JsonMode::Lenient, "save");
  EXPECT_FALSE(read);
  EXPECT_TRUE(read.error.starts_with("save: refused")) << read.error;
}

}  // namespace
}  // namespace keg

namespace keg {
namespace {

// Three members with JSON forms of their own: a vector is an array of numbers, a named reference
// is a plain string and a colour is an object. No member is marked as required, so Strict accepts
// texts that leave some out.
struct Placed {
  Vec3 offset{0, 1, 0};
  NamedRef<Stats> stats;
  Color tint;
};
BOOST_DESCRIBE_STRUCT(Placed, (), (offset, stats, tint))

TEST(Records, VectorsNamedReferencesAndColours) {
  auto read =
      FromJson<Placed>(R"({"offset": [1, 2.5, -3], "stats": "tank", "tint": {"g": 0.5}})", JsonMode::Strict);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read->offset, Vec3(1, 2.5f, -3));
  EXPECT_EQ(read->stats.name, "tank");
  EXPECT_FALSE(read->stats);  // named, not yet resolved
  // Only g is given; the other channels keep their default of 1, and writing spells out all four.
  EXPECT_EQ(read->tint, (Color{1, 0.5f, 1, 1}));
  EXPECT_EQ(ToJson(*read),
            R"({"offset":[1.0,2.5,-3.0],"stats":"tank","tint":{"r":1.0,"g":0.5,"b":1.0,"a":1.0}})");

  auto shortVector = FromJson<Placed>(R"({"offset": [1, 2]})", JsonMode::Strict, "p.json");
  // The message names the kind found, an array, while the expected part gives the needed length of
  // 3.
  EXPECT_EQ(shortVector.error, "p.json: $.offset: expected an array of 3 numbers, found an array");
  auto numberAsName = FromJson<Placed>(R"({"stats": 3})", JsonMode::Strict, "p.json");
  EXPECT_EQ(numberAsName.error, "p.json: $.stats: expected a name, found 3");
}

TEST(Records, ReadingOntoAStartKeepsWhatIsAbsent) {
  Placed start;
  // Differs from the member's own default of (0, 1, 0), so the result shows that absent members
  // come from the start value and not from a fresh Placed.
  start.offset = Vec3(4, 5, 6);
  auto document = JsonDocument::Parse(R"({"stats": "scout"})");
  auto read = FromJsonOnto(start, document.Root(), JsonMode::Strict);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read->offset, Vec3(4, 5, 6));
  EXPECT_EQ(read->stats.name, "scout");
}

}  // namespace
}  // namespace keg
