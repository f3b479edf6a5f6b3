// Finds the text a program ships, so that its glyphs can be baked ahead of time: the contents of
// double-quoted strings in C++ sources and JSON files, escapes decoded. C++ comments and character
// literals are skipped. It is a scan, not a parser; a glyph too many costs only atlas space.
#pragma once

#include <string>
#include <string_view>

namespace keg {

enum class SourceKind { Cpp, Json };

// Every code point inside quoted strings, in order of appearance (repeats included).
std::u32string CollectQuotedText(std::string_view source, SourceKind kind);

// What every atlas holds whatever the texts: printable ASCII, the replacement mark and a few symbols
// that numbers and prices are written with.
std::u32string BaseCharacterSet();

}  // namespace keg
