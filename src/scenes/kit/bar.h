// A progress bar: a dark track, a coloured fill from the left, and "7 / 12" over it.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "scenes/kit/widget.h"

namespace keg {
class Image;
class Label;
class Slider;
}  // namespace keg

namespace keg::kit {

class Bar : public Component {
 public:
  Ref<RectTransform> fill;
  Ref<Label> caption;
  // Whether the caption shows "current / max".
  bool showNumbers = true;

  float fraction() const { return _fraction; }
  // The fill shows current out of max (clamped); max 0 shows an empty bar.
  void SetValue(float current, float max);
  void SetFraction(float fraction);

 private:
  float _fraction = 0;
};

Bar& ProgressBar(SceneObject& parent, std::string name, Color fill, Vec2 size = {600, 48});

// A read-only slider over all of `holder`: a dark pill track, a fill of `fill` from the left, and
// a small text over both, for components that drive a slider and a label of their own.
struct Meter {
  Slider& slider;
  Label& text;
};
Meter MeterBar(Widget holder, Color fill, std::string text);

}  // namespace keg::kit
