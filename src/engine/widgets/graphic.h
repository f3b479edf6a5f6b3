// Graphic: the base of everything drawn on a canvas (Image, Label), and the effects that go with
// it: Mask clips what lies below it, Shadow and Outline draw the graphic again behind itself.
//
// A graphic draws its rectangle, tinted by `color` times what an animation or a control asks for
// (a button's state colour), faded by the CanvasGroups above it and clipped by the Masks above it.
// It is also what taps hit: with raycastTarget on, a tap inside its rectangle (and inside every
// Mask above it) reaches it, whatever its alpha, so an invisible image still catches taps.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/animation/animated_color_target.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderable.h"

namespace keg {

class Canvas;
class RectTransform;

class Graphic : public Renderable, public AnimatedColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // A finer test than the rectangle (a round button), in rect-local units; false lets the tap pass.
  std::function<bool(Vec2 local)> raycastFilter;

  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // A control's tint (Selectable), multiplied in with `color` and the animated colour.
  void SetStateTint(Color tint) { _stateTint = tint; }
  Color stateTint() const { return _stateTint; }
  void SetAnimatedColor(Color multiplier) override { _animatedTint = multiplier; }
  Color finalColor() const { return color * _animatedTint * _stateTint; }

  // Whether a tap at this layout point lands on the graphic: its rectangle, the masks above it,
  // its filter. Says nothing of raycastTarget, activity or groups (the event system asks those).
  bool HitsLayoutPoint(Vec2 layout);
  // The clip rectangle in layout units from the Masks above it, if any.
  std::optional<Rect> clipRect() const;

  // The size this graphic would like, for layout; -1 when it has no opinion.
  virtual Vec2 preferredSize() { return {-1, -1}; }

  void Submit(DrawList& list, const Camera& camera) final;
  void CopyStateFrom(const Component& source) override;

 protected:
  struct Mesh {
    const DynamicImage* image = nullptr;
    std::vector<Quad> quads;  // rect-local units, y up
    bool opaque = false;      // the image is opaque wherever the quads sample it
  };
  // Fills the mesh in local units with the given colour. The base draws nothing.
  virtual void Populate(Mesh& /*mesh*/, Color /*tint*/) {}
  // Draws in layout units; the base populates a mesh, adds shadows and outlines, and submits it.
  virtual void SubmitUi(DrawList& list, const Mat3& localToLayout, Color tint, const UiState& state);

 private:
  Color _animatedTint = Color::White();
  Color _stateTint = Color::White();
  Mesh _mesh;
};

// Clips the graphics below it (not its own) to its rectangle, and taps outside it miss them.
// Clipping is by axis-aligned rectangle, so a rotated mask clips to its bounds.
class Mask : public Component {
 public:
  // Whether the mask's own graphic is drawn (a scroll view's frame) or only clips.
  bool showMaskGraphic = true;
};

// Draws the graphic on its object again, offset and in one colour, behind itself.
class Shadow : public Component {
 public:
  Color effectColor = Color::Hex(0x2b1a12, 0.5f);
  Vec2 effectDistance{4, -4};  // local units, x right and y up
};

// Draws it four times around itself: a thick outline for art. On a Label, the text's own outline.
class Outline : public Shadow {
 public:
  Outline() {
    effectColor = Color::Hex(0x2b1a12);
    effectDistance = {3, 3};
  }
};

// Rect-local corners of a rectangle as a quad, the uv's v growing down the picture.
Quad LocalQuad(const Rect& local, const Rect& uv, Color color);

}  // namespace keg
