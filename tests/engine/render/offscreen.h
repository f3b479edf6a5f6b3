// An offscreen window and renderer for tests that look at real pixels; they skip when this
// machine cannot make a GL ES 3 context.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "platform/window.h"

namespace keg {

struct Rgba {
  int r, g, b, a;
};

class Offscreen : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from this function at once, leaving the renderer unset; reached through
  // SetUp, it also keeps the test body from running. The window comes first because the renderer
  // needs its GL context.
  void Open(glm::ivec2 size) {
    std::string error;
    window = Window::Open({.size = size, .vsync = false, .hidden = true, .offscreen = true}, error);
    if (!window) GTEST_SKIP() << "no GL ES 3 context: " << error;
    renderer = std::make_unique<Renderer>();
    camera = Camera(size.x, size.y);
  }
  void SetUp() override { Open({270, 480}); }
  // The reverse of Open's order: the renderer goes while the window that holds its context still
  // exists.
  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // Copies the drawn pixels back at once; the At functions read that copy, so Draw has to come
  // before them.
  void Draw(DrawList& list) {
    renderer->Draw(list, camera);
    pixels = ReadPixels(window->drawableSize().x, window->drawableSize().y);
  }
  // Fractions are cut off, and rows count from the top: in a 270 wide window (10.7, 2) reads from
  // byte (2*270+10)*4 = 2200.
  Rgba At(Vec2 screen) const {
    int w = window->drawableSize().x;
    const uint8_t* p = &pixels[(size_t(int(screen.y)) * w + int(screen.x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba AtWorld(Vec2 world) const { return At(camera.WorldToScreen(world)); }
  Rgba AtLayout(Vec2 layout) const { return At(camera.LayoutToScreen(layout)); }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  Camera camera;
  std::vector<uint8_t> pixels;
};

// Compares each colour channel on its own, limit included, and ignores alpha.
inline ::testing::AssertionResult Near(Rgba got, uint32_t rgb, int tolerance = 6) {
  Rgba want{int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff), 255};
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want "
                                       << want.r << "," << want.g << "," << want.b;
}

}  // namespace keg
