// The game's source of chance: Draw draws and reseeding from the clock.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace vorlen {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform draw in [0, 1).
  virtual double Draw() = 0;
  // Reseed from the clock.
  virtual void Reseed() = 0;
};

// The real generator: a Mersenne twister reseeded from the steady clock.
class ClockRandom final : public Random {
 public:
  ClockRandom();
  double Draw() override;
  void Reseed() override;

 private:
  std::mt19937_64 engine_;
};

// A reproducible generator for tests and the soak: a fixed seed, and Reseed
// does not disturb the sequence. Values queued with Push are drawn first.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed = 1) : engine_(seed) {}
  double Draw() override;
  void Reseed() override {}
  void Push(double value) { queued_.push_back(value); }
  void Push(std::initializer_list<double> values) { queued_.insert(queued_.end(), values); }
  size_t Queued() const { return queued_.size() - next_; }
  void ClearQueue() {
    queued_.clear();
    next_ = 0;
  }
  int Draws() const { return draws_; }

 private:
  std::mt19937_64 engine_;
  std::vector<double> queued_;
  size_t next_ = 0;
  int draws_ = 0;
};

}  // namespace vorlen
