// The screen of a run: the window with its GL context and the renderer that draws into it.
// kegkeeper opens one on the desktop; playtest opens an offscreen one only when a script asks for
// a picture. It outlives the App, so that a relaunch keeps its window.
#pragma once

#include <memory>
#include <string>

#include "platform/window.h"

namespace keg {

class Camera;
class Renderer;
class World;

class Display {
 public:
  // Null, with the reason in `error`, when no window, context or renderer can be had.
  static std::unique_ptr<Display> Open(const WindowOptions& options, std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  Window& window() { return *_window; }
  Renderer& renderer() { return *_renderer; }

  // Draws the world through the camera and shows it; then sends one more page of the sprite sheet
  // to the GPU, until all are there.
  void Present(World& world, const Camera& camera);
  // Sends every page of the sprite sheet not yet on the GPU, and the glyphs made so far, now: for
  // a start that shows no boot picture to send them behind.
  void PreloadPages();
  // Draws the world and writes what was drawn as a PNG at the drawable size. False, with the
  // reason logged, when the file cannot be written.
  bool Screenshot(World& world, const Camera& camera, const std::string& path);

 private:
  Display() = default;
  void PreloadAPage();

  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  bool _preloaded = false;  // every page of the sheet is on the GPU
};

}  // namespace keg
