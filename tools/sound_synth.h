// Synthesises the game's eleven sound effects and writes them as wave files.
// Everything here is deterministic: the same build always makes the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vorlen::synth {

inline constexpr int kSampleRate = 44100;
// Peak level of every finished sound: -3 dB below full scale.
inline constexpr double kPeakDb = -3.0;
// Lengths of the fade-in and fade-out that keep the ends from clicking.
inline constexpr double kFadeInSeconds = 0.003;
inline constexpr double kFadeOutSeconds = 0.008;

// Sound n (1..11) of the sound table, finished: faded and normalised 16-bit
// mono samples at kSampleRate. Empty for any other n.
std::vector<int16_t> MakeSound(int n);

// Turns raw samples into a finished sound: raised-cosine fades at both ends,
// then scaled so the loudest sample sits at kPeakDb (silence stays silence).
std::vector<int16_t> Finish(std::vector<float> raw, int rate);

// A RIFF/WAVE file of 16-bit PCM mono samples.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate);

// Writes `bytes` to `path`; false when the file cannot be written completely.
bool WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vorlen::synth
