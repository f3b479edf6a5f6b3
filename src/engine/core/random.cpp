#include "engine/core/random.h"

namespace keg {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
// Any odd stream constant works; this one is fixed so that old seeds keep their sequences.
constexpr uint64_t kStream = 0x9e3779b97f4a7c15ull;
constexpr float kFloat01Steps = 16777215.0f;  // 2^24 - 1
constexpr float kBelowOneScale = 1.0f / 16777216.0f;

uint32_t RotateRight(uint32_t value, unsigned by) {
  return (value >> by) | (value << ((32u - by) & 31u));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  _state = 0;
  _increment = (kStream << 1u) | 1u;
  NextU32();
  _state += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = _state;
  _state = old * kMultiplier + _increment;
  auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  return RotateRight(shifted, static_cast<unsigned>(old >> 59u));
}

uint64_t Random::NextU64() {
  uint64_t high = NextU32();
  return (high << 32u) | NextU32();
}

// Lemire's multiply-and-reject: unbiased, and usually a single draw.
uint32_t Random::BelowU32(uint32_t range) {
  uint64_t product = static_cast<uint64_t>(NextU32()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32u);
}

int Random::Int(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span of two ints can exceed INT_MAX but always fits 32 unsigned bits.
  auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + BelowU32(range));
}

float Random::Float01() {
  return static_cast<float>(NextU32() >> 8u) / kFloat01Steps;
}

float Random::FloatBelowOne() {
  return static_cast<float>(NextU32() >> 8u) * kBelowOneScale;
}

float Random::Range(float a, float b) {
  float t = Float01();
  // a + (b - a) * 1 can miss b by a rounding step.
  if (t == 1.0f) return b;
  return a + (b - a) * t;
}

Vec2 Random::InsideUnitCircle() {
  while (true) {
    Vec2 p{FloatBelowOne() * 2.0f - 1.0f, FloatBelowOne() * 2.0f - 1.0f};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

bool Random::Chance(float p) {
  if (!(p > 0.0f)) return false;
  if (p >= 1.0f) return true;
  return FloatBelowOne() < p;
}

Random& GameRandom() {
  static Random random(1);
  return random;
}

Random& LookRandom() {
  static Random random(2);
  return random;
}

}  // namespace keg
