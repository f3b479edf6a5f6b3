// What a part's colour tracks reach: a renderer on the part implements this, and the animation
// hands it a multiplier for its own colour (white, opaque when the clip leaves colour alone).
#pragma once

#include "engine/core/math.h"

namespace keg {

class AnimatedColorTarget {
 public:
  virtual void SetAnimatedColor(Color multiplier) = 0;

 protected:
  ~AnimatedColorTarget() = default;
};

}  // namespace keg
