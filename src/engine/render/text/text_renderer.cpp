/*
 * Places a laid-out text mesh in the world and hands its quads to a sink, one run at a time. Both
 * worldBounds and Draw go through mesh(), which rebuilds on demand, so changing the text or layout
 * only stores a value.
 */
#include "engine/render/text/text_renderer.h"

#include "engine/scene/scene_object.h"

namespace keg {

// An offset of 0.5 with a spread of 8 becomes 8 texels; the other fields pass through unchanged.
SdfStyle StyleInTexels(const SdfStyle& style, const GlyphAtlas& atlas) {
  SdfStyle texels = style;
  texels.underlayOffset *= 2.0f * float(atlas.settings().spread);
  return texels;
}

const TextMesh& TextRenderer::mesh() {
  return _mesh.Get(ResolvedAtlas(), _text, layout, style);
}

Rect TextRenderer::worldBounds() {
  Rect local = mesh().bounds;
  const Mat3& m = object().worldMatrix();
  Vec2 corners[4] = {
      local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
  Vec2 lo{0, 0}, hi{0, 0};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = Vec2(m * Vec3(corners[i], 1));
    // The first corner seeds both limits, so the world origin is not pulled into the box.
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void TextRenderer::Draw(TextQuadSink& sink) {
  if (!isActiveAndEnabled()) return;
  GlyphAtlas* source = ResolvedAtlas();
  if (!source) return;
  const TextMesh& local = mesh();
  if (local.quads.empty()) return;
  const Mat3& m = object().worldMatrix();
  // A copy is transformed, so the cached mesh stays in local units. The spans given to the sink
  // point into _world, which the next Draw overwrites.
  _world = local.quads;
  for (Quad& q : _world)
    for (QuadVertex& v : q.corners) v.position = Vec2(m * Vec3(v.position, 1));
  for (const TextRun& run : local.runs)
    sink.SubmitSdfQuads(source->image(), run.style,
                        std::span<const Quad>(_world).subspan(run.firstQuad, run.quadCount), sortKey);
}

// source must be a TextRenderer, as the cast is unchecked. _mesh is not copied; it is rebuilt on
// demand from the copied inputs.
void TextRenderer::CopyStateFrom(const Component& source) {
  const auto& other = static_cast<const TextRenderer&>(source);
  layout = other.layout;
  style = other.style;
  sortKey = other.sortKey;
  atlas = other.atlas;
  _text = other._text;
}

}  // namespace keg
