// The kit's pictures and texts: panels, icons, labels and counters, all in the theme's look.
#pragma once

#include <string>
#include <string_view>

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

enum class PanelLook {
  Cream,   // a light card for rewards and dialogs, dark text on it
  Wood,    // the shop drawer and the bottom bar
  Navy,    // dark glass over the board: counters, wave previews
  Ribbon,  // a red title banner, stretched sideways only
};

// A nine-sliced panel that takes taps (so nothing behind it is pressed through it).
Widget Panel(SceneObject& parent, std::string name, PanelLook look = PanelLook::Cream);

// A red title banner across the top edge of a window, and its label. Width 0: the window's width
// less a margin, at most 640.
Label& TitleRibbon(Widget window, std::string title, float width = 0);

// The dim behind a dialog, over the whole parent. It takes every tap, so nothing behind the dialog
// is pressed through it.
Widget Shade(SceneObject& parent, std::string name);

// A dialog on a screen of its own: `holder` fills the screen and carries the dialog's rules,
// `dialog` is the dim that the rules switch on and off, and `window` is a panel of `windowSize`
// in its middle.
struct Dialog {
  Widget holder;
  Widget dialog;
  Widget window;
};
Dialog DialogScreen(std::string screenName, int sortOrder, std::string holderName, Vec2 windowSize);

// A nine-sliced picture on an object, the same border on every side.
Image& SlicedImage(SceneObject& object, std::string_view sprite, float border, Color color = Color::White());

// A picture at its own shape, fitted into `size`.
Widget Icon(SceneObject& parent, std::string name, std::string_view sprite, Vec2 size);
// A 1080 x 1920 scene behind a screen, centred and covering it at its own shape on every screen:
// a taller one sees it larger, its sides cropped, never stretched and never with a bare band.
Widget SceneBackdrop(SceneObject& parent, std::string_view sprite);

enum class TextLook {
  OverArt,  // white fill, dark outline: on pictures, wood and buttons
  OnPanel,  // dark ink on cream, no outline
  Gold,     // gold fill, dark outline: amounts and titles
};
// Text that wraps to its rectangle and shrinks (never below theme::kSmall) rather than being cut.
// Rich-text colour tags apply: "<color=#FF5555>3</color> 공격력".
Label& Text(SceneObject& parent, std::string name, std::string text, float size = theme::kBody,
            TextLook look = TextLook::OverArt);

// Centres the text in its rectangle, both ways.
Label& Centred(Label& label);

// A dark pill with a check and a gold caption, in the place of a button whose work is done:
// "수령 완료", "구매 완료".
Widget DoneStamp(SceneObject& parent, std::string name, std::string caption, Vec2 size);

// A dark pill with an icon at its left and an amount: gold, gems, beer.
struct Counter {
  Widget widget;
  Label& amount;
};
Counter AmountPill(SceneObject& parent, std::string name, std::string_view icon, std::string amount,
                   float width = 280);

}  // namespace keg::kit
