// What the player does, as plain data: pointers, wheel, text and keys, and window events.
// The window produces these; playtest makes the same ones, so both reach the game one way.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace keg {

enum class InputEventType : uint8_t {
  PointerDown,
  PointerMove,  // also while no button is down, for the mouse
  PointerUp,
  Wheel,        // position is the scroll, in lines: x right, y up
  Text,         // committed text, UTF-8 (a finished Hangul syllable arrives here)
  Composition,  // text still being composed by the input method; empty when it is cancelled
  KeyDown,
  KeyUp,
  Resize,  // size is the new drawable size
  Focus,   // focused tells which way
  Quit,
  LowMemory,  // the system asks the app to free what it can
};

// Printable keys carry their lower-case ASCII code; the rest are named here.
enum class Key : int32_t {
  Unknown = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  Left = 0x100,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Back,  // a phone's back button
  F1,
  F12 = F1 + 11,
};

enum KeyModifier : uint8_t { kShift = 1, kCtrl = 2, kAlt = 4 };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  // The mouse is pointer 0; each finger that lands takes the lowest free id from 1.
  int pointerId = 0;
  int button = 0;  // mouse: 0 left, 1 right, 2 middle
  Vec2 position{0, 0};
  Key key = Key::Unknown;
  bool repeat = false;
  uint8_t modifiers = 0;
  std::string text;
  glm::ivec2 size{0, 0};
  bool focused = false;
};

}  // namespace keg
