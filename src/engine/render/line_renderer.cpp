#include "engine/render/line_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace keg {
namespace {

constexpr float kMinSegment = 1e-5f;

Vec2 Perp(Vec2 v) {
  return {-v.y, v.x};
}

// The offset from a joint to the line's left edge: along the bisector of the two segment normals,
// long enough that both edges stay `half` away from their segment.
Vec2 MiterOffset(Vec2 inDir, Vec2 outDir, float half) {
  Vec2 nIn = Perp(inDir), nOut = Perp(outDir);
  Vec2 sum = nIn + nOut;
  float len = glm::length(sum);
  // A full turn back: no bisector, so fall back to the incoming normal.
  if (len < 1e-4f) return nIn * half;
  Vec2 miter = sum / len;
  float cosHalf = glm::dot(miter, nIn);
  float scale = half / std::max(cosHalf, 1.0f / LineRenderer::kMiterLimit);
  return miter * scale;
}

}  // namespace

void LineRenderer::SetGradient(std::initializer_list<ColorKey> keys) {
  _keyCount = 0;
  for (const ColorKey& key : keys) {
    if (_keyCount == kMaxColorKeys) break;
    _keys[_keyCount++] = key;
  }
  std::stable_sort(_keys, _keys + _keyCount,
                   [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

Color LineRenderer::Evaluate(float t) const {
  if (_keyCount == 0) return Color::White();
  if (t <= _keys[0].time) return _keys[0].color;
  for (int i = 1; i < _keyCount; ++i) {
    if (t > _keys[i].time) continue;
    float span = _keys[i].time - _keys[i - 1].time;
    float f = span > 0 ? (t - _keys[i - 1].time) / span : 1;
    return Lerp(_keys[i - 1].color, _keys[i].color, f);
  }
  return _keys[_keyCount - 1].color;
}

std::vector<Quad> LineRenderer::BuildQuads() const {
  // Repeated points would give segments with no direction.
  std::vector<Vec2> pts;
  for (Vec2 p : points)
    if (pts.empty() || glm::length(p - pts.back()) > kMinSegment) pts.push_back(p);
  if (loop && pts.size() > 2 && glm::length(pts.front() - pts.back()) <= kMinSegment) pts.pop_back();
  if (pts.size() < 2) return {};
  bool closed = loop && pts.size() > 2;
  size_t n = pts.size();
  size_t segments = closed ? n : n - 1;

  // Distance along the line at each joint; a closed line comes back to its first point.
  std::vector<float> along(n + 1, 0);
  for (size_t i = 1; i <= segments; ++i) along[i] = along[i - 1] + glm::length(pts[i % n] - pts[i - 1]);
  float total = along[segments];

  auto dirOf = [&](size_t seg) { return glm::normalize(pts[(seg + 1) % n] - pts[seg]); };
  // Left-edge offset and distance at joint j (j == n for the closing joint of a loop).
  auto joint = [&](size_t j) {
    float t = total > 0 ? along[j] / total : 0;
    float half = LerpF(startWidth, endWidth, t) * 0.5f;
    Vec2 outDir, inDir;
    if (closed) {
      size_t k = j % n;  // NOLINT(clang-analyzer-core.DivideZero): n >= 2 here
      inDir = dirOf((k + n - 1) % n);
      outDir = dirOf(k);
    } else {
      inDir = dirOf(j == 0 ? 0 : j - 1);
      outDir = dirOf(j == n - 1 ? n - 2 : j);
    }
    return std::pair{MiterOffset(inDir, outDir, half), t};
  };

  std::vector<Quad> quads;
  quads.reserve(segments);
  auto [offA, tA] = joint(0);
  for (size_t s = 0; s < segments; ++s) {
    auto [offB, tB] = joint(s + 1);
    Vec2 a = pts[s], b = pts[(s + 1) % n];
    float uA = tA, uB = tB;
    if (textureMode == LineTextureMode::Tile) {
      float tile = textureTileLength > 0 ? textureTileLength : 1;
      uA = along[s] / tile;
      uB = along[s + 1] / tile;
    }
    Color cA = Evaluate(tA), cB = Evaluate(tB);
    quads.push_back({{{a - offA, {uA, 1}, cA},
                      {b - offB, {uB, 1}, cB},
                      {b + offB, {uB, 0}, cB},
                      {a + offA, {uA, 0}, cA}}});
    offA = offB;
    tA = tB;
  }
  return quads;
}

void LineRenderer::Submit(DrawList& list, const Camera& camera) {
  std::vector<Quad> quads = BuildQuads();
  if (quads.empty()) return;
  Rect bounds = QuadBounds(quads[0]);
  for (const Quad& q : quads) {
    Rect b = QuadBounds(q);
    Vec2 lo = glm::min(bounds.min(), b.min()), hi = glm::max(bounds.max(), b.max());
    bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  if (!camera.worldView().Overlaps(bounds)) return;
  list.AddQuads(texture, quads, sortKey());
}

void LineRenderer::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const LineRenderer*>(&source);
  if (!other) return;
  points = other->points;
  loop = other->loop;
  startWidth = other->startWidth;
  endWidth = other->endWidth;
  texture = other->texture;
  textureMode = other->textureMode;
  textureTileLength = other->textureTileLength;
  sortingLayer = other->sortingLayer;
  sortingOrder = other->sortingOrder;
  std::copy(other->_keys, other->_keys + kMaxColorKeys, _keys);
  _keyCount = other->_keyCount;
}

}  // namespace keg
