// The finishing step every generated sound goes through.
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vorlen {
namespace {

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
  return peak;
}

constexpr int kMaxPeak = 23197;  // 32767 at -3 dB

std::vector<float> Sine(double hz, double level, double seconds, int rate = synth::kSampleRate) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz * i / rate));
  return s;
}

// The meter against signals whose loudness is known.
TEST(SoundLoudness, ReadsKnownSignalsAsAnEarWould) {
  // A 1 kHz sine at full scale reads about -3, and follows its level dB for dB.
  EXPECT_NEAR(synth::Loudness(Sine(1000, 1.0, 0.5), synth::kSampleRate), -3.0, 0.5);
  EXPECT_NEAR(synth::Loudness(Sine(1000, 0.1, 0.5), synth::kSampleRate) -
                  synth::Loudness(Sine(1000, 1.0, 0.5), synth::kSampleRate),
              -20.0, 0.01);
  // Weighted as the ear hears: at the same level a 30 Hz hum is far quieter
  // and a 4 kHz whistle louder than the 1 kHz tone.
  const double mid = synth::Loudness(Sine(1000, 0.5, 0.5), synth::kSampleRate);
  EXPECT_LT(synth::Loudness(Sine(30, 0.5, 0.5), synth::kSampleRate), mid - 2.0);
  EXPECT_GT(synth::Loudness(Sine(4000, 0.5, 0.5), synth::kSampleRate), mid + 2.0);
  // Only the active part counts: a tone followed by silence reads as the tone.
  std::vector<float> tail = Sine(1000, 0.5, 0.2);
  tail.resize(tail.size() * 4, 0.0f);
  EXPECT_NEAR(synth::Loudness(tail, synth::kSampleRate), mid, 0.2);
  // The same at another sample rate, and for 16-bit samples.
  EXPECT_NEAR(synth::Loudness(Sine(1000, 0.5, 0.5, 22050), 22050), mid, 0.2);
  std::vector<int16_t> pcm;
  for (float x : Sine(1000, 0.5, 0.5)) pcm.push_back(static_cast<int16_t>(std::lround(x * 32768)));
  EXPECT_NEAR(synth::Loudness(pcm, synth::kSampleRate), mid, 0.01);
  // Nothing to hear.
  EXPECT_EQ(synth::Loudness(std::vector<float>(4410, 0.0f), synth::kSampleRate),
            -std::numeric_limits<double>::infinity());
  EXPECT_EQ(synth::Loudness(std::vector<float>(100, 0.5f), synth::kSampleRate),
            -std::numeric_limits<double>::infinity());
}

TEST(SoundFinish, BringsAnyLevelToTheCommonLoudnessWithSilentEnds) {
  for (float level : {0.001f, 0.5f, 1.0f, 40.0f}) {
    std::vector<float> raw = Sine(440, level, 0.3);
    const auto out = synth::Finish(raw, synth::kSampleRate);
    ASSERT_EQ(out.size(), raw.size());
    EXPECT_NEAR(synth::Loudness(out, synth::kSampleRate), synth::kLoudness, 0.05) << level;
    EXPECT_LE(Peak(out), kMaxPeak) << level;
    EXPECT_EQ(out.front(), 0) << level;
    EXPECT_EQ(out.back(), 0) << level;
  }
}

TEST(SoundFinish, APeakySoundGoesNoHigherThanMinusThreeDecibels) {
  // Quiet hiss with one loud click: at the common loudness the click would
  // clip, so the click sets the level and the sound stays quieter.
  std::vector<float> raw = Sine(3000, 0.01, 0.3);
  raw[raw.size() / 2] = 1.0f;
  const auto out = synth::Finish(raw, synth::kSampleRate);
  EXPECT_NEAR(Peak(out), kMaxPeak, 1);
  EXPECT_EQ(out[out.size() / 2], Peak(out));
  EXPECT_LT(synth::Loudness(out, synth::kSampleRate), synth::kLoudness - 3.0);
}

TEST(SoundFinish, SilenceAndBrokenSamplesStayQuiet) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Silence has no level to scale by; non-finite samples are dropped, not spread.
  EXPECT_EQ(Peak(synth::Finish(std::vector<float>(1000, 0.0f), synth::kSampleRate)), 0);
  std::vector<float> broken = Sine(440, 0.25, 0.1);
  broken[500] = nan;
  broken[600] = inf;
  const auto out = synth::Finish(broken, synth::kSampleRate);
  EXPECT_EQ(out[500], 0);
  EXPECT_EQ(out[600], 0);
  EXPECT_NEAR(synth::Loudness(out, synth::kSampleRate), synth::kLoudness, 0.1);
  // Shorter than the fades: no reads or writes past the end.
  EXPECT_EQ(synth::Finish(std::vector<float>(3, 1.0f), synth::kSampleRate).size(), 3u);
  EXPECT_TRUE(synth::Finish({}, synth::kSampleRate).empty());
}

}  // namespace
}  // namespace vorlen
