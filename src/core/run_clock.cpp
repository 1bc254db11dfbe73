/*
 * Counts a run's whole seconds, never past 59:59, and formats them as zero-padded MM:SS text.
 */
#include "core/run_clock.h"

#include <cstdio>

namespace vorlen {

bool RunClock::Tick() {
  if (seconds_ + 1 >= kHour) return false;
  ++seconds_;
  return true;
}

std::string RunClock::Text() const {
  if (!started_) return {};
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds_ / 60 % 100, seconds_ % 60);
  return text;
}

}  // namespace vorlen
