// The eleven sound effects the build synthesises into build/sounds/: valid
// wave files under the table's names, audible, click-free, and each with the
// character its name promises.
#include "platform/qt/sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sound/wav_reader.h"
#include "sound_synth.h"

namespace vorlen {
namespace {

using testing::ParseWav;
using testing::ReadBytes;

std::filesystem::path SoundFile(int n) {
  return std::filesystem::path(VORLEN_BUILD_DIR) / std::string(kSoundFiles[n - 1]);
}

double Rms(std::span<const int16_t> s) {
  double sum = 0.0;
  for (int16_t x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

int PeakOf(std::span<const int16_t> s) {
  int peak = 0;
  for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
  return peak;
}

// Sign changes per second: a rough measure of how high a sound is.
double CrossingsPerSecond(std::span<const int16_t> s, double rate) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  return s.size() < 2 ? 0.0 : crossings * rate / static_cast<double>(s.size());
}

class SoundFileTest : public ::testing::TestWithParam<int> {};

TEST_P(SoundFileTest, IsAShortClickFreeMonoPcmWaveThatNeverPassesMinusThreeDecibels) {
  const int n = GetParam();
  const auto bytes = ReadBytes(SoundFile(n));
  ASSERT_FALSE(bytes.empty()) << SoundFile(n) << " is missing";
  const auto wav = ParseWav(bytes);
  ASSERT_TRUE(wav) << SoundFile(n) << " is not a RIFF/WAVE file";
  EXPECT_EQ(wav->format, 1);
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->bits, 16);
  EXPECT_TRUE(wav->rate == 44100 || wav->rate == 22050) << wav->rate;
  EXPECT_EQ(wav->dataBytes % 2, 0u);
  EXPECT_EQ(wav->samples.size() * 2, wav->dataBytes);

  const double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
  EXPECT_GE(seconds, 0.1);
  EXPECT_LE(seconds, 0.8);

  const std::span<const int16_t> s = wav->samples;
  const int peak = PeakOf(s);
  const double peakDb = 20.0 * std::log10(peak / 32767.0);
  EXPECT_LE(peakDb, -3.0 + 0.01) << "no sample comes near clipping";
  EXPECT_GT(Rms(s), 0.05 * 32767) << "too quiet to hear in play";

  // Faded in and out: silent at both ends and still quiet half a millisecond in.
  const size_t edge = wav->rate / 2000;
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  EXPECT_LT(PeakOf(s.first(edge)), 0.1 * peak);
  EXPECT_LT(PeakOf(s.last(edge)), 0.1 * peak);
}

TEST_P(SoundFileTest, BuildOutputMatchesTheGenerator) {
  // The generator is deterministic, so the files on disk are exactly what it
  // makes now: a stale or half-written file shows up here.
  const int n = GetParam();
  const auto expected = synth::EncodeWav(synth::MakeSound(n), synth::kSampleRate);
  EXPECT_TRUE(ReadBytes(SoundFile(n)) == expected) << SoundFile(n);
}

INSTANTIATE_TEST_SUITE_P(
    AllSounds, SoundFileTest, ::testing::Range(1, kSoundCount + 1), [](const auto& info) {
      return std::filesystem::path(std::string(kSoundFiles[info.param - 1])).stem().string();
    });

TEST(SoundFiles, AreElevenDifferentSounds) {
  std::vector<std::vector<int16_t>> sounds;
  for (int n = 1; n <= kSoundCount; ++n) sounds.push_back(synth::MakeSound(n));
  for (size_t a = 0; a < sounds.size(); ++a) {
    for (size_t b = a + 1; b < sounds.size(); ++b) {
      EXPECT_NE(sounds[a], sounds[b]) << kSoundFiles[a] << " " << kSoundFiles[b];
    }
  }
}

// In play one sound follows another within moments: none may stand out. The
// files on disk are measured, so a stale build or a sound left out of the
// balancing shows here.
TEST(SoundFiles, AreEquallyLoudWithinThreeDecibels) {
  double loudest = -1e9, quietest = 1e9;
  std::string report;
  for (int n = 1; n <= kSoundCount; ++n) {
    const auto wav = ParseWav(ReadBytes(SoundFile(n)));
    ASSERT_TRUE(wav) << SoundFile(n);
    const double level = synth::Loudness(wav->samples, static_cast<int>(wav->rate));
    loudest = std::max(loudest, level);
    quietest = std::min(quietest, level);
    report += std::string(kSoundFiles[n - 1]) + " " + std::to_string(level) + "\n";
  }
  EXPECT_LE(loudest - quietest, 3.0) << report;
  // Loud enough to hear over the room, far from clipping.
  EXPECT_GT(quietest, -24.0) << report;
  EXPECT_LT(loudest, -12.0) << report;
}

TEST(SoundFiles, NumbersOutsideTheTableMakeNothing) {
  EXPECT_TRUE(synth::MakeSound(0).empty());
  EXPECT_TRUE(synth::MakeSound(kSoundCount + 1).empty());
}

// A coarse portrait of a sound: how high it is (sign changes per second) in
// each third, and how loud (RMS) in each quarter and in 10 ms slices.
struct Portrait {
  std::array<double, 3> pitch{};
  std::array<double, 4> loudness{};
  double overallPitch = 0.0;
  double sliceSwing = 0.0;  // loudest over quietest 10 ms slice of the middle half
};

Portrait Portray(const std::vector<int16_t>& s) {
  const std::span<const int16_t> all = s;
  const double rate = synth::kSampleRate;
  Portrait p;
  p.overallPitch = CrossingsPerSecond(all, rate);
  for (size_t i = 0; i < 3; ++i) {
    p.pitch[i] = CrossingsPerSecond(all.subspan(i * s.size() / 3, s.size() / 3), rate);
  }
  for (size_t i = 0; i < 4; ++i) p.loudness[i] = Rms(all.subspan(i * s.size() / 4, s.size() / 4));
  const size_t slice = synth::kSampleRate / 100;
  double loudest = 0.0, quietest = 1e9;
  for (size_t at = s.size() / 4; at + slice <= 3 * s.size() / 4; at += slice) {
    const double r = Rms(all.subspan(at, slice));
    loudest = std::max(loudest, r);
    quietest = std::min(quietest, r);
  }
  p.sliceSwing = loudest / std::max(quietest, 1.0);
  return p;
}

struct Character {
  int n;
  const char* trait;
  std::function<bool(const Portrait&)> holds;
};

void PrintTo(const Character& c, std::ostream* os) {
  *os << kSoundFiles[c.n - 1] << ": " << c.trait;
}

class SoundCharacterTest : public ::testing::TestWithParam<Character> {};

TEST_P(SoundCharacterTest, SoundsLikeItsName) {
  const Character& c = GetParam();
  const Portrait p = Portray(synth::MakeSound(c.n));
  EXPECT_TRUE(c.holds(p)) << kSoundFiles[c.n - 1] << " is not " << c.trait << ": pitch "
                          << p.pitch[0] << " " << p.pitch[1] << " " << p.pitch[2] << ", loudness "
                          << p.loudness[0] << " " << p.loudness[1] << " " << p.loudness[2] << " "
                          << p.loudness[3] << ", swing " << p.sliceSwing;
}

const Character kCharacters[] = {
    {1, "a mid tone dying away",
     [](const Portrait& p) {
       return p.overallPitch > 200 && p.overallPitch < 900 && p.loudness[3] < 0.3 * p.loudness[0];
     }},
    {2, "a low thump dying away",
     [](const Portrait& p) { return p.overallPitch < 300 && p.loudness[3] < 0.2 * p.loudness[0]; }},
    {3, "a throbbing tone",
     [](const Portrait& p) { return p.overallPitch < 1000 && p.sliceSwing > 2.0; }},
    {4, "a rising chirp", [](const Portrait& p) { return p.pitch[2] > 2.0 * p.pitch[0]; }},
    {5, "a noisy blast dying fast",
     [](const Portrait& p) { return p.pitch[0] > 3000 && p.loudness[3] < 0.1 * p.loudness[0]; }},
    {6, "a rising swell of noise",
     [](const Portrait& p) {
       return p.pitch[2] > 2.0 * p.pitch[0] && p.loudness[1] > p.loudness[0] &&
              p.loudness[1] > p.loudness[3];
     }},
    {7, "a steady high warble",
     [](const Portrait& p) {
       return p.overallPitch > 1000 && p.overallPitch < 3000 && p.loudness[3] > 0.7 * p.loudness[0];
     }},
    {8, "a burst darkening as it dies",
     [](const Portrait& p) {
       return p.pitch[2] < 0.2 * p.pitch[0] && p.loudness[3] < 0.2 * p.loudness[0];
     }},
    {9, "bright and brief",
     [](const Portrait& p) {
       return *std::min_element(p.pitch.begin(), p.pitch.end()) > 5000 &&
              p.loudness[3] < 0.1 * p.loudness[0];
     }},
    {10, "a steady low rumble",
     [](const Portrait& p) { return p.overallPitch < 500 && p.loudness[3] > 0.5 * p.loudness[0]; }},
    {11, "a falling tone", [](const Portrait& p) { return p.pitch[0] > 3.0 * p.pitch[2]; }},
};

INSTANTIATE_TEST_SUITE_P(
    AllSounds, SoundCharacterTest, ::testing::ValuesIn(kCharacters), [](const auto& info) {
      return std::filesystem::path(std::string(kSoundFiles[info.param.n - 1])).stem().string();
    });

}  // namespace
}  // namespace vorlen
