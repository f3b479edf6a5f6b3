/*
 * Builds the kit's buttons as a lip with a face on top, and recolours them by tone and state.
 * ActionButton and IconButton both go through Build, then put a label or an icon on the face and
 * register it as the button's content. SetTone fills the colour table, and ApplyState adds the lip
 * and the content to what the base Button does for the face.
 */
#include "scenes/kit/button.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "scenes/kit/pieces.h"

namespace keg::kit {
namespace {

constexpr float kHighlightLift = 0.12f;  // towards white
constexpr float kPressedShade = 0.88f;
constexpr float kDisabledContentAlpha = 0.75f;
constexpr float kFadeSeconds = 0.08f;

// White takes the colour's own alpha first, so only the brightness changes.
Color Lighter(Color c, float k) {
  return Lerp(c, Color::White().WithAlpha(c.a), k);
}

Color Darker(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// The lip on the object itself (it takes the taps), the face above it, sinking when pressed.
ThemedButton& Build(SceneObject& parent, std::string name, theme::Tone tone, Vec2 size) {
  Widget root = Node(parent, std::move(name));
  // Either side is raised to the minimum on its own, so the button can come out larger than asked.
  root.Size({std::max(size.x, theme::kButtonMin), std::max(size.y, theme::kButtonMin)});
  Image& lip = SlicedImage(root.object(), theme::kButtonBaseArt, theme::kButtonBorder);
  Widget face = Node(root, "Face");
  // Lifting the face's bottom edge by the lip's height is what leaves the lip visible.
  face.Fill().rect().SetOffsets({0, theme::kButtonLip}, {0, 0});
  Image& faceImage = SlicedImage(face.object(), theme::kButtonArt, theme::kButtonBorder);
  faceImage.raycastTarget = false;

  auto& button = root.object().AddComponent<ThemedButton>();
  button.targetGraphic = &faceImage;
  button.lip = &lip;
  button.sinkTarget = &face.rect();
  button.pressedSink = theme::kButtonSink;
  // Comes after the graphics are wired, because SetTone may apply the state at once.
  button.SetTone(tone);
  return button;
}

}  // namespace

// `tone` is stored first since ApplyState reads it for the lip. A button that is inactive or
// disabled as a component only stores the colours here.
void ThemedButton::SetTone(theme::Tone t) {
  tone = t;
  theme::ToneColors c = theme::ColorsOf(t);
  colors.normal = c.face;
  colors.highlighted = Lighter(c.face, kHighlightLift);
  colors.selected = c.face;
  colors.pressed = Darker(c.face, kPressedShade);
  colors.disabled = theme::kDisabledFace;
  colors.fadeDuration = kFadeSeconds;
  if (isActiveAndEnabled()) ApplyState(state(), true);
}

void ThemedButton::ApplyState(State s, bool instant) {
  Button::ApplyState(s, instant);
  bool off = s == State::Disabled;
  // The lip and the content switch at once, even when `instant` is false and the face fades.
  if (Graphic* l = lip.get()) l->color = off ? theme::kDisabledLip : theme::ColorsOf(tone).lip;
  // Null while Build runs, as the content is set afterwards. Any alpha a caller gives the content
  // is overwritten at the next state change.
  if (Graphic* c = content.get()) c->color.a = off ? kDisabledContentAlpha : 1;
}

ThemedButton& ActionButton(SceneObject& parent, std::string name, std::string text, theme::Tone tone,
                           Vec2 size) {
  ThemedButton& button = Build(parent, std::move(name), tone, size);
  // Build has just made this child, hence no null check; the name "Face" must stay the same there,
  // here and in ButtonLabel.
  SceneObject& face = *button.object().FindChild("Face");
  Label& label = Text(face, "Label", std::move(text), theme::kButtonText);
  Widget(label.object()).Fill().rect().SetOffsets({theme::kPadding, 8}, {-theme::kPadding, -8});
  button.content = &label;
  return button;
}

ThemedButton& IconButton(SceneObject& parent, std::string name, std::string_view icon, theme::Tone tone,
                         float size) {
  ThemedButton& button = Build(parent, std::move(name), tone, {size, size});
  SceneObject& face = *button.object().FindChild("Face");
  // Applies the same minimum as Build, so the icon is 62% of the button's real side.
  float side = std::max(size, theme::kButtonMin) * 0.62f;
  Widget picture = Icon(face, "Icon", icon, {side, side});
  button.content = &picture.Get<Image>();
  return button;
}

// Finds the label by the child names "Face" and "Label". An IconButton has a face but no such
// label, so it throws.
Label& ButtonLabel(const Button& button) {
  SceneObject* face = button.object().FindChild("Face");
  SceneObject* label = face ? face->FindChild("Label") : nullptr;
  if (!label || !label->GetComponent<Label>())
    throw std::logic_error("'" + button.object().path() + "' is not a kit ActionButton");
  return *label->GetComponent<Label>();
}

}  // namespace keg::kit
