// WavePanel: finds the animator on its object when created, for the wave panel's authored
// animations; it drives nothing itself.
#pragma once

#include "engine/render/animation/animator.h"
#include "engine/scene/component.h"

namespace keg {

class WavePanel : public Component {
 public:
  Animator* animator() const { return _animator.get(); }

 protected:
  void Awake() override { _animator = GetComponent<Animator>(); }

 private:
  Ref<Animator> _animator;
};

}  // namespace keg
