// The game's window and its OpenGL ES 3.0 context, and the input that arrives through it.
//
// Events are translated into InputEvents (engine/core/input_event.h) and queued until the input layer takes
// them, once a frame. Positions are in drawable pixels from the window's top left, the space that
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

#include "engine/core/input_event.h"
#include "engine/core/math.h"

namespace keg {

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
