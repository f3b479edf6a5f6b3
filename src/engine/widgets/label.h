// Label: text on a canvas, laid out in its rectangle.
//
//   auto& title = object->AddComponent<Label>();
//   title.SetText("웨이브 9");
//   title.layout.size = 58;
//   title.layout.hAlign = HAlign::Center;
//   title.style.outlineWidth = 0.3f;        // over art: outlined in the dark brown
//
// The rectangle is the text's box: it wraps to the width and, with layout.autoShrink (on by
// default), the size comes down to layout.minSize until the text fits, so that it is never cut.
// Rich text tags (<color>, <size>, <b>) apply unless layout.richText is off. An Outline on the
// object sets the text's outline, a Shadow its underlay, both in layout units.
#pragma once

#include <string>

#include "engine/render/text/text_layout.h"
#include "engine/widgets/graphic.h"

namespace keg {

class GlyphAtlas;

class Label : public Graphic {
 public:
  Label();

  // box and pivot are taken from the rectangle; the rest is the label's own.
  TextLayout layout;
  TextStyle style;
  // nullptr: the main atlas. Set it through SetAtlas once the label is laid out, so that a layout
  // that sizes by the text hears of the new font.
  GlyphAtlas* atlas = nullptr;
  void SetAtlas(GlyphAtlas* font);

  const std::string& text() const { return _text; }
  void SetText(std::string text);
  // The text as shown, without its tags.
  std::string plainText() const;

  // Unwrapped width and the height at the current width, at layout.size.
  Vec2 preferredSize() override;
  // The laid-out mesh in rect-local units, rebuilt when anything it depends on changed.
  const TextMesh& mesh();
  // The box of the laid-out lines in layout units (empty text: an empty rectangle at the pivot).
  Rect textLayoutRect();

  void CopyStateFrom(const Component& source) override;

 protected:
  void SubmitUi(DrawList& list, const Mat3& localToLayout, Color tint, const UiState& state) override;

 private:
  GlyphAtlas* ResolvedAtlas() const;
  TextLayout EffectiveLayout();
  TextStyle EffectiveStyle();

  std::string _text;
  TextMeshCache _mesh;
  std::vector<Quad> _quads;
};

}  // namespace keg
