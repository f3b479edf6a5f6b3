// The few pieces the test-service overlays are drawn with: a canvas above every screen, boxes
// placed against their parent, text and buttons in the game's colours.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/text/text_layout.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;

namespace overlay {

// Above every screen's canvas and every popup: the store's sheet and an ad cover all of them.
constexpr int kSortOrder = 30000;

const Color kInk = Color::Hex(0x2b1a12);
const Color kCream = Color::Hex(0xfff4dc);
const Color kTestRed = Color::Hex(0xd9482b);
const Color kPayGreen = Color::Hex(0x4cb944);
const Color kCancelGrey = Color::Hex(0x9a8f84);
const Color kGold = Color::Hex(0xf5b82e);

// Where a box sits in its parent: anchors and pivot as fractions, y up; position from the anchors'
// reference point and size in layout units.
struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

// A persistent root object with its own canvas at kSortOrder, hidden until shown.
SceneObject& Root(std::string name);
// An empty box.
SceneObject& Box(SceneObject& parent, std::string name, const Place& place);
// A box that covers its parent.
SceneObject& FillBox(SceneObject& parent, std::string name);
// A box of one colour; it catches taps, so that nothing behind it is reached.
Image& Panel(SceneObject& parent, std::string name, const Place& place, Color color, float outline = 0);
Label& Text(SceneObject& parent, std::string name, const Place& place, std::string text, float size,
            Color color, HAlign align = HAlign::Center);
// A button with a dark outline and a label, which sinks when pressed.
Button& ActionButton(SceneObject& parent, std::string name, const Place& place, std::string text, Color face,
                     std::function<void()> onClick);
// Gives an ActionButton another face colour, its base darkened to match.
void SetButtonFace(Button& button, Color face);

}  // namespace overlay
}  // namespace keg
