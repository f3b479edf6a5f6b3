/*
 * Turns a label's text and style into glyph quads for the draw list, and tells the layout code how
 * large the text would like to be. The public layout and style fields are never altered on the
 * way: EffectiveLayout and EffectiveStyle copy them and add the rectangle, outline and shadow.
 * mesh() hands those copies to the cache, and both textLayoutRect and SubmitUi start from its
 * result. Setters that can change the preferred size mark the rectangle dirty instead of laying
 * out at once.
 */
#include "engine/widgets/label.h"

#include "engine/core/text.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/rich_text.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// Texels of the field per em, and field units per texel: how layout units of an outline or a
// shadow become the distance field's own units at a given text size.
float FieldUnitsPerLayoutUnit(const GlyphAtlas& atlas, float size) {
  const auto& s = atlas.settings();
  // With a pixelSize of 64, a text size of 32 and a spread of 8, one layout unit is 2 texels, or 2
  // / 16 = 0.125 field units. Sizes below 1 count as 1, which keeps the division from blowing up.
  float texelsPerUnit = float(s.pixelSize) / std::max(size, 1.0f);
  return texelsPerUnit / (2.0f * float(s.spread));
}

}  // namespace

Label::Label() {
  layout.autoShrink = true;
  layout.hAlign = HAlign::Center;
  layout.vAlign = VAlign::Middle;
}

void Label::SetText(std::string text) {
  // Setting the same text again costs nothing: no rebuild is queued.
  if (text == _text) return;
  _text = std::move(text);
  // What the label would like to be changed: a layout that sizes by it must hear.
  if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkDirty(*rt);
}

void Label::SetAtlas(GlyphAtlas* font) {
  if (font == atlas) return;
  atlas = font;
  if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkDirty(*rt);
}

std::string Label::plainText() const {
  std::u32string plain;
  for (const StyledChar& c : ParseRichText(_text, layout.size, layout.richText)) plain.push_back(c.codepoint);
  return EncodeUtf8(plain);
}

GlyphAtlas* Label::ResolvedAtlas() const {
  return atlas ? atlas : MainGlyphAtlas();
}

TextLayout Label::EffectiveLayout() {
  TextLayout l = layout;
  if (auto* rt = GetComponent<RectTransform>()) {
    l.box = rt->rect().size();
    l.pivot = rt->pivot();
  }
  return l;
}

TextStyle Label::EffectiveStyle() {
  TextStyle s = style;
  GlyphAtlas* source = ResolvedAtlas();
  if (!source) return s;
  float k = FieldUnitsPerLayoutUnit(*source, layout.size);
  for (Shadow* effect : object().GetComponents<Shadow>()) {
    if (!effect->isActiveAndEnabled()) continue;
    // An Outline is itself a Shadow, so the same loop finds both and this test has to tell them
    // apart. With several of one kind, the last enabled one wins.
    if (dynamic_cast<Outline*>(effect)) {
      // Only the x distance sets the width. At k = 0.125 a distance of 2 gives 0.25, and 4 would
      // give 0.5 but is held at 0.45.
      s.outlineWidth = std::min(0.45f, effect->effectDistance.x * k);
      s.outlineColor = effect->effectColor;
    } else {
      s.underlayColor = effect->effectColor;
      // Field offsets run down the picture, the effect's distance up the screen.
      s.underlayOffset = Vec2(effect->effectDistance.x, -effect->effectDistance.y) * k;
    }
  }
  return s;
}

const TextMesh& Label::mesh() {
  return _mesh.Get(ResolvedAtlas(), _text, EffectiveLayout(), EffectiveStyle());
}

Vec2 Label::preferredSize() {
  GlyphAtlas* source = ResolvedAtlas();
  // Negative means no preference; LayoutSizesOf then leaves its preferred size alone.
  if (!source) return {-1, -1};
  TextLayout l = layout;
  // Shrinking is off and the box empty so that the natural size is measured. Otherwise the answer
  // would follow the size the label already has.
  l.autoShrink = false;
  l.box = {0, 0};
  Vec2 unwrapped = l.Measure(*source, _text);
  float width = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect().width : 0;
  if (width > 0 && unwrapped.x > width && l.wrap) {
    l.box = {width, 0};
    // Text 500 wide in a rectangle of 300 reports width 500 with the height of its lines wrapped
    // at 300, so a layout still learns that it could use more width.
    return {unwrapped.x, l.Measure(*source, _text).y};
  }
  return unwrapped;
}

Rect Label::textLayoutRect() {
  RectTransform& rt = rectTransform();
  Rect b = mesh().bounds;
  Vec2 a = rt.LocalToLayout({b.x, b.y}), c = rt.LocalToLayout({b.x + b.width, b.y + b.height});
  Vec2 lo = glm::min(a, c), hi = glm::max(a, c);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Label::SubmitUi(DrawList& list, const Mat3& localToLayout, Color tint, const UiState& state) {
  GlyphAtlas* source = ResolvedAtlas();
  if (!source || _text.empty()) return;
  const TextMesh& local = mesh();
  if (local.quads.empty()) return;
  // The cached mesh stays in local units and is used again, so the transform and tint go on a
  // copy; done in place, they would add up with each submit.
  _quads = local.quads;
  for (Quad& q : _quads)
    for (QuadVertex& v : q.corners) {
      v.position = Vec2(localToLayout * Vec3(v.position, 1));
      v.color = v.color * tint;
    }
  for (const TextRun& run : local.runs)
    list.AddUiSdfQuads(source->image(), StyleInTexels(run.style, *source),
                       std::span<const Quad>(_quads).subspan(run.firstQuad, run.quadCount), state);
}

// The source must be a Label, as the cast is unchecked. The mesh cache and quads are not copied,
// since they derive from these fields, and assigning _text directly queues no rebuild here.
void Label::CopyStateFrom(const Component& source) {
  Graphic::CopyStateFrom(source);
  auto& s = static_cast<const Label&>(source);
  layout = s.layout;
  style = s.style;
  atlas = s.atlas;
  _text = s._text;
}

}  // namespace keg
