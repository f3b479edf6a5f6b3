// The maths types that every layer speaks: glm vectors under short names, colours and rectangles.
#pragma once

#include <boost/describe/class.hpp>
#include <glm/glm.hpp>

namespace keg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat3 = glm::mat3;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA written as a number: Color::Hex(0x2b1a12).
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Multiplies channel by channel, alpha too, so White() leaves a colour unchanged.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};
// Authored as {"r": 1, "g": 0.5, "b": 0, "a": 1}; absent channels keep 1.
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))

constexpr Color Lerp(const Color& a, const Color& b, float t) {
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate past them.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  // Edges count as inside, so a point on the border shared by two touching rectangles is in both.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  // The comparisons are strict, so rectangles that only touch do not overlap: with x spans 0 to 10
  // and 10 to 20, 10 < 10 fails.
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float LerpF(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target once it is within reach keeps the value from overshooting and swinging
  // around it. From 3 to 5 with maxDelta 1 the steps are 4, then 5.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The zero test matters when maxDelta is negative: equal points would otherwise divide by a zero
  // length.
  if (len <= maxDelta || len == 0) return target;
  return current + d / len * maxDelta;
}

}  // namespace keg
