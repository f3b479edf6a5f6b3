/*
 * Copies the drawn frame out of OpenGL as top-down RGBA rows and writes them to a PNG.
 * SaveScreenshot chains ReadPixels and SavePng, forcing alpha to opaque in between. The read needs
 * the GL context current and must come before the buffer swap, after which the back buffer's
 * contents are undefined.
 */
#include "engine/render/screenshot.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/log.h"

namespace keg {

std::vector<uint8_t> ReadPixels(int width, int height) {
  std::vector<uint8_t> flipped(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // GL reads rows from the bottom up.
  std::vector<uint8_t> rows(flipped.size());
  size_t stride = size_t(width) * 4;
  // With height 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[y * stride], &flipped[(height - 1 - y) * stride], stride);
  return rows;
}

bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (rgba.size() < size_t(width) * height * 4) {
    LogError("[Render] cannot save " + path + ": too few pixels");
    return false;
  }
  // The surface borrows the caller's pixels instead of copying them, so rgba must stay alive and
  // unresized until SDL_FreeSurface, which leaves the pixels themselves alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    LogError("[Render] cannot save " + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) LogError("[Render] cannot save " + path + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

bool SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<uint8_t> pixels = ReadPixels(width, height);
  // The frame is opaque whatever blending left in its alpha.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return SavePng(path, pixels, width, height);
}

}  // namespace keg
