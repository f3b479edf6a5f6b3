// TextRenderer: draws a TextLayout of its text at its object, in world or UI space.
//
// The mesh is rebuilt lazily when the text, layout or style changed, or when the atlas it was built
// against is replaced. Drawing goes through a TextQuadSink, which the renderer implements: this
// component only hands over world-space quads, the atlas, each run's style and a sort key.
#pragma once

#include <span>
#include <string>

#include "engine/render/text/text_layout.h"
#include "engine/scene/component.h"

namespace keg {

// A run's style as the batch takes it. Text styles give the shadow's offset in field units, the
// batch takes texels of the atlas: a field unit spans the whole spread, outside and inside the edge.
SdfStyle StyleInTexels(const SdfStyle& style, const GlyphAtlas& atlas);

class TextQuadSink {
 public:
  virtual ~TextQuadSink() = default;
  virtual void SubmitSdfQuads(const DynamicImage& atlas, const SdfStyle& style, std::span<const Quad> quads,
                              int sortKey) = 0;
};

class TextRenderer : public Component {
 public:
  TextLayout layout;
  TextStyle style;
  int sortKey = 0;
  // nullptr: the main atlas (MainGlyphAtlas).
  GlyphAtlas* atlas = nullptr;

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // The mesh in local layout units, rebuilt if anything it depends on changed. Empty without an atlas.
  const TextMesh& mesh();
  // The layout box of the text in world space, for hit tests and scripted play.
  Rect worldBounds();
  // Hands the mesh, moved by the object's world transform, to the sink; nothing when inactive.
  void Draw(TextQuadSink& sink);

  void CopyStateFrom(const Component& source) override;

 private:
  GlyphAtlas* ResolvedAtlas() const { return atlas ? atlas : MainGlyphAtlas(); }

  std::string _text;
  TextMeshCache _mesh;
  std::vector<Quad> _world;
};

}  // namespace keg
