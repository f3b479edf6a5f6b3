/*
 * Builds three controls by hanging child pictures and labels on a root, adding the engine's
 * control to that root and pointing it at them. The root carries the image that catches taps,
 * while the children leave raycasts off, so a tap anywhere on the control reaches the root.
 * StateColours gives the three the same tints for highlighted, pressed and disabled, and leaves
 * the other states to the caller.
 */
#include "scenes/kit/controls.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"

namespace keg::kit {
namespace {

constexpr float kBoxSide = 96;
constexpr float kTrackHeight = 40;
constexpr float kKnobSide = 84;
constexpr float kCaretWidth = 5;

void StateColours(Selectable& control) {
  control.colors.highlighted = Color::Hex(0xfff4dc);
  control.colors.pressed = Color::Hex(0xe0d0b0);
  control.colors.disabled = Color::Hex(0xa39c94);
}

}  // namespace

Toggle& CheckBox(SceneObject& parent, std::string name, std::string text, Vec2 size) {
  Widget row = Node(parent, std::move(name));
  row.Size(size);
  // Clear, but still a raycast target: it makes the gap between box and text part of the row's tap
  // area.
  auto& catcher = row.object().AddComponent<Image>();
  catcher.color = Color::Clear();

  Widget box = Node(row, "Box");
  box.Size({kBoxSide, kBoxSide}).Anchor({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f});
  Image& boxImage = SlicedImage(box.object(), theme::kPanelArt, 30, theme::kCream);
  boxImage.raycastTarget = false;
  Widget check = Icon(box, "Check", "ui/icons/check", {kBoxSide * 0.9f, kBoxSide * 0.9f});

  Label& label = Text(row, "Label", std::move(text), theme::kBody);
  label.layout.hAlign = HAlign::Left;
  // The text begins at 96 + 16 = 112 from the row's left edge and runs to its right edge.
  Widget(label.object()).Fill().rect().SetOffsets({kBoxSide + theme::kSpacing, 0}, {0, 0});

  auto& toggle = row.object().AddComponent<Toggle>();
  // The row's own image is clear, so the state tints go to the box.
  toggle.targetGraphic = &boxImage;
  toggle.graphic = &check.Get<Image>();
  StateColours(toggle);
  check.object().SetActive(false);
  return toggle;
}

Slider& SliderBar(SceneObject& parent, std::string name, Vec2 size) {
  Widget root = Node(parent, std::move(name));
  root.Size(size);
  auto& catcher = root.object().AddComponent<Image>();
  catcher.color = Color::Clear();

  Widget track = Node(root, "Track");
  // Inset by half a knob at both ends, so that a knob centred on either end stays inside the root:
  // at 600 wide the track runs from 42 to 558.
  track.Anchor({0, 0.5f}, {1, 0.5f})
      .rect()
      .SetOffsets({kKnobSide * 0.5f, -kTrackHeight * 0.5f}, {-kKnobSide * 0.5f, kTrackHeight * 0.5f});
  SlicedImage(track.object(), theme::kPillArt, theme::kPillBorder, theme::kNavy).raycastTarget = false;

  Widget fill = Node(track, "Fill");
  fill.Anchor({0, 0}, {0, 1}).rect().SetOffsets({4, 4}, {0, -4});
  SlicedImage(fill.object(), theme::kBarFillArt, 16, Color::Hex(0xffc23a)).raycastTarget = false;

  Widget knob = Node(track, "Knob");
  knob.Size({kKnobSide, kKnobSide}).Anchor({0, 0.5f}, {0, 0.5f});
  auto& knobImage = knob.object().AddComponent<Image>();
  knobImage.SetSprite(theme::kKnobArt);
  knobImage.raycastTarget = false;

  auto& slider = root.object().AddComponent<Slider>();
  slider.fillRect = &fill.rect();
  slider.handleRect = &knob.rect();
  slider.targetGraphic = &knobImage;
  StateColours(slider);
  slider.colors.normal = Color::White();
  return slider;
}

InputField& TextField(SceneObject& parent, std::string name, std::string hint, Vec2 size) {
  Widget root = Panel(parent, std::move(name));
  root.Size(size);
  auto& field = root.object().AddComponent<InputField>();
  // The panel's own image shows the state, and its raycasts bring taps to the field.
  field.targetGraphic = &root.Get<Image>();
  StateColours(field);
  field.colors.normal = theme::kCream;
  field.colors.selected = Color::White();

  Label& text = Text(root, "Text", "", theme::kBody, TextLook::OnPanel);
  text.layout.hAlign = HAlign::Left;
  text.layout.wrap = false;
  Widget(text.object()).Fill().rect().SetOffsets({theme::kPadding + 8, 8}, {-theme::kPadding, -8});
  Label& placeholder = Text(root, "Hint", std::move(hint), theme::kBody, TextLook::OnPanel);
  placeholder.layout.hAlign = HAlign::Left;
  placeholder.color = Color::Hex(0x8a7a66);
  // The same insets as the typed text, so that the hint stands where the typing will begin.
  Widget(placeholder.object()).Fill().rect().SetOffsets({theme::kPadding + 8, 8}, {-theme::kPadding, -8});

  Widget caret = Node(root, "Caret");
  caret.Size({kCaretWidth, theme::kBody * 1.2f});
  auto& caretImage = caret.object().AddComponent<Image>();
  caretImage.color = theme::kInk;
  caretImage.raycastTarget = false;

  field.textComponent = &text;
  field.placeholder = &placeholder;
  field.caret = &caretImage;
  caret.object().SetActive(false);
  return field;
}

}  // namespace keg::kit
