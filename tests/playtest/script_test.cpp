/*
 * Feeds small scripts to ParseScript and checks the two lists it returns, commands and errors. The
 * first test pins down how a good script is cut into words: comments, quotes, escapes, line
 * endings and line numbers. The second puts one bad line at a time between two good ones and
 * checks the exact message, so a change of wording in the parser has to be made here too.
 */
#include "playtest/script.h"

#include <gtest/gtest.h>

namespace keg::playtest {
namespace {

TEST(PlayScript, ReadsCommandsWordsAndLineNumbers) {
  ParsedScript script = ParseScript(
      "# a comment line\n"
      "\n"
      "tap \"게임 시작\"   # taps the text\n"
      "drag Board/Slot1 540,960\n"
      "until \"a # in quotes\" 2.5\r\n"
      "type 바이킹 이름\n"
      "expect \"say \\\"hi\\\" \\\\ bye\"\n"
      "  state  ");
  // The message after << is evaluated only on failure, so front() is never called on an empty
  // list.
  ASSERT_TRUE(script.errors.empty()) << script.errors.front();
  ASSERT_EQ(script.commands.size(), 6u);

  const Command& tap = script.commands[0];
  EXPECT_EQ(tap.line, 3);
  EXPECT_EQ(tap.name, "tap");
  // The kept source stops before the trailing comment and the spaces in front of it.
  EXPECT_EQ(tap.source, "tap \"게임 시작\"");
  EXPECT_EQ(tap.args, (std::vector<Word>{{"게임 시작", true}}));

  EXPECT_EQ(script.commands[1].args, (std::vector<Word>{{"Board/Slot1", false}, {"540,960", false}}));
  // A # inside quotes is text, and the carriage return before the newline does not stick to 2.5.
  EXPECT_EQ(script.commands[2].args, (std::vector<Word>{{"a # in quotes", true}, {"2.5", false}}));
  // type takes the rest of the line, spaces and all.
  EXPECT_EQ(script.commands[3].args, (std::vector<Word>{{"바이킹 이름", false}}));
  EXPECT_EQ(script.commands[4].args, (std::vector<Word>{{"say \"hi\" \\ bye", true}}));
  EXPECT_EQ(script.commands[5].line, 8);
  EXPECT_TRUE(script.commands[5].args.empty());
}

TEST(PlayScript, ReportsEveryBadLineBeforeAnyRuns) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"tapp Start", "unknown command 'tapp'"},
      {"\"tap\" Start", "unknown command 'tap'"},
      {"tap", "expected tap TARGET [SECONDS]"},
      {"tap Start slowly", "SECONDS must be a number, not 'slowly'"},
      {"drag Board/Slot1", "expected drag TARGET TARGET [hold]"},
      {"drag Board/Slot1 Board/Slot2 later", "a drag ends with 'hold' or nothing, not 'later'"},
      {"release now", "expected release"},
      {"state now", "expected state"},
      {"wait soon", "SECONDS must be a number, not 'soon'"},
      {"until Start later", "SECONDS must be a number, not 'later'"},
      {"until hp ~ 3", "OP must be one of == != < <= > >=, not '~'"},
      {"until hp > 3 soon", "SECONDS must be a number, not 'soon'"},
      {"wait 1e", "SECONDS must be a number, not '1e'"},
      {"clock nan", "HOURS must be a number, not 'nan'"},
      {"monkey 2.5", "STEPS must be a whole number, not '2.5'"},
      {"monkey -3", "STEPS must be a whole number, not '-3'"},
      {"bot all", "WAVES must be a whole number, not 'all'"},
      {"expect \"open", "a quote is not closed"},
      {"fault moon error", "no service is called 'moon'"},
      {"fault ads sometimes", "no fault is called 'sometimes'"},
  };
  for (const Case& c : cases) {
    // The good lines on both sides prove that the error carries the right line number and that
    // parsing goes on after it: two commands survive.
    ParsedScript script = ParseScript(std::string("state\n") + c.line + "\nstate\n");
    ASSERT_EQ(script.errors.size(), 1u) << c.line;
    EXPECT_EQ(script.errors[0], std::string("line 2: ") + c.error) << c.line;
    EXPECT_EQ(script.commands.size(), 2u) << c.line;
  }
}

}  // namespace
}  // namespace keg::playtest
