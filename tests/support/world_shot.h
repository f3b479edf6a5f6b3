// Draws a test's world once into an offscreen 540 x 960 window and keeps the picture as `name` in
// $KEG_SHOT_DIR (else the system's temporary folder), for a person to look at:
//
//   std::string error;
//   auto window = OpenShotWindow(error);
//   if (!window) GTEST_SKIP() << "no GL ES 3 context: " << error;
//   ShootWorld(*window, world, camera, "units_fighting.png");
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/world.h"
#include "platform/window.h"

namespace keg::test {

// The offscreen window, or nothing with `error` set.
inline std::unique_ptr<Window> OpenShotWindow(std::string& error) {
  return Window::Open({.size = {540, 960}, .vsync = false, .hidden = true, .offscreen = true}, error);
}

inline void ShootWorld(Window& window, World& world, Camera& camera, const std::string& name) {
  Renderer renderer;
  camera.SetScreenSize(window.drawableSize().x, window.drawableSize().y);
  renderer.Render(world, camera);
  const char* out = std::getenv("KEG_SHOT_DIR");
  const std::string folder = out ? out : std::filesystem::temp_directory_path().string();
  EXPECT_TRUE(SaveScreenshot(folder + "/" + name, window.drawableSize().x, window.drawableSize().y));
}

}  // namespace keg::test
