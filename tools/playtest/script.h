// A play script: one command a line, `#` to the end of the line is a comment.
//
//   tap "시작"            # a quoted word is visible text; a part of it is enough
//   drag Board/Slot1 Board/Slot5
//   wait 0.5
//
// Words are split at spaces; "..." keeps spaces and takes \" and \\ inside. Every line is checked
// before the first one runs, so that a typo on line 40 does not surface after a minute of play.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_event.h"
#include "playtest/loopback_backend.h"

namespace keg::playtest {

struct Word {
  std::string text;
  bool quoted = false;
  bool operator==(const Word&) const = default;
};

struct Command {
  int line = 0;        // 1-based, in the script's file
  std::string source;  // the line as written, without its comment
  std::string name;    // "tap"
  std::vector<Word> args;
};

struct ParsedScript {
  std::vector<Command> commands;
  // "line 3: tap takes TARGET", one for each line that cannot run.
  std::vector<std::string> errors;
};

ParsedScript ParseScript(std::string_view text);
// The words of one line, or an error for an unterminated quote.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error);

// What `serve MODE` makes the loopback backend do; nothing for a name it does not know. "rival"
// and "expire" are not behaviours and answer nothing here.
std::optional<LoopbackBackend::Behaviour> ServeBehaviourNamed(std::string_view mode);

// The keys `key` presses: "backspace", "enter", ... Key::Unknown for any other name.
Key KeyNamed(std::string_view name);

// How a command is written, for error messages: "tap TARGET".
std::string_view Usage(std::string_view command);

}  // namespace keg::playtest
