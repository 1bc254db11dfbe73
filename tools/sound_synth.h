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
// Every finished sound is brought to this loudness (as Loudness measures it),
// so no effect stands out from the others...
inline constexpr double kLoudness = -18.0;
// ...unless that would take a sample above this peak, 3 dB below full scale:
// then the peak sits here and the sound stays a little quieter.
inline constexpr double kPeakDb = -3.0;
// Lengths of the fade-in and fade-out that keep the ends from clicking.
inline constexpr double kFadeInSeconds = 0.003;
inline constexpr double kFadeOutSeconds = 0.008;

// Sound n (1..11) of the sound table, finished: faded and balanced 16-bit
// mono samples at kSampleRate. Empty for any other n.
std::vector<int16_t> MakeSound(int n);

// How loud a sound is to the ear, in dB relative to a full-scale signal
// (samples in -1..1): the signal is K-weighted (a high-pass at 38 Hz and a
// +4 dB shelf above about 1.7 kHz, as broadcast loudness meters do), cut into
// 10 ms slices, and the mean power of the active slices (those within 20 dB of
// the loudest) is taken. A full-scale 1 kHz sine reads about -3. Silence,
// and anything shorter than one slice, reads -infinity.
double Loudness(std::span<const float> samples, int rate);
// The same for 16-bit samples (32768 is full scale).
double Loudness(std::span<const int16_t> samples, int rate);

// Turns raw samples into a finished sound: raised-cosine fades at both ends,
// then scaled to kLoudness, or lower when a sample would pass kPeakDb
// (silence stays silence).
std::vector<int16_t> Finish(std::vector<float> raw, int rate);

// A RIFF/WAVE file of 16-bit PCM mono samples.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate);

// Writes `bytes` to `path`; false when the file cannot be written completely.
bool WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vorlen::synth
