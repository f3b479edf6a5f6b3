// Image: a sprite (or a plain colour) on a canvas, stretched, nine-sliced or partly filled.
//
//   auto& bar = object->AddComponent<Image>();
//   bar.SetSprite("ui/bar_fill");
//   bar.type = Image::Type::Filled;           // a bar or a cooldown dial
//   bar.fillMethod = Image::FillMethod::Radial360;
//   bar.fillAmount = 0.25f;
//
// Without a sprite it is a rectangle of its colour. A Sliced image keeps `border` (picture pixels,
// drawn borderScale layout units each) at its corners and stretches the rest.
#pragma once

#include <string_view>

#include "engine/render/nine_slice.h"
#include "engine/widgets/graphic.h"

namespace keg {

struct Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  // Horizontal and Vertical fill from fillOrigin 0 (left, bottom) or 1 (right, top); Radial360
  // sweeps from the top, clockwise unless fillClockwise is off.
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Type type = Type::Simple;
  SliceBorder border;
  float borderScale = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Simple images: the picture keeps its shape, centred in the rectangle.
  bool preserveAspect = false;

  void SetSprite(const Sprite* sprite) { _sprite = sprite; }
  // From the current sprite sheet; a missing name is reported and draws the plain colour.
  void SetSprite(std::string_view name);
  const Sprite* sprite() const { return _sprite; }
  // Sizes the rectangle to the picture's pixels (one layout unit each).
  void SetNativeSize();

  Vec2 preferredSize() override;
  void CopyStateFrom(const Component& source) override;

 protected:
  void Populate(Mesh& mesh, Color tint) override;

 private:
  const Sprite* _sprite = nullptr;
};

}  // namespace keg
