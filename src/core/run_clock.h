// The time played in a run, in whole seconds; it reads "MM:SS" on the status bar.
#pragma once

#include <string>

namespace vorlen {

class RunClock {
 public:
  static constexpr int kHour = 3600;

  // A new run starts at 00:00.
  void Restart() {
    seconds_ = 0;
    started_ = true;
  }
  // One second more; false when the hour is up, and the clock stays at 59:59.
  bool Tick();
  int Seconds() const { return seconds_; }
  // "MM:SS"; empty before the first run.
  std::string Text() const;

 private:
  int seconds_ = 0;
  bool started_ = false;
};

}  // namespace vorlen
