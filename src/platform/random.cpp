#include "platform/random.h"

#include <chrono>

namespace vorlen {

namespace {
double Uniform(std::mt19937_64& engine) {
  // 53 random bits give every double in [0, 1) on a 2^-53 grid; never 1.
  return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}
}  // namespace

ClockRandom::ClockRandom() {
  Reseed();
}

double ClockRandom::Draw() {
  return Uniform(engine_);
}

void ClockRandom::Reseed() {
  engine_.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               std::random_device{}());
}

double SeededRandom::Draw() {
  ++draws_;
  if (next_ < queued_.size()) return queued_[next_++];
  return Uniform(engine_);
}

}  // namespace vorlen
