// A world stepped in exact frames of real time, with helpers to make UI boxes under one canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg::test {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.0625f;  // exact in binary, so tweens end on a known frame

  UiTest() { canvas = &AddCanvas("Canvas").object(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
  }
  SceneObject* Box(std::string name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(std::move(name), parent ? parent : canvas);
    o->AddComponent<RectTransform>();
    return o;
  }
  Label& TextBox(std::string name, SceneObject* parent = nullptr) {
    return Box(std::move(name), parent)->AddComponent<Label>();
  }
  static float ScaleOf(const SceneObject& o) { return o.localScale().x; }

  World world;
  SceneObject* canvas = nullptr;
};

}  // namespace keg::test
