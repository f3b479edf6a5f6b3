// Guid: a random 128-bit identifier (version 4), for device ids, order ids and request keys.
//
//   Guid::New(GameRandom()).ToString()   // "3f2b8c1e-9a4d-4e7f-b215-6c0d8e9fa123", replayable
//   Guid::NewFromOs().ToHex()            // "3f2b8c1e9a4d4e7fb2156c0d8e9fa123", unpredictable
//
// Use the seeded form for anything a replay must reproduce, the OS form for ids that must not
// collide across devices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keg {

class Random;

struct Guid {
  std::array<uint8_t, 16> bytes{};

  static Guid New(Random& random);
  static Guid NewFromOs();
  // Either form, in either case; nullopt for anything else.
  static std::optional<Guid> Parse(std::string_view text);

  std::string ToString() const;  // 36 characters, lower case, hyphenated 8-4-4-4-12
  std::string ToHex() const;     // 32 lower-case hex digits
  bool IsEmpty() const { return *this == Guid{}; }
  bool operator==(const Guid&) const = default;
};

}  // namespace keg
