/*
 * Makes 16-byte identifiers and turns them into hex text and back. Both makers fill the bytes from
 * four 32-bit words, one from a seeded generator and one from the operating system, then pass them
 * through Stamped. ToString and ToHex share one writer that differs only in the hyphens.
 */
#include "engine/core/guid.h"

#include <algorithm>
#include <random>

#include "engine/core/random.h"

namespace keg {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr size_t kHyphenAfter[] = {4, 6, 8, 10};  // byte counts before each hyphen

// Marks the bytes as a random (version 4, RFC 4122 variant) identifier.
Guid Stamped(Guid guid) {
  // Only six bits are fixed; the other 122 stay random. Byte 6 keeps its low half, so 0xAB becomes
  // 0x4B, and byte 8 keeps its low six bits, so 0xFF becomes 0xBF.
  guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
  guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
  return guid;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Hex(const Guid& guid, bool hyphens) {
  std::string text;
  for (size_t k = 0; k < guid.bytes.size(); ++k) {
    if (hyphens && std::find(std::begin(kHyphenAfter), std::end(kHyphenAfter), k) != std::end(kHyphenAfter))
      text += '-';
    text += kHexDigits[guid.bytes[k] >> 4];
    text += kHexDigits[guid.bytes[k] & 0x0F];
  }
  return text;
}

}  // namespace

Guid Guid::New(Random& random) {
  Guid guid;
  for (size_t k = 0; k < guid.bytes.size(); k += 4) {
    // Each id takes exactly four draws; changing that would shift every later draw from the same
    // generator and break replays. The shifts store the low byte first on any machine: 0x11223344
    // becomes 44 33 22 11.
    uint32_t word = random.NextU32();
    for (size_t b = 0; b < 4; ++b) guid.bytes[k + b] = static_cast<uint8_t>(word >> (8 * b));
  }
  return Stamped(guid);
}

Guid Guid::NewFromOs() {
  std::random_device device;
  Guid guid;
  for (size_t k = 0; k < guid.bytes.size(); k += 4) {
    uint32_t word = device();
    for (size_t b = 0; b < 4; ++b) guid.bytes[k + b] = static_cast<uint8_t>(word >> (8 * b));
  }
  return Stamped(guid);
}

// The length picks the form. The version and variant digits are not checked, so ids stamped
// differently parse too.
std::optional<Guid> Guid::Parse(std::string_view text) {
  bool hyphenated = text.size() == 36;
  if (!hyphenated && text.size() != 32) return std::nullopt;
  if (hyphenated && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-'))
    return std::nullopt;
  Guid guid;
  size_t at = 0;
  for (auto& byte : guid.bytes) {
    if (hyphenated && text[at] == '-') ++at;
    int high = HexValue(text[at]), low = HexValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    byte = static_cast<uint8_t>(high << 4 | low);
    at += 2;
  }
  return guid;
}

std::string Guid::ToString() const {
  return Hex(*this, true);
}

std::string Guid::ToHex() const {
  return Hex(*this, false);
}

}  // namespace keg
