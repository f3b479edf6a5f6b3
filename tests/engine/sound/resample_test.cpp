/*
 * Checks the length and the samples that pitch resampling produces for interleaved stereo, along
 * with the rounding of a pitch to its key.
 */
#include "engine/sound/resample.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

TEST(Resample, LengthFollowsPitch) {
  struct Case {
    int64_t frames;
    float pitch;
    int64_t expected;
  };
  // Three frames at pitch 10 would be 0.3, yet one is kept; no input or pitch 0 gives none.
  const Case cases[] = {{4410, 1, 4410}, {4410, 2, 2205}, {4410, 0.5f, 8820}, {4410, 1.5f, 2940},
                        {3, 10, 1},      {0, 1, 0},       {100, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResampledFrames(c.frames, c.pitch), c.expected) << c.frames << " at " << c.pitch;
    std::vector<int16_t> stereo(static_cast<size_t>(c.frames * 2));
    EXPECT_EQ(ResamplePcm16(stereo, 2, c.pitch).size(), static_cast<size_t>(c.expected * 2));
  }
}

TEST(Resample, InterpolatesEachChannelApart) {
  // Left rises by 100 a frame, right falls by 100.
  std::vector<int16_t> in;
  for (int i = 0; i < 5; ++i) {
    in.push_back(static_cast<int16_t>(i * 100));
    in.push_back(static_cast<int16_t>(-i * 100));
  }
  // Output frame n reads input position n * pitch. Index 2 is frame 1 on the left, position 0.5,
  // hence 50; index 18 is frame 9, position 4.5, beyond the last input frame.
  std::vector<int16_t> slow = ResamplePcm16(in, 2, 0.5f);
  ASSERT_EQ(slow.size(), 20u);
  EXPECT_EQ(slow[2], 50) << "halfway between the first two left samples";
  EXPECT_EQ(slow[3], -50);
  EXPECT_EQ(slow[8], 200);
  EXPECT_EQ(slow[18], 400) << "past the end holds the last sample";
  std::vector<int16_t> fast = ResamplePcm16(in, 2, 2);
  EXPECT_EQ(fast, (std::vector<int16_t>{0, 0, 200, -200, 400, -400}));
  // The key is the pitch in hundredths, rounded to the nearest.
  EXPECT_EQ(PitchKey(1.234f), 123);
  EXPECT_EQ(PitchKey(0.995f), 100);
}

}  // namespace
}  // namespace keg
