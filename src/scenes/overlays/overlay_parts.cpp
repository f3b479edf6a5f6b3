/*
 * Assembles the overlays' widgets from a few nested makers. Box creates an object and Rect gives
 * it its transform; Panel and Text add a graphic to a Box, and ActionButton is built of two Panels
 * and a Text. SetButtonFace relies on that structure to recolour a button. Root starts a tree
 * hidden, so its owner can fill it before activating it.
 */
#include "scenes/overlays/overlay_parts.h"

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg::overlay {
namespace {

constexpr float kButtonOutline = 5;
// Less than kButtonBase, so a pressed face still leaves 10 - 8 = 2 units of the base in view.
constexpr float kButtonSink = 8;
// The face sits on a darker base of this height, so that a press reads as sinking into it.
constexpr float kButtonBase = 10;

// The size is a delta on top of the span between the anchors: with both on one point it is the
// whole size, while anchors 0 to 1 in a parent 760 wide with size -80 give 680.
RectTransform& Rect(SceneObject& object, const Place& place) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.SetAnchors(place.anchorMin, place.anchorMax);
  rt.SetPivot(place.pivot);
  rt.SetSizeDelta(place.size);
  rt.SetAnchoredPosition(place.position);
  return rt;
}

// Scales the three colour channels and keeps alpha; a factor of 0.7 turns 0.8 into 0.56.
Color Darker(Color color, float by) {
  return {color.r * by, color.g * by, color.b * by, color.a};
}

}  // namespace

SceneObject& Root(std::string name) {
  Canvas& canvas = AddCanvas(std::move(name), Canvas::Mode::Overlay, kSortOrder);
  SceneObject& root = canvas.object();
  World::Current().DontDestroyOnLoad(root);
  root.SetActive(false);
  return root;
}

SceneObject& Box(SceneObject& parent, std::string name, const Place& place) {
  SceneObject* object = SceneObject::Create(std::move(name), &parent);
  Rect(*object, place);
  return *object;
}

SceneObject& FillBox(SceneObject& parent, std::string name) {
  SceneObject& object = Box(parent, std::move(name), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  return object;
}

Image& Panel(SceneObject& parent, std::string name, const Place& place, Color color, float outline) {
  SceneObject& object = Box(parent, std::move(name), place);
  auto& image = object.AddComponent<Image>();
  image.color = color;
  if (outline > 0) object.AddComponent<Outline>().effectDistance = {outline, outline};
  return image;
}

Label& Text(SceneObject& parent, std::string name, const Place& place, std::string text, float size,
            Color color, HAlign align) {
  SceneObject& object = Box(parent, std::move(name), place);
  auto& label = object.AddComponent<Label>();
  label.layout.size = size;
  label.layout.hAlign = align;
  label.layout.vAlign = VAlign::Middle;
  label.style.color = color;
  label.raycastTarget = false;
  label.SetText(std::move(text));
  return label;
}

Button& ActionButton(SceneObject& parent, std::string name, const Place& place, std::string text, Color face,
                     std::function<void()> onClick) {
  Image& base = Panel(parent, std::move(name), place, Darker(face, 0.7f), kButtonOutline);
  SceneObject& root = base.object();
  // The face is kButtonBase shorter than the base and raised by half of that: on a button 110 high
  // it covers 10 to 110 and leaves the lowest 10 units dark.
  Image& top =
      Panel(root, "Face", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kButtonBase / 2}, {0, -kButtonBase}}, face);
  // Taps pass through the face to the base, the object that carries the Button.
  top.raycastTarget = false;
  Label& label = Text(top.object(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0}},
                      std::move(text), 48, Color::White());
  label.style.outlineWidth = 0.3f;

  auto& button = root.AddComponent<Button>();
  button.targetGraphic = Ref<Graphic>(top);
  // The label is a child of the face, so it sinks along with it.
  button.sinkTarget = Ref<RectTransform>(top.rectTransform());
  button.pressedSink = kButtonSink;
  button.onClick.AddAuthored(std::move(onClick));
  return button;
}

// Fits buttons made by ActionButton: the face must be the target graphic and the base an Image on
// the button's own object. The 0.7 matches the factor used there, so a recoloured button keeps the
// same shading.
void SetButtonFace(Button& button, Color face) {
  button.targetGraphic->color = face;
  button.object().GetComponent<Image>()->color = Darker(face, 0.7f);
}

}  // namespace keg::overlay
