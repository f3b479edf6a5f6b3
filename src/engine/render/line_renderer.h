// A polyline in world units: width tapering from start to end, a colour gradient of up to three
// keys along its length, and an optional texture stretched over it or repeated along it.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/render/quad.h"
#include "engine/render/renderable.h"

namespace keg {

struct ColorKey {
  Color color = Color::White();
  float time = 0;  // 0 at the start of the line, 1 at its end
};

enum class LineTextureMode : uint8_t {
  Stretch,  // u runs 0..1 over the whole line
  Tile,     // u grows by 1 every textureTileLength world units
};

class LineRenderer : public Renderable {
 public:
  static constexpr int kMaxColorKeys = 3;
  // Joints sharper than this keep a bevel-length miter rather than a spike.
  static constexpr float kMiterLimit = 2;

  std::vector<Vec2> points;  // world units
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  // Optional; set filterLinear = false and repeat = true on it for crisp repeated patterns.
  const DynamicImage* texture = nullptr;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  float textureTileLength = 1;

  // Keys beyond the third are dropped; they are kept in time order. White when empty.
  void SetGradient(std::initializer_list<ColorKey> keys);
  void SetColor(Color color) { SetGradient({{color, 0}}); }
  Color Evaluate(float t) const;

  // The quads it would draw: one per segment, sharing mitred joints.
  std::vector<Quad> BuildQuads() const;

  void Submit(DrawList& list, const Camera& camera) override;
  void CopyStateFrom(const Component& source) override;

 private:
  ColorKey _keys[kMaxColorKeys] = {};
  int _keyCount = 0;
};

}  // namespace keg
