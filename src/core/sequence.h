// A scripted sequence (the start blink, the level passed, the ball lost, the
// extra-ball notice): a timer and the count of its ticks since the start. The
// handler looks at the count to decide what happens at each step.
#pragma once

#include <cstdint>

#include "platform/scheduler.h"

namespace vorlen {

class Sequence {
 public:
  explicit Sequence(Timer& timer) : timer_(timer) {}
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  // Starts the timer; one already running goes on with its count.
  void Run() { timer_.SetEnabled(true); }
  // Starts the timer afresh: the next step is one full interval away; the
  // count goes on.
  void Restart() {
    timer_.Restart();
    timer_.SetEnabled(true);
  }
  // Counts a tick and returns the count.
  int16_t Step() { return ++ticks_; }
  // The sequence ends: the timer stops and the count starts again from 0.
  void End() {
    ticks_ = 0;
    timer_.SetEnabled(false);
  }
  bool Running() const { return timer_.Enabled(); }
  int16_t Ticks() const { return ticks_; }

 private:
  Timer& timer_;
  int16_t ticks_ = 0;
};

}  // namespace vorlen
