/*
 * Maps a rarity to one colour, and a button tone to its face, lip and text colours, through plain
 * switches that keep no state.
 */
#include "scenes/kit/theme.h"

namespace keg::theme {

Color RarityColor(Rarity rarity) {
  switch (rarity) {
    case Rarity::Common:
      return Color::Hex(0xb8bcc4);
    case Rarity::Rare:
      return Color::Hex(0x4aa3ef);
    case Rarity::Epic:
      return Color::Hex(0xa35ee8);
    case Rarity::Legend:
      return Color::Hex(0xf2b531);
  }
  // A value outside the enum gets Common's grey.
  return Color::Hex(0xb8bcc4);
}

ToneColors ColorsOf(Tone tone) {
  switch (tone) {
    case Tone::Gold:
      return {Color::Hex(0xffc23a), Color::Hex(0xc77a12), kWhite};
    case Tone::Green:
      return {Color::Hex(0x6ccf3f), Color::Hex(0x3c8a22), kWhite};
    case Tone::Purple:
      return {Color::Hex(0xa25fe0), Color::Hex(0x6a3598), kWhite};
    case Tone::Blue:
      return {Color::Hex(0x48a8ee), Color::Hex(0x23689f), kWhite};
    case Tone::Red:
      return {Color::Hex(0xe25a45), Color::Hex(0x9c2f25), kWhite};
    case Tone::Grey:
      // Uses the disabled colours, so a working button in this tone has the face and lip of a
      // disabled one.
      return {kDisabledFace, kDisabledLip, kWhite};
  }
  return {kDisabledFace, kDisabledLip, kWhite};
}

}  // namespace keg::theme
