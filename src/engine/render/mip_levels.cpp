#include "engine/render/mip_levels.h"

#include <algorithm>

#include "engine/core/parallel.h"

namespace keg {
namespace {

// Rows handed to a thread at a time: enough to outweigh the hand-over.
constexpr int kRowsPerPiece = 64;

// Calls rows(first, last) over [0, count) in pieces, on every core.
template <class Rows>
void ForRowPieces(int count, const Rows& rows) {
  int pieces = (count + kRowsPerPiece - 1) / kRowsPerPiece;
  ParallelFor(size_t(pieces), [&](size_t piece) {
    int first = int(piece) * kRowsPerPiece;
    rows(first, std::min(count, first + kRowsPerPiece));
  });
}

// One row of the level below: `Channels` fixed, so that the compiler unrolls and vectorises the
// texel loop (a generic loop cost a page tens of milliseconds).
template <int Channels>
void HalveRow(const uint8_t* top, const uint8_t* bottom, uint8_t* out, int width, int outWidth) {
  // The texels whose 2 x 2 lies wholly inside the row; an odd last column is counted twice.
  int whole = std::min(outWidth, width / 2);
  for (int x = 0; x < whole; ++x) {
    const uint8_t* t = top + ptrdiff_t(2 * x * Channels);
    const uint8_t* b = bottom + ptrdiff_t(2 * x * Channels);
    for (int c = 0; c < Channels; ++c)
      out[x * Channels + c] = uint8_t((t[c] + t[Channels + c] + b[c] + b[Channels + c] + 2) / 4);
  }
  for (int x = whole; x < outWidth; ++x) {
    int left = std::min(2 * x, width - 1) * Channels, right = std::min(2 * x + 1, width - 1) * Channels;
    for (int c = 0; c < Channels; ++c)
      out[x * Channels + c] =
          uint8_t((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
  }
}

void HalveRowAny(const uint8_t* top, const uint8_t* bottom, uint8_t* out, int width, int outWidth,
                 int channels) {
  for (int x = 0; x < outWidth; ++x) {
    int left = std::min(2 * x, width - 1) * channels, right = std::min(2 * x + 1, width - 1) * channels;
    for (int c = 0; c < channels; ++c)
      out[x * channels + c] =
          uint8_t((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
  }
}

// Rows [first, last) of `level` from the level above it.
void HalveRows(std::span<const uint8_t> above, int width, int height, int channels, MipLevel& level,
               int first, int last) {
  ForRowPieces(last - first, [&](int from, int to) {
    for (int y = first + from; y < first + to; ++y) {
      const uint8_t* top = &above[size_t(std::min(2 * y, height - 1)) * width * channels];
      const uint8_t* bottom = &above[size_t(std::min(2 * y + 1, height - 1)) * width * channels];
      uint8_t* out = &level.pixels[size_t(y) * level.width * channels];
      if (channels == 4)
        HalveRow<4>(top, bottom, out, width, level.width);
      else if (channels == 1)
        HalveRow<1>(top, bottom, out, width, level.width);
      else
        HalveRowAny(top, bottom, out, width, level.width, channels);
    }
  });
}

MipLevel Halve(std::span<const uint8_t> above, int width, int height, int channels) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.pixels.resize(size_t(level.width) * level.height * channels);
  HalveRows(above, width, height, channels, level, 0, level.height);
  return level;
}

}  // namespace

void Premultiply(std::span<uint8_t> rgba) {
  constexpr int kRowBytes = 4096;
  int rows = int((rgba.size() + kRowBytes - 1) / kRowBytes);
  ForRowPieces(rows, [&](int first, int last) {
    size_t end = std::min(rgba.size(), size_t(last) * kRowBytes) & ~size_t(3);
    for (size_t i = size_t(first) * kRowBytes; i < end; i += 4) {
      unsigned a = rgba[i + 3];
      if (a == 255) continue;
      for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
    }
  });
}

int MipLevelCount(int width, int height) {
  int count = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++count;
  return count;
}

std::vector<MipLevel> SmallerMipLevels(std::span<const uint8_t> pixels, int width, int height, int channels) {
  std::vector<MipLevel> levels;
  levels.reserve(32);  // more than any size has levels, so that `above` stays put
  std::span<const uint8_t> above = pixels;
  while (width > 1 || height > 1) {
    levels.push_back(Halve(above, width, height, channels));
    width = levels.back().width;
    height = levels.back().height;
    above = levels.back().pixels;
  }
  return levels;
}

std::pair<int, int> RemakeMipRows(std::span<const uint8_t> pixels, int width, int height, int channels,
                                  MipLevel& below, int top, int bottom) {
  // A row of `below` reads rows 2y and 2y + 1 of the level above (the last one twice when odd).
  int first = std::clamp(top / 2, 0, below.height);
  int last = std::clamp((bottom + 1) / 2, first, below.height);
  HalveRows(pixels, width, height, channels, below, first, last);
  return {first, last};
}

}  // namespace keg
