// Components that live as long as the app: the first instance of a type publishes itself and
// survives scene loads; a copy placed again in a later scene destroys its own object.
//
//   void Awake() override {
//     if (!KeepFirstInstance(I, *this)) return;
//     ...
//   }
#pragma once

#include "engine/scene/world.h"

namespace keg {

// True when `self` is (now) the published instance. Only a root object can outlive its scene; a
// child stays with its parent.
template <class T>
bool KeepFirstInstance(Ref<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    Destroy(self.object());
    return false;
  }
  instance = Ref<T>(&self);
  if (!self.object().parent()) World::Current().DontDestroyOnLoad(self.object());
  return true;
}

}  // namespace keg
