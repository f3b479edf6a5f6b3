// Pitch by resampling: the mixer plays every sound at its own rate, so a sound played at pitch p is
// a copy of it with 1/p as many frames, read off the original by linear interpolation.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace keg {

// The frame count of a sound of `frames` frames played at `pitch`.
int64_t ResampledFrames(int64_t frames, float pitch);

// Interleaved 16-bit samples with `channels` per frame, resampled for `pitch` (> 0).
std::vector<int16_t> ResamplePcm16(std::span<const int16_t> samples, int channels, float pitch);

// Pitches are cached to the hundredth: 1.234 and 1.23 share one copy.
inline int PitchKey(float pitch) {
  return static_cast<int>(std::lround(pitch * 100));
}

}  // namespace keg
