/*
 * Turns a pattern and a list of type-erased arguments into text. Compose walks the pattern once,
 * reads a placeholder with ReadPlaceholder, writes its argument with AppendArg and widens the
 * result with Pad. TryFormatArgs stops at the first fault, while FormatArgs keeps the faulty text
 * in place and logs the pattern. The only state that outlives a call is the mutex-guarded set of
 * patterns already logged.
 */
#include "engine/core/format.h"

#include <cmath>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/text.h"

namespace keg {
namespace {

using namespace number_format;

// Limits the width in both directions, so a mistyped one cannot fill memory with spaces; beyond it
// the placeholder counts as bad.
constexpr int kMaxWidth = 1000;
constexpr size_t kMaxReportedPatterns = 256;
constexpr std::string_view kVectorSpec = "F2";

// Can fail after writing part of its text: a vector with a bad spec has already added "(". The
// caller must cut out back to its old length or throw it away. Bool and text ignore the spec.
bool AppendArg(std::string& out, const FormatArg& arg, std::string_view spec) {
  using Kind = FormatArg::Kind;
  switch (arg.kind) {
    case Kind::Int:
      return AppendInt(out, arg.i, spec);
    case Kind::UInt:
      return AppendUInt(out, arg.u, spec);
    case Kind::Float:
      return AppendFloat(out, static_cast<float>(arg.d), spec);
    case Kind::Double:
      return AppendDouble(out, arg.d, spec);
    case Kind::Bool:
      out += arg.b ? "True" : "False";
      return true;
    case Kind::Text:
      out += arg.Text();
      return true;
    case Kind::Enum: {
      bool numeric = spec == "D" || spec == "d" || arg.text.empty();
      if (!numeric) {
        out += arg.text;
        return true;
      }
      return AppendInt(out, arg.i, {});
    }
    case Kind::Vec2:
    case Kind::Vec3: {
      std::string_view each = spec.empty() ? kVectorSpec : spec;
      int count = arg.kind == Kind::Vec2 ? 2 : 3;
      out += '(';
      for (int k = 0; k < count; ++k) {
        if (k > 0) out += ", ";
        if (!AppendFloat(out, arg.v[k], each)) return false;
      }
      out += ')';
      return true;
    }
  }
  return false;
}

// Measures only what follows start, a byte offset. For "30", width 5 puts three spaces in front
// and -5 puts three behind; longer text is not cut.
void Pad(std::string& out, size_t start, int width) {
  int length = Utf16Length(std::string_view(out).substr(start));
  int missing = std::abs(width) - length;
  if (missing <= 0) return;
  if (width > 0)
    out.insert(start, missing, ' ');
  else
    out.append(missing, ' ');
}

struct Placeholder {
  int index = 0;
  int width = 0;
  std::string_view spec;
  size_t end = 0;  // just past the closing brace
};

// Reads "{index[,width][:spec]}" starting at the opening brace.
std::optional<Placeholder> ReadPlaceholder(std::string_view pattern, size_t open) {
  Placeholder placeholder;
  size_t close = pattern.find('}', open);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view inside = pattern.substr(open + 1, close - open - 1);
  // The colon is looked for before the comma because a spec may hold commas itself: "0,8:#,##0"
  // gives the spec "#,##0", then index 0 and width 8.
  size_t colon = inside.find(':');
  if (colon != std::string_view::npos) {
    placeholder.spec = inside.substr(colon + 1);
    inside = inside.substr(0, colon);
  }
  size_t comma = inside.find(',');
  auto index = ParseInt(inside.substr(0, comma));
  if (!index || *index < 0 || inside.substr(0, comma).find_first_of("+-") != std::string_view::npos)
    return std::nullopt;
  placeholder.index = *index;
  if (comma != std::string_view::npos) {
    auto width = ParseInt(inside.substr(comma + 1));
    if (!width || std::abs(*width) > kMaxWidth) return std::nullopt;
    placeholder.width = *width;
  }
  placeholder.end = close + 1;
  return placeholder;
}

// Writes the pattern with its placeholders filled. With keepGoing, a bad or unfilled placeholder
// is copied as written and the rest still formats; without, the first one stops the work.
bool Compose(std::string& out, std::string_view pattern, std::span<const FormatArg> args, bool keepGoing) {
  bool ok = true;
  size_t k = 0;
  while (k < pattern.size()) {
    size_t brace = pattern.find_first_of("{}", k);
    if (brace == std::string_view::npos) {
      out += pattern.substr(k);
      break;
    }
    out += pattern.substr(k, brace - k);
    char c = pattern[brace];
    // "{{0}}" comes out as "{0}" and never reaches ReadPlaceholder.
    if (brace + 1 < pattern.size() && pattern[brace + 1] == c) {
      out += c;
      k = brace + 2;
      continue;
    }
    if (c == '}') {
      ok = false;
      if (!keepGoing) return false;
      out += c;
      k = brace + 1;
      continue;
    }
    auto placeholder = ReadPlaceholder(pattern, brace);
    size_t start = out.size();
    bool filled = placeholder && placeholder->index < static_cast<int>(args.size()) &&
                  AppendArg(out, args[placeholder->index], placeholder->spec);
    if (!filled) {
      ok = false;
      if (!keepGoing) return false;
      // Drops what AppendArg wrote before it failed, or half a value would stand in front of the
      // copied placeholder.
      out.resize(start);
      // An unreadable placeholder is copied through its closing brace, or to the end of the
      // pattern if it has none: "{x} {0}" keeps "{x}" and still fills "{0}".
      size_t end = placeholder ? placeholder->end : pattern.size();
      if (!placeholder) {
        size_t close = pattern.find('}', brace);
        if (close != std::string_view::npos) end = close + 1;
      }
      out += pattern.substr(brace, end - brace);
      k = end;
      continue;
    }
    Pad(out, start, placeholder->width);
    k = placeholder->end;
  }
  return ok;
}

// A pattern that fails is usually formatted every frame; one line about it is enough.
void ReportOnce(std::string_view pattern) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  {
    std::lock_guard lock(mutex);
    // Once the set is full, new patterns go unlogged, so patterns built at run time cannot grow it
    // forever. The lock covers the set only; logging happens after it is released.
    if (reported.contains(pattern) || reported.size() >= kMaxReportedPatterns) return;
    reported.emplace(pattern);
  }
  LogWarning("Format: bad placeholder or missing argument in \"" + std::string(pattern) + "\"");
}

}  // namespace

bool TryFormatArgs(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
  // Built apart from out, so a failure leaves out untouched, and pattern may even point into it.
  std::string composed;
  if (!Compose(composed, pattern, args, false)) return false;
  out = std::move(composed);
  return true;
}

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  if (!Compose(out, pattern, args, true)) ReportOnce(pattern);
  return out;
}

}  // namespace keg
