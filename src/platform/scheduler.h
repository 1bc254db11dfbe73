// Timers on one clock. The game runs them on the monotonic clock; tests run
// them on a virtual clock that only moves when the test advances it.
//
// Rules:
// - A timer ticks every Interval milliseconds while it is enabled. Enabling a
//   disabled timer, or setting the Interval of any timer, starts its count
//   afresh: the next tick comes one full interval later. Enabling a timer that
//   is already enabled changes nothing.
// - A disabled timer never ticks again, not even when it had fallen due in the
//   same instant as the tick that disabled it.
// - Timers that fall due in the same instant tick in the order they were
//   created.
// - A timer that is overdue (the process stalled) ticks once and goes on from
//   the time of that tick; missed ticks are never replayed in a burst.
// - An Interval of 0 or less never ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {

class Scheduler;

class Timer {
 public:
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // Starts the count afresh at the same interval, as SetInterval does.
  void Restart() { SetInterval(interval_); }
  // The next tick falls due at `ms` on the clock (now at the earliest), the
  // ones after it every Interval from there: a timer picking up the cadence
  // of one that went before it.
  void DueAt(int64_t ms);
  const std::string& Name() const { return name_; }
  // Milliseconds on the scheduler's clock at which the next tick falls due.
  int64_t Due() const { return due_; }

 private:
  friend class Scheduler;
  Timer(Scheduler& owner, std::string name, int interval, std::function<void()> tick)
      : owner_(owner), name_(std::move(name)), interval_(interval), tick_(std::move(tick)) {}
  bool Ticking() const { return enabled_ && interval_ > 0; }

  Scheduler& owner_;
  std::string name_;
  int interval_;
  bool enabled_ = false;
  int64_t due_ = 0;
  std::function<void()> tick_;
};

class Scheduler {
 public:
  explicit Scheduler(int64_t startMs = 0) : now_(startMs) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Creates a disabled timer. Creation order is the order of same-instant ticks.
  Timer& Create(std::string name, int intervalMs, std::function<void()> tick);

  int64_t Now() const { return now_; }
  // Drops every timer, once what made them has gone (a game played again
  // from its start on the same clock): the clock keeps its time, and the
  // driver told of changes hears of this one.
  void DropTimers();
  // Earliest due time of an enabled timer, if any.
  std::optional<int64_t> NextDue() const;

  // Moves the clock to `now` (never backwards) and ticks every timer that is
  // due, each at most once, in creation order.
  void RunDue(int64_t now);

  // Virtual clock: moves to `time` one due instant after another, ticking
  // every timer at each of its due times.
  void AdvanceTo(int64_t time);
  void AdvanceBy(int64_t ms) { AdvanceTo(now_ + ms); }

  // Called after any timer is enabled, disabled or re-timed, so that a real
  // clock driver can re-arm its wake-up.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  // Told when RunDue runs ticks later than the earliest of them fell due, with
  // that due time and the moment they ran: a recording of a run keeps these,
  // as a virtual clock would run the same ticks one due time at a time.
  void SetOnLateRun(std::function<void(int64_t due, int64_t now)> onLate) {
    onLate_ = std::move(onLate);
  }

 private:
  friend class Timer;
  void Changed() {
    if (onChange_) onChange_();
  }

  int64_t now_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::function<void()> onChange_;
  std::function<void(int64_t, int64_t)> onLate_;
};

}  // namespace vorlen
