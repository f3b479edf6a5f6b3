// What every fuzz target shares: the entry point libFuzzer calls, and a reader that takes a few
// choices off the front of the input and leaves the rest as text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace keg::fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : _text(reinterpret_cast<const char*>(data), size) {
    // Millions of inputs would bury any real report under the log's lines about them.
    static ScopedLogSink quiet([](LogLevel, std::string_view) {});
  }

  // The next byte, or 0 once the input is used up.
  uint8_t Byte() {
    if (_text.empty()) return 0;
    auto byte = static_cast<uint8_t>(_text.front());
    _text.remove_prefix(1);
    return byte;
  }
  template <class T>
  T Number() {
    T value{};
    size_t taken = std::min(sizeof(T), _text.size());
    std::memcpy(&value, _text.data(), taken);
    _text.remove_prefix(taken);
    return value;
  }
  // Text up to the next NUL, which is used up; the rest when there is none.
  std::string_view Part() {
    size_t end = _text.find('\0');
    std::string_view part = _text.substr(0, end);
    _text.remove_prefix(end == std::string_view::npos ? _text.size() : end + 1);
    return part;
  }
  std::string_view Rest() const { return _text; }

 private:
  std::string_view _text;
};

// A property of the code under test that did not hold: the fuzzer keeps the input that broke it.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace keg::fuzz
