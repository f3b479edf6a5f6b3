// Themed controls: a check box with its text, a slider with a knob, and a text field.
#pragma once

#include <string>

#include "engine/widgets/input_field.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

// A box that shows a check mark while on, and its text to the right; the whole row takes taps.
Toggle& CheckBox(SceneObject& parent, std::string name, std::string text, Vec2 size = {480, 104});
// A track with a gold fill and a round knob, dragged or tapped along.
Slider& SliderBar(SceneObject& parent, std::string name, Vec2 size = {600, 96});
// One line of typed text on a cream field, with a muted hint while it is empty.
InputField& TextField(SceneObject& parent, std::string name, std::string hint, Vec2 size = {640, 112});

}  // namespace keg::kit
