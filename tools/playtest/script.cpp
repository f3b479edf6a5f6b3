/*
 * Turns the text of a play script into commands and error messages, without running anything.
 * ParseScript goes line by line: the comment and outer blanks come off, SplitWords cuts the rest
 * into words, the first word picks a row of the grammar table, then the number and the form of the
 * arguments are checked. A line that fails a step adds one error, is left out of the commands and
 * does not stop the parse, so one pass can report several bad lines.
 */
#include "playtest/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/service_fault.h"

namespace keg::playtest {
namespace {

// minArgs and maxArgs count the words after the command's name, both limits included. usage
// doubles as the error text when the count is outside them.
struct Grammar {
  std::string_view name;
  int minArgs;
  int maxArgs;
  std::string_view usage;
};

// A command needs a row here to be recognised at all. Rules beyond the count belong in
// CheckArguments, which accepts a command it has no case for.
constexpr std::array kGrammar{
    Grammar{"tap", 1, 2, "tap TARGET [SECONDS]"},
    Grammar{"drag", 2, 3, "drag TARGET TARGET [hold]"},
    Grammar{"release", 0, 0, "release"},
    Grammar{"type", 1, 1, "type TEXT"},
    Grammar{"key", 1, 2, "key backspace|delete|enter|escape|tab|left|right|home|end|back [TIMES]"},
    Grammar{"wait", 1, 1, "wait SECONDS"},
    Grammar{"until", 1, 4, "until TARGET [SECONDS] or until KEY OP VALUE [SECONDS]"},
    Grammar{"expect", 1, 1, "expect TARGET"},
    Grammar{"absent", 1, 1, "absent TARGET"},
    Grammar{"state", 0, 0, "state"},
    Grammar{"memory", 0, 0, "memory"},
    Grammar{"check", 3, 3, "check KEY OP VALUE"},
    Grammar{"note", 1, 1, "note KEY"},
    Grammar{"change", 3, 3, "change KEY OP VALUE"},
    Grammar{"look", 0, 0, "look"},
    Grammar{"screenshot", 1, 1, "screenshot FILE.png"},
    Grammar{"bot", 0, 1, "bot [WAVES]"},
    Grammar{"spin", 1, 3, "spin UNIT [UNIT] [UNIT]"},
    Grammar{"monkey", 1, 1, "monkey STEPS"},
    Grammar{"relaunch", 0, 0, "relaunch"},
    Grammar{"crash", 0, 0, "crash"},
    Grammar{"clock", 1, 1, "clock HOURS"},
    Grammar{"fault", 2, 2, "fault backend|billing|ads|storage|analytics none|error|silent|off"},
    Grammar{"store", 2, 2, "store KEY TEXT"},
    Grammar{"serve", 1, 3,
            "serve answer|refuse|hangup|stall|500|503|garbage|empty|redirect [CALL], serve expire, serve "
            "rival NAME WAVE"},
};

using Behaviour = LoopbackBackend::Behaviour;
// The written size must match the rows: with too few, the rest would be pairs with an empty name,
// which an empty word would match.
constexpr std::array<std::pair<std::string_view, Behaviour>, 9> kServeModes{{
    {"answer", Behaviour::Answer},
    {"hangup", Behaviour::HangUp},
    {"stall", Behaviour::Stall},
    {"500", Behaviour::Fail500},
    {"503", Behaviour::FailWithError},
    {"garbage", Behaviour::NotJson},
    {"empty", Behaviour::EmptySuccess},
    {"redirect", Behaviour::Redirect},
    {"refuse", Behaviour::Refuse},
}};

const Grammar* FindGrammar(std::string_view name) {
  for (const auto& g : kGrammar)
    if (g.name == name) return &g;
  return nullptr;
}

// The whole word has to parse, so `5s` fails. from_chars also reads `inf` and `nan`, which
// isfinite turns down; negative numbers pass.
bool IsNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

// `2.5` fails because the parse stops at the dot, `-1` fails the sign test, and a number too big
// for int comes back as an error.
bool IsCount(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= 0;
}

// What the arguments of a well-formed command must look like beyond their count.
std::string CheckArguments(const Command& command) {
  // ParseScript checks the count before calling this, which is why args[0] is read below without a
  // test. The two helpers accept an argument that was left out, so optional ones need no case of
  // their own.
  auto number = [&](size_t i, std::string_view what) -> std::string {
    if (i < command.args.size() && !IsNumber(command.args[i].text))
      return std::string(what) + " must be a number, not '" + command.args[i].text + "'";
    return {};
  };
  auto whole = [&](size_t i, std::string_view what) -> std::string {
    if (i < command.args.size() && !IsCount(command.args[i].text))
      return std::string(what) + " must be a whole number, not '" + command.args[i].text + "'";
    return {};
  };
  if (command.name == "tap") return number(1, "SECONDS");
  if (command.name == "wait" || command.name == "clock")
    return number(0, command.name == "wait" ? "SECONDS" : "HOURS");
  if (command.name == "until") {
    // One or two words wait for a target, three or four for a check to hold.
    if (command.args.size() < 3) return number(1, "SECONDS");
    if (!IsCheckOp(command.args[1].text))
      return "OP must be one of == != < <= > >=, not '" + command.args[1].text + "'";
    return number(3, "SECONDS");
  }
  if (command.name == "monkey") return whole(0, "STEPS");
  if (command.name == "key") {
    if (KeyNamed(command.args[0].text) == Key::Unknown)
      return "no key is called '" + command.args[0].text + "'";
    return whole(1, "TIMES");
  }
  if (command.name == "bot") return whole(0, "WAVES");
  if (command.name == "drag" && command.args.size() > 2 && command.args[2].text != "hold")
    return "a drag ends with 'hold' or nothing, not '" + command.args[2].text + "'";
  if (command.name == "serve") {
    // rival and expire are handled first because they have no row in kServeModes and would be
    // turned down as unknown. Of the modes in that table, `refuse` must stand alone and the others
    // may name one call.
    const std::string& mode = command.args[0].text;
    const size_t count = command.args.size();
    if (mode == "rival") return count == 3 ? whole(2, "WAVE") : "expected serve rival NAME WAVE";
    if (mode == "expire") return count == 1 ? std::string() : "serve expire takes nothing more";
    if (!ServeBehaviourNamed(mode)) return "the loopback backend cannot '" + mode + "'";
    if (count > 2 || (mode == "refuse" && count > 1)) return "serve " + mode + " takes at most a call's name";
    return {};
  }
  if (command.name == "fault") {
    ServiceFaults faults;
    if (!faults.Find(command.args[0].text)) return "no service is called '" + command.args[0].text + "'";
    if (!ParseServiceFault(command.args[1].text)) return "no fault is called '" + command.args[1].text + "'";
  }
  return {};
}

// The line without its comment: a # outside quotes starts one.
std::string_view StripComment(std::string_view line) {
  // Inside quotes a backslash hides the next character, so \" does not end the quote. Outside them
  // a # counts even in the middle of a word: `tap Slot#1` becomes `tap Slot`.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == '#' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

constexpr std::array<std::pair<std::string_view, Key>, 10> kKeyNames{{
    {"backspace", Key::Backspace},
    {"delete", Key::Delete},
    {"enter", Key::Enter},
    {"escape", Key::Escape},
    {"tab", Key::Tab},
    {"left", Key::Left},
    {"right", Key::Right},
    {"home", Key::Home},
    {"end", Key::End},
    {"back", Key::Back},
}};

}  // namespace

bool IsCheckOp(std::string_view op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// CheckArguments takes Key::Unknown as the sign of a bad name, so no row of the table may map to
// it.
Key KeyNamed(std::string_view name) {
  for (const auto& [known, key] : kKeyNames)
    if (known == name) return key;
  return Key::Unknown;
}

// After a false return, words still holds what was read before the open quote. A quote opens only
// at the start of a word and is an ordinary character further in. The closing one ends the word
// even without a space after it, so "a"b gives two words, and "" gives one empty quoted word.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    Word word;
    if (c == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size()) d = line[i++];
        word.text += d;
      }
      if (!closed) {
        error = "a quote is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.text += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

std::optional<Behaviour> ServeBehaviourNamed(std::string_view mode) {
  for (const auto& [name, behaviour] : kServeModes)
    if (name == mode) return behaviour;
  return std::nullopt;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int lineNumber = 0;
  // With <= the loop also runs for empty text and for the empty piece after a final line break,
  // both skipped as empty lines. On the last piece, end is the text's size, so start moves past it
  // and the loop ends.
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::string_view line = Trim(StripComment(raw));
    if (line.empty()) continue;

    auto fail = [&](const std::string& why) {
      script.errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
    };
    std::vector<Word> words;
    std::string error;
    if (!SplitWords(line, words, error)) {
      fail(error);
      continue;
    }
    Command command;
    command.line = lineNumber;
    command.source = std::string(line);
    command.name = words.front().text;
    command.args.assign(words.begin() + 1, words.end());
    const Grammar* grammar = words.front().quoted ? nullptr : FindGrammar(command.name);
    if (!grammar) {
      fail("unknown command '" + command.name + "'");
      continue;
    }
    int count = static_cast<int>(command.args.size());
    // `type` takes the rest of the line, so that `type hello world` types both words.
    if (command.name == "type" && count > 1 && !command.args.front().quoted) {
      // The text is cut from the line, not joined from the words, so several spaces in a row
      // survive, and quotes or backslashes stay as written. With a quoted first argument this step
      // is skipped, and `type "a" b` fails the count below.
      command.args = {Word{std::string(Trim(line.substr(command.name.size()))), false}};
      count = 1;
    }
    if (count < grammar->minArgs || count > grammar->maxArgs) {
      fail("expected " + std::string(grammar->usage));
      continue;
    }
    if (std::string why = CheckArguments(command); !why.empty()) {
      fail(why);
      continue;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

std::string_view Usage(std::string_view command) {
  const Grammar* grammar = FindGrammar(command);
  return grammar ? grammar->usage : std::string_view();
}

}  // namespace keg::playtest
