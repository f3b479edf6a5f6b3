// The one look every screen is built in: warm wood and cream, a dark brown outline round every
// shape and every text over art, gold or green for the main action, and the rarity colours.
//
// Sizes are layout units (1080 wide). Text is never smaller than kSmall, and a button is never
// smaller than kButtonMin on its short side, so that a thumb always finds it.
#pragma once

#include "engine/core/math.h"

namespace keg::theme {

// Outlines, and text on light panels.
constexpr Color kInk = Color::Hex(0x2b1a12);
constexpr Color kCream = Color::Hex(0xfff3d6);
constexpr Color kParchment = Color::Hex(0xf6e2b8);
constexpr Color kWood = Color::Hex(0x9b6236);
constexpr Color kNavy = Color::Hex(0x22314d);
constexpr Color kWhite = Color::White();
// Text colours on dark ground.
constexpr Color kGoldText = Color::Hex(0xffd35a);
constexpr Color kMutedText = Color::Hex(0xc9b49a);
// The dim behind a modal.
constexpr Color kShade = Color::Hex(0x120a06, 0.62f);

enum class Rarity { Common, Rare, Epic, Legend };
// Grey, blue, purple, gold.
Color RarityColor(Rarity rarity);

// Button colours: the face, and the lip below it that shows while it is up.
enum class Tone { Gold, Green, Purple, Blue, Red, Grey };
struct ToneColors {
  Color face;
  Color lip;
  Color text;  // the label's fill; its outline is kInk
};
ToneColors ColorsOf(Tone tone);
// A disabled control's face, whatever its tone.
constexpr Color kDisabledFace = Color::Hex(0xa39c94);
constexpr Color kDisabledLip = Color::Hex(0x6f6861);

// Text sizes.
constexpr float kSmall = 28;
constexpr float kBody = 36;
constexpr float kButtonText = 44;
constexpr float kTitle = 56;
constexpr float kHeadline = 80;
// Outline width for text over art, in field units of the glyphs (0.5 would be the whole spread).
constexpr float kTextOutline = 0.28f;

// Controls.
constexpr float kButtonMin = 96;
constexpr float kButtonHeight = 128;
// The run's top HUD, from the top edge in layout units: the bar, then one line with the kill
// reward bar and the enemy count, whose 72-high pill ends the HUD. Enemies land clear of it.
constexpr float kTopBarHeight = 150;
constexpr float kTopHudLineY = 186;
constexpr float kTopHudBottom = kTopHudLineY + 36;
// How far a button's face sinks into its lip when pressed, and how tall the lip shows.
constexpr float kButtonSink = 10;
constexpr float kButtonLip = 12;
constexpr float kPadding = 24;
constexpr float kSpacing = 16;

// Picture names and their nine-slice borders (picture pixels, one layout unit each).
inline constexpr const char* kButtonArt = "ui/button";
inline constexpr const char* kButtonBaseArt = "ui/button_base";
inline constexpr const char* kPanelArt = "ui/panel";
inline constexpr const char* kWoodArt = "ui/wood";
inline constexpr const char* kPillArt = "ui/pill";
inline constexpr const char* kBarFillArt = "ui/bar_fill";
inline constexpr const char* kCardArt = "ui/card";
inline constexpr const char* kRibbonArt = "ui/ribbon";
inline constexpr const char* kKnobArt = "ui/knob";
constexpr float kButtonBorder = 40;
constexpr float kPanelBorder = 40;
constexpr float kWoodBorder = 50;
constexpr float kPillBorder = 38;
constexpr float kBarFillBorder = 20;
constexpr float kCardBorder = 40;
constexpr float kRibbonBorder = 60;

}  // namespace keg::theme
