// The CPU side of a texture's upload: premultiplying its colour and making its smaller mip levels.
// A software GL driver makes mip levels by drawing each one, which costs it a shader build per pixel
// format and most of a page's upload; made here, on every core, they cost a few milliseconds.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace keg {

// Multiplies the colour of straight-alpha RGBA pixels by their alpha, in place.
void Premultiply(std::span<uint8_t> rgba);

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// How many levels an image of this size has, itself and 1 x 1 included.
int MipLevelCount(int width, int height);

// Levels 1 and down of an image of `channels` bytes a pixel: each half the size of the one above
// (rounded down, never below 1) to 1 x 1, each texel the rounded mean of the 2 x 2 above it (an
// odd last row or column is counted twice). Filter premultiplied colour, so edges do not darken.
std::vector<MipLevel> SmallerMipLevels(std::span<const uint8_t> pixels, int width, int height, int channels);

// After rows [top, bottom) of an image (width x height) changed, makes again the rows of `below`,
// its next smaller level as SmallerMipLevels made it, that those rows feed. Returns the rows of
// `below` it made, [first, second), for the next level down.
std::pair<int, int> RemakeMipRows(std::span<const uint8_t> pixels, int width, int height, int channels,
                                  MipLevel& below, int top, int bottom);

}  // namespace keg
