// Format patterns as texts and data carry them, over arguments of every kind: any pattern formats
// or is refused, and valid UTF-8 in gives valid UTF-8 out.
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keg;
  fuzz::Input input(data, size);
  auto whole = input.Number<int64_t>();
  auto real = input.Number<double>();
  auto single = input.Number<float>();
  bool flag = input.Byte() & 1;
  Vec2 point{input.Number<float>(), input.Number<float>()};
  std::string_view word = input.Part();
  std::string_view pattern = input.Rest();
  std::string out;
  bool valid = IsValidUtf8(pattern) && IsValidUtf8(word);
  if (TryFormat(out, pattern, whole, real, single, flag, word, point, static_cast<uint64_t>(whole)) &&
      valid && !IsValidUtf8(out))
    fuzz::Broken("valid UTF-8 in gave invalid UTF-8 out");
  return 0;
}
