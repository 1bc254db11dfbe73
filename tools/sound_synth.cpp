#include "sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>

namespace vorlen::synth {
namespace {

using Samples = std::vector<float>;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// xorshift64*: a fixed, portable generator, so the noise of every sound is the
// same on every machine (the standard distributions are not).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform in [-1, 1): white noise.
  double Noise() { return 2.0 * Unit() - 1.0; }

 private:
  uint64_t state_;
};

// One-pole low-pass; the cutoff may change from sample to sample.
class LowPass {
 public:
  double Step(double x, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0.0;
};

// State-variable band-pass (trapezoidal form), stable while its centre sweeps.
class BandPass {
 public:
  double Step(double x, double centreHz, double q) {
    const double g = std::tan(kPi * std::min(centreHz, 0.45 * kRate) / kRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return v1;
  }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Phase accumulator for oscillators whose pitch glides.
class Phase {
 public:
  double Advance(double hz) {
    phase_ = std::fmod(phase_ + kTwoPi * hz / kRate, kTwoPi);
    return phase_;
  }

 private:
  double phase_ = 0.0;
};

size_t Length(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kRate));
}

// Fills `length` seconds with f(t, i) for t the time in seconds.
template <typename F>
Samples Render(double length, F&& f) {
  Samples out(Length(length));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
  }
  return out;
}

// Springy boing: a twangy tone that drops onto its pitch and wobbles there
// like a spring settling.
Samples Boing() {
  Phase phase;
  return Render(0.40, [&](double t) {
    const double hz = 190.0 + 120.0 * std::exp(-12.0 * t) +
                      35.0 * std::sin(kTwoPi * 13.0 * t) * std::exp(-4.0 * t);
    const double p = phase.Advance(hz);
    const double tone = std::sin(p) + 0.45 * std::sin(2.0 * p) + 0.2 * std::sin(3.0 * p);
    return tone * std::exp(-6.0 * t);
  });
}

// Bass-drum thump: a sine that falls fast from 160 Hz to 50 Hz, with a soft
// beater click on top.
Samples Bassdrum() {
  Phase phase;
  Rng rng(2);
  LowPass click;
  return Render(0.30, [&](double t) {
    const double body = std::sin(phase.Advance(50.0 + 110.0 * std::exp(-35.0 * t)));
    const double beater = click.Step(rng.Noise(), 3000.0) * std::exp(-400.0 * t);
    return body * std::exp(-11.0 * t) + 0.6 * beater;
  });
}

// Wobbling pulse: a band-limited pulse wave whose pitch, width and loudness
// all wobble.
Samples Wowpulse() {
  Phase phase;
  return Render(0.45, [&](double t) {
    const double hz = 220.0 * (1.0 + 0.12 * std::sin(kTwoPi * 6.0 * t));
    const double p = phase.Advance(hz);
    const double duty = 0.3 + 0.15 * std::sin(kTwoPi * 3.0 * t);
    double pulse = 0.0;
    for (int k = 1; k <= 16; ++k) {
      pulse += std::sin(k * kPi * duty) / k * std::cos(k * p);
    }
    const double wow = 0.6 + 0.4 * std::sin(kTwoPi * 6.0 * t - kPi / 2.0);
    return pulse * wow * std::exp(-2.0 * t);
  });
}

// Short effect chirp: a hollow tone sweeping up from 500 Hz to 2500 Hz.
Samples Effect() {
  constexpr double kLength = 0.15;
  Phase phase;
  return Render(kLength, [&](double t) {
    const double p = phase.Advance(500.0 * std::pow(5.0, t / kLength));
    return (std::sin(p) + 0.3 * std::sin(3.0 * p)) * std::exp(-8.0 * t);
  });
}

// A bang: a sharp crack of raw noise, a roar of noise growing darker as it
// dies, and a low thump underneath.
Samples Bang() {
  Phase thump;
  Rng rng(5);
  LowPass roar;
  return Render(0.40, [&](double t) {
    const double n = rng.Noise();
    const double crack = n * std::exp(-200.0 * t);
    const double body = roar.Step(n, 200.0 + 5000.0 * std::exp(-8.0 * t)) * std::exp(-9.0 * t);
    const double low =
        std::sin(thump.Advance(40.0 + 30.0 * std::exp(-15.0 * t))) * std::exp(-15.0 * t);
    return 0.6 * crack + 2.0 * body + 0.8 * low;
  });
}

// Sword swish: noise through a narrow band that sweeps upward, swelling and
// fading like a blade cutting the air.
Samples Swordswi() {
  constexpr double kLength = 0.35;
  Rng rng(6);
  BandPass band;
  return Render(kLength, [&](double t) {
    const double x = t / kLength;
    const double centre = 600.0 * std::pow(7000.0 / 600.0, x);
    const double swell = std::pow(std::sin(kPi * std::pow(x, 0.6)), 2.0);
    return band.Step(rng.Noise(), centre, 4.0) * swell;
  });
}

// Flying-saucer warble: a tone swinging fast around 850 Hz, slowly rising,
// with a buzzing tremolo.
Samples Saucer() {
  constexpr double kLength = 0.60;
  Phase phase;
  return Render(kLength, [&](double t) {
    const double hz = 800.0 + 300.0 * std::sin(kTwoPi * 11.0 * t) + 200.0 * t / kLength;
    const double p = phase.Advance(hz);
    const double tone = std::sin(p) + 0.3 * std::sin(2.0 * p);
    return tone * (0.75 + 0.25 * std::sin(kTwoPi * 22.0 * t));
  });
}

// Pad explosion: a burst of noise that darkens as it decays, crackling
// debris and a low rumble.
Samples Padexplo() {
  Phase rumble;
  Rng rng(8);
  LowPass first, second;
  double crackle = 0.0;
  return Render(0.70, [&](double t) {
    const double cutoff = 150.0 + 6000.0 * std::exp(-6.0 * t);
    const double burst = second.Step(first.Step(rng.Noise(), cutoff), cutoff);
    // Debris: sparse sharp ticks, thinning out as the blast dies.
    crackle *= 0.985;
    if (rng.Unit() < 0.004 * std::exp(-4.0 * t)) crackle = rng.Noise();
    const double low = std::sin(rumble.Advance(45.0)) * std::exp(-6.0 * t);
    return 2.5 * burst * std::exp(-5.0 * t) + 0.5 * crackle + 0.5 * low;
  });
}

// Breaking glass: a few strikes in quick succession, each a click of bright
// noise and a ring of high inharmonic partials that die fast.
Samples Glass() {
  struct Strike {
    double at, level;
  };
  constexpr std::array<Strike, 5> kStrikes = {
      {{0.0, 1.0}, {0.045, 0.7}, {0.09, 0.8}, {0.16, 0.5}, {0.23, 0.35}}};
  constexpr std::array<double, 6> kRatios = {1.0, 1.593, 2.136, 2.653, 3.31, 4.07};
  Rng rng(9);
  Samples out(Length(0.50), 0.0f);
  for (const Strike& strike : kStrikes) {
    const double base = 2200.0 + 1200.0 * rng.Unit();
    std::array<double, kRatios.size()> phases, decays;
    for (size_t k = 0; k < kRatios.size(); ++k) {
      phases[k] = kTwoPi * rng.Unit();
      decays[k] = 12.0 + 18.0 * rng.Unit();
    }
    LowPass dull;
    for (size_t i = Length(strike.at); i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate - strike.at;
      double ring = 0.0;
      for (size_t k = 0; k < kRatios.size(); ++k) {
        ring += std::sin(kTwoPi * base * kRatios[k] * t + phases[k]) * std::exp(-decays[k] * t) /
                (1.0 + 0.3 * k);
      }
      // High-passed noise: the noise minus its own low part.
      const double n = rng.Noise();
      const double click = (n - dull.Step(n, 2000.0)) * std::exp(-900.0 * t);
      out[i] += static_cast<float>(strike.level * (0.5 * ring + 1.5 * click));
    }
  }
  return out;
}

// Tank rumble: a low engine drone (band-limited sawtooth at 42 Hz) and dark
// noise, throbbing with the engine's strokes.
Samples Tank() {
  constexpr double kLength = 0.50;
  Phase engine;
  Rng rng(10);
  LowPass dark1, dark2;
  return Render(kLength, [&](double t) {
    const double p = engine.Advance(42.0);
    double saw = 0.0;
    for (int k = 1; k <= 40; ++k) saw += std::sin(k * p) / k;
    const double growl = dark2.Step(dark1.Step(rng.Noise(), 250.0), 250.0);
    const double stroke = 0.55 + 0.45 * std::pow(std::max(0.0, std::sin(kTwoPi * 18.0 * t)), 2.0);
    return (0.5 * saw + 6.0 * growl) * stroke * (1.0 - 0.4 * t / kLength);
  });
}

// Bye ball: a tone falling three octaves, from 880 Hz to 110 Hz, with a
// slight quaver.
Samples Byeball() {
  constexpr double kLength = 0.60;
  Phase phase;
  return Render(kLength, [&](double t) {
    const double x = t / kLength;
    const double hz = 880.0 * std::pow(0.125, x) * (1.0 + 0.02 * std::sin(kTwoPi * 6.0 * t));
    const double p = phase.Advance(hz);
    return (std::sin(p) + 0.25 * std::sin(2.0 * p) + 0.1 * std::sin(3.0 * p)) * (1.0 - 0.5 * x);
  });
}

// A second-order filter section (direct form II transposed).
class Biquad {
 public:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double Step(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double z1_ = 0.0, z2_ = 0.0;
};

// The two stages of K-weighting, for any sample rate: the head's high shelf
// and the ear's low cut.
Biquad HighShelf(int rate) {
  constexpr double kGainDb = 3.99984385397, kQ = 0.7071752369554193, kHz = 1681.9744509555319;
  const double a = std::pow(10.0, kGainDb / 40.0), w = kTwoPi * kHz / rate;
  const double alpha = std::sin(w) / (2.0 * kQ), c = std::cos(w), r = 2.0 * std::sqrt(a) * alpha;
  return {a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c),
          a * ((a + 1) + (a - 1) * c - r), (a + 1) - (a - 1) * c + r,
          2 * ((a - 1) - (a + 1) * c),     (a + 1) - (a - 1) * c - r};
}

Biquad LowCut(int rate) {
  constexpr double kQ = 0.5003270373253953, kHz = 38.13547087613982;
  const double w = kTwoPi * kHz / rate, alpha = std::sin(w) / (2.0 * kQ), c = std::cos(w);
  return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutLe16(out, static_cast<uint16_t>(v >> 16));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

std::vector<int16_t> MakeSound(int n) {
  using Maker = Samples (*)();
  // In the order of the sound table.
  constexpr std::array<Maker, 11> kMakers = {Boing,  Bassdrum, Wowpulse, Effect, Bang,   Swordswi,
                                             Saucer, Padexplo, Glass,    Tank,   Byeball};
  if (n < 1 || n > static_cast<int>(kMakers.size())) return {};
  return Finish(kMakers[static_cast<size_t>(n - 1)](), kSampleRate);
}

double Loudness(std::span<const float> samples, int rate) {
  constexpr double kActiveRangeDb = 20.0;
  // The usual offset that makes a full-scale 1 kHz sine read -3.
  constexpr double kOffsetDb = -0.691;
  const size_t slice = std::max<size_t>(1, static_cast<size_t>(rate / 100));
  Biquad shelf = HighShelf(rate), cut = LowCut(rate);
  std::vector<double> power;
  double sum = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double k = cut.Step(shelf.Step(samples[i]));
    sum += k * k;
    if ((i + 1) % slice == 0) {
      power.push_back(sum / static_cast<double>(slice));
      sum = 0.0;
    }
  }
  const double loudest = power.empty() ? 0.0 : *std::max_element(power.begin(), power.end());
  if (!(loudest > 0.0)) return -std::numeric_limits<double>::infinity();
  const double gate = loudest * std::pow(10.0, -kActiveRangeDb / 10.0);
  double active = 0.0;
  int count = 0;
  for (double p : power) {
    if (p >= gate) {
      active += p;
      ++count;
    }
  }
  return 10.0 * std::log10(active / count) + kOffsetDb;
}

double Loudness(std::span<const int16_t> samples, int rate) {
  std::vector<float> scaled(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) scaled[i] = static_cast<float>(samples[i] / 32768.0);
  return Loudness(scaled, rate);
}

std::vector<int16_t> Finish(std::vector<float> raw, int rate) {
  const size_t size = raw.size();
  for (float& s : raw) {
    if (!std::isfinite(s)) s = 0.0f;
  }
  // Raised-cosine fades: the first and last samples are exactly zero.
  const size_t fadeIn = std::min(size, static_cast<size_t>(std::lround(kFadeInSeconds * rate)));
  const size_t fadeOut = std::min(size, static_cast<size_t>(std::lround(kFadeOutSeconds * rate)));
  for (size_t i = 0; i < fadeIn; ++i) {
    raw[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeIn));
  }
  for (size_t j = 0; j < fadeOut; ++j) {
    raw[size - 1 - j] *=
        static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(j) / fadeOut));
  }

  double peak = 0.0;
  for (float s : raw) peak = std::max(peak, std::fabs(static_cast<double>(s)));
  std::vector<int16_t> out(size, 0);
  const double loudness = Loudness(raw, rate);
  if (peak <= 0.0 || !std::isfinite(loudness)) return out;
  // Gain (as a factor on -1..1 samples) to the common loudness, held down so
  // the peak stays at or below kPeakDb.
  const double gain = std::min(std::pow(10.0, (kLoudness - loudness) / 20.0),
                               std::pow(10.0, kPeakDb / 20.0) / peak);
  const double scale = gain * 32767.0;
  for (size_t i = 0; i < size; ++i) {
    out[i] = static_cast<int16_t>(std::lround(raw[i] * scale));
  }
  return out;
}

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutLe32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, kChannels);
  PutLe32(out, static_cast<uint32_t>(rate));
  PutLe32(out, static_cast<uint32_t>(rate) * kChannels * kBytesPerSample);
  PutLe16(out, kChannels * kBytesPerSample);
  PutLe16(out, 16);
  PutTag(out, "data");
  PutLe32(out, dataBytes);
  for (int16_t s : samples) PutLe16(out, static_cast<uint16_t>(s));
  return out;
}

bool WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace vorlen::synth
