// The finishing step every generated sound goes through.
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vorlen {
namespace {

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
  return peak;
}

TEST(SoundFinish, ScalesAnyLevelToMinusThreeDecibelsWithSilentEnds) {
  constexpr int kTargetPeak = 23197;  // 32767 at -3 dB
  for (float level : {0.001f, 0.5f, 1.0f, 40.0f}) {
    const auto out = synth::Finish(std::vector<float>(4410, level), synth::kSampleRate);
    ASSERT_EQ(out.size(), 4410u);
    EXPECT_NEAR(Peak(out), kTargetPeak, 1) << level;
    EXPECT_EQ(out.front(), 0) << level;
    EXPECT_EQ(out.back(), 0) << level;
    EXPECT_EQ(out[out.size() / 2], Peak(out)) << "the middle is left alone";
  }
}

TEST(SoundFinish, SilenceAndBrokenSamplesStayQuiet) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Silence has no peak to scale by; non-finite samples are dropped, not spread.
  EXPECT_EQ(Peak(synth::Finish(std::vector<float>(1000, 0.0f), synth::kSampleRate)), 0);
  std::vector<float> broken(1000, 0.25f);
  broken[500] = nan;
  broken[600] = inf;
  const auto out = synth::Finish(broken, synth::kSampleRate);
  EXPECT_EQ(out[500], 0);
  EXPECT_EQ(out[600], 0);
  EXPECT_NEAR(Peak(out), 23197, 1);
  // Shorter than the fades: no reads or writes past the end.
  EXPECT_EQ(synth::Finish(std::vector<float>(3, 1.0f), synth::kSampleRate).size(), 3u);
  EXPECT_TRUE(synth::Finish({}, synth::kSampleRate).empty());
}

}  // namespace
}  // namespace vorlen
