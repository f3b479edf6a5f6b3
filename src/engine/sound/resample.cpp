/*
 * Builds the pitched copy by stepping through the source at `pitch` frames per output frame and
 * blending the two nearest frames.
 */
#include "engine/sound/resample.h"

#include <cmath>

namespace keg {

int64_t ResampledFrames(int64_t frames, float pitch) {
  // Written as !(pitch > 0) so that NaN is refused too.
  if (frames <= 0 || !(pitch > 0)) return 0;
  int64_t out = static_cast<int64_t>(std::llround(static_cast<double>(frames) / pitch));
  return out < 1 ? 1 : out;
}

std::vector<int16_t> ResamplePcm16(std::span<const int16_t> samples, int channels, float pitch) {
  if (channels <= 0) return {};
  const int64_t inFrames = static_cast<int64_t>(samples.size()) / channels;
  const int64_t outFrames = ResampledFrames(inFrames, pitch);
  std::vector<int16_t> out(static_cast<size_t>(outFrames * channels));
  for (int64_t i = 0; i < outFrames; ++i) {
    // Positions in double: a float loses whole frames past 2^24, a few minutes of sound.
    double at = static_cast<double>(i) * pitch;
    int64_t left = static_cast<int64_t>(at);
    if (left >= inFrames) left = inFrames - 1;
    // The last frame has no right neighbour and blends with itself.
    int64_t right = left + 1 < inFrames ? left + 1 : left;
    float t = static_cast<float>(at - static_cast<double>(left));
    for (int c = 0; c < channels; ++c) {
      float a = samples[static_cast<size_t>(left * channels + c)];
      float b = samples[static_cast<size_t>(right * channels + c)];
      // At pitch 1.5, output frame 1 reads position 1.5, halfway between frames 1 and 2. A blend
      // lies between its two samples, so it fits 16 bits.
      out[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  return out;
}

}  // namespace keg
