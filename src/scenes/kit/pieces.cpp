/*
 * Builds the kit's shared pictures and texts as objects under a given parent. The larger pieces
 * are made from Panel, Icon and Text and then override a few of their settings, so the base call
 * has to come first. Panels and shades take taps, while icons and labels let them through.
 * CoverParent goes on working after it is built, keeping a backdrop sized to its parent.
 */
#include "scenes/kit/pieces.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace keg::kit {
namespace {

constexpr float kPillHeight = 72;
constexpr float kPillIcon = 84;
constexpr float kRibbonHeight = 112;
constexpr float kRibbonMargin = 80;
constexpr float kRibbonWidest = 640;
constexpr float kStampCheck = 56;
constexpr float kStampInset = 20;

struct PanelArt {
  const char* sprite;
  float border;
  Color tint;
};

PanelArt ArtOf(PanelLook look) {
  switch (look) {
    case PanelLook::Cream:
      return {theme::kPanelArt, theme::kPanelBorder, theme::kCream};
    case PanelLook::Wood:
      return {theme::kWoodArt, theme::kWoodBorder, theme::kWhite};
    case PanelLook::Navy:
      return {theme::kPanelArt, theme::kPanelBorder, theme::kNavy.WithAlpha(0.88f)};
    case PanelLook::Ribbon:
      return {theme::kRibbonArt, theme::kRibbonBorder, theme::kWhite};
  }
  return {theme::kPanelArt, theme::kPanelBorder, theme::kCream};
}

// Keeps its rectangle at `design`'s shape, as small as covers its parent.
class CoverParent : public Component {
 public:
  Vec2 design{1080, 1920};

 protected:
  // Follows the parent's size, so a resized screen is covered again. SetSizeDelta gives the true
  // size only while the anchors meet in one point, as SceneBackdrop sets them.
  void LateUpdate() override {
    RectTransform* rect = object().GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) return;
    const Vec2 room = parent->size();
    // The larger ratio covers both ways: a 1080 x 2400 parent gives max(1, 1.25), so the picture
    // is 1350 x 2400 with 135 cut from either side.
    const float scale = std::max(room.x / design.x, room.y / design.y);
    const Vec2 size = design * scale;
    if (rect->size() != size) rect->SetSizeDelta(size);
  }
};

}  // namespace

Image& SlicedImage(SceneObject& object, std::string_view sprite, float border, Color color) {
  auto& image = object.AddComponent<Image>();
  image.SetSprite(sprite);
  image.type = Image::Type::Sliced;
  image.border = {border, border, border, border};
  image.color = color;
  return image;
}

Widget Panel(SceneObject& parent, std::string name, PanelLook look) {
  Widget w = Node(parent, std::move(name));
  PanelArt art = ArtOf(look);
  Image& image = SlicedImage(w.object(), art.sprite, art.border, art.tint);
  // Without top and bottom borders the art is sliced across its width alone.
  if (look == PanelLook::Ribbon) image.border.top = image.border.bottom = 0;
  return w;
}

Label& TitleRibbon(Widget window, std::string title, float width) {
  // Reads the window's size as it stands, so size the window before this call. A window 900 wide
  // gives min(820, 640) = 640, one 600 wide gives 520.
  if (width <= 0) width = std::min(window.rect().sizeDelta().x - kRibbonMargin, kRibbonWidest);
  Widget ribbon = Panel(window, "Title", PanelLook::Ribbon);
  ribbon.Get<Image>().raycastTarget = false;
  // It rides on the window's edge, a little above it.
  ribbon.Size({width, kRibbonHeight}).Pin(Edge::Top, -kRibbonHeight * 0.4f);
  Label& caption = Text(ribbon, "Text", std::move(title), theme::kTitle * 0.85f);
  Widget(caption.object()).Fill().rect().SetOffsets({60, 14}, {-60, -8});
  return Centred(caption);
}

Widget Shade(SceneObject& parent, std::string name) {
  Widget shade = Node(parent, std::move(name));
  shade.Fill();
  shade.object().AddComponent<Image>().color = theme::kShade;
  return shade;
}

// The window is a child of the dim and goes on and off with it, while the holder stays active so
// that rules placed there keep running. The dialog comes back switched on.
Dialog DialogScreen(std::string screenName, int sortOrder, std::string holderName, Vec2 windowSize) {
  Widget screen = Screen(std::move(screenName), sortOrder);
  Widget holder = Node(screen, std::move(holderName));
  holder.Fill();
  Widget dialog = Shade(holder, "Dialog");
  Widget window = Panel(dialog, "Window");
  window.Size(windowSize);
  return {holder, dialog, window};
}

Widget SceneBackdrop(SceneObject& parent, std::string_view sprite) {
  Widget w = Icon(parent, "Backdrop", sprite, {Camera::kLayoutWidth, Camera::kLayoutHeight});
  w.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).rect().SetAnchoredPosition({0, 0});
  // Icon fits the picture inside its rectangle; here CoverParent keeps the shape, so the picture
  // may fill the rectangle whole.
  w.Get<Image>().preserveAspect = false;
  w.object().AddComponent<CoverParent>();
  return w;
}

Widget Icon(SceneObject& parent, std::string name, std::string_view sprite, Vec2 size) {
  Widget w = Node(parent, std::move(name));
  auto& image = w.object().AddComponent<Image>();
  image.SetSprite(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  w.Size(size);
  return w;
}

Widget DoneStamp(SceneObject& parent, std::string name, std::string caption, Vec2 size) {
  Widget stamp = Panel(parent, std::move(name), PanelLook::Navy);
  stamp.Size(size);
  // Shrinks to keep 20 clear above and below: a stamp 80 high gets a check of 40, one 120 high the
  // full 56. The height must be above 40.
  const float check = std::min(kStampCheck, size.y - 2 * kStampInset);
  Icon(stamp, "Check", "ui/icons/check", {check, check}).At(kStampInset + check / 2, size.y / 2);
  Label& text = Centred(Text(stamp, "Text", std::move(caption), theme::kBody, TextLook::Gold));
  Widget(text.object()).Fill().rect().SetOffsets({kStampInset + check, 0}, {-kStampInset, 0});
  return stamp;
}

// The label is measured after its text and look are set, to give a starting box: 1.3 times the
// text size high (46.8 at 36) and at least as wide as the text size, so an empty text still gets a
// box.
Label& Text(SceneObject& parent, std::string name, std::string text, float size, TextLook look) {
  Widget w = Node(parent, std::move(name));
  auto& label = w.object().AddComponent<Label>();
  label.raycastTarget = false;
  label.layout.size = size;
  label.layout.minSize = theme::kSmall;
  label.SetText(std::move(text));
  switch (look) {
    case TextLook::OverArt:
      label.style.color = theme::kWhite;
      label.style.outlineWidth = theme::kTextOutline;
      label.style.outlineColor = theme::kInk;
      break;
    case TextLook::OnPanel:
      label.style.color = theme::kInk;
      break;
    case TextLook::Gold:
      label.style.color = theme::kGoldText;
      label.style.outlineWidth = theme::kTextOutline;
      label.style.outlineColor = theme::kInk;
      break;
  }
  // Sized to one line of its text until a screen says otherwise.
  w.Size({std::max(size, label.preferredSize().x), size * 1.3f});
  return label;
}

Label& Centred(Label& label) {
  label.layout.hAlign = HAlign::Center;
  label.layout.vAlign = VAlign::Middle;
  return label;
}

Counter AmountPill(SceneObject& parent, std::string name, std::string_view icon, std::string amount,
                   float width) {
  Widget pill = Panel(parent, std::move(name), PanelLook::Navy);
  auto& image = pill.Get<Image>();
  image.SetSprite(theme::kPillArt);
  image.border = {theme::kPillBorder, theme::kPillBorder, theme::kPillBorder, theme::kPillBorder};
  pill.Size({width, kPillHeight});
  // Centred 8 inside the left edge, the 84 wide icon hangs 34 out of it and 6 over the pill's top
  // and bottom.
  Icon(pill, "Icon", icon, {kPillIcon, kPillIcon})
      .Anchor({0, 0.5f}, {0, 0.5f})
      .Pivot({0.5f, 0.5f})
      .Nudge({8, 0});
  Label& label = Text(pill, "Amount", std::move(amount), theme::kBody);
  label.layout.wrap = false;  // a long amount shrinks rather than breaks in two
  // Starts at 42 + 16 = 58, clear of the icon's right edge at 50; a pill 280 wide leaves 202 for
  // the amount.
  Widget(label.object()).Fill().rect().SetOffsets({kPillIcon * 0.5f + 16, 4}, {-20, -4});
  return {pill, label};
}

}  // namespace keg::kit
