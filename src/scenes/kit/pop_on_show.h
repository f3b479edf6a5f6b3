// PopOnShow: pops a window each time its object comes up, for panels that rules show and hide by
// switching an object on and off (the retry panel, the nickname screen). The pop runs on a UIJuice
// of the same object, which is active whenever the pop is wanted.
#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg::kit {

class PopOnShow : public Component {
 public:
  Ref<UIJuice> juice;
  Ref<RectTransform> target;

  // Adds the pop, and its juice, to `object`.
  static PopOnShow& AddTo(SceneObject& object, RectTransform& target) {
    auto& pop = object.AddComponent<PopOnShow>();
    pop.juice = &object.AddComponent<UIJuice>();
    pop.target = &target;
    return pop;
  }

 protected:
  void OnEnable() override {
    if (juice && target) juice->Pop(target.get());
  }
};

}  // namespace keg::kit
