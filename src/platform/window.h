// The game's window and its OpenGL ES 3.0 context, and the input that arrives through it.
//
// Events are translated into InputEvents and queued until the input layer takes them, once a
// frame. Positions are in drawable pixels from the window's top left, the space that
// Camera::ScreenToLayout expects, whatever the desktop's scaling.
// With SDL_VIDEODRIVER=offscreen (or WindowOptions::offscreen) it needs no display and still
// draws real frames, which screenshots can read back.
// SDL's video and the GL driver, once up, stay loaded until the process ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

struct WindowOptions {
  std::string title = "맥주통을 지켜라!";
  // In window points, which are drawable pixels unless the desktop scales. When zero, it is fitDesktop(the
  // usable desktop size), or 540 x 960 without one.
  glm::ivec2 size{0, 0};
  std::function<glm::ivec2(glm::ivec2 desktop)> fitDesktop;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  // Forces the display-free driver, as SDL_VIDEODRIVER=offscreen does.
  bool offscreen = false;
};

class Window {
 public:
  // nullptr with the reason in `error` when no window or GL ES 3 context can be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Moves what the system has sent into the queue.
  void PollEvents();
  // Hands over the queued events, oldest first, and empties the queue.
  std::vector<InputEvent> TakeEvents();

  glm::ivec2 drawableSize() const;
  bool offscreen() const { return _offscreen; }
  void SwapBuffers();
  void SetTitle(const std::string& title);
  // The on-screen keyboard and the input method follow these; rect is where the text field is,
  // in drawable pixels, so that the composition window can sit beside it.
  void StartTextInput(const Rect& rect);
  void StopTextInput();

 private:
  struct Native;
  explicit Window(std::unique_ptr<Native> native);
  void Translate(const void* event);
  int FingerSlot(int64_t finger, bool landing);

  std::unique_ptr<Native> _native;
  std::vector<InputEvent> _queue;
  std::vector<std::optional<int64_t>> _fingers;  // the finger behind each pointer id - 1
  bool _offscreen = false;
};

}  // namespace keg
