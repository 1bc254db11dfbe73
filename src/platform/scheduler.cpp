/*
 * Keeps each timer's next due time on the scheduler's clock and reports every change through
 * Changed, so a driver can re-arm its wake-up. RunDue ticks the timers due at one moment, in
 * creation order; AdvanceTo repeats it at each due instant up to a target time.
 */
#include "platform/scheduler.h"

#include <algorithm>

namespace vorlen {

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) due_ = owner_.Now() + interval_;
  owner_.Changed();
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  due_ = owner_.Now() + interval_;
  owner_.Changed();
}

void Timer::DueAt(int64_t ms) {
  due_ = std::max(ms, owner_.Now());
  owner_.Changed();
}

Timer& Scheduler::Create(std::string name, int intervalMs, std::function<void()> tick) {
  timers_.push_back(
      std::unique_ptr<Timer>(new Timer(*this, std::move(name), intervalMs, std::move(tick))));
  return *timers_.back();
}

void Scheduler::DropTimers() {
  timers_.clear();
  Changed();
}

std::optional<int64_t> Scheduler::NextDue() const {
  std::optional<int64_t> next;
  for (const auto& t : timers_)
    if (t->Ticking() && (!next || t->due_ < *next)) next = t->due_;
  return next;
}

void Scheduler::RunDue(int64_t now) {
  now_ = std::max(now_, now);
  if (onLate_) {
    if (const auto first = NextDue(); first && *first < now_) onLate_(*first, now_);
  }
  for (const auto& t : timers_) {
    // Checked at the timer's turn: an earlier tick in this instant may have
    // disabled or re-timed it.
    if (!t->Ticking() || t->due_ > now_) continue;
    t->due_ += t->interval_;
    // With interval 10, due 100 and a run at 135, due goes to 110, which is still past, so it
    // becomes 145.
    if (t->due_ <= now_) t->due_ = now_ + t->interval_;  // overdue: no catch-up burst
    t->tick_();
  }
}

void Scheduler::AdvanceTo(int64_t time) {
  // NextDue is asked afresh after each instant, because ticks may enable, disable or re-time
  // timers.
  for (auto next = NextDue(); next && *next <= time; next = NextDue()) RunDue(*next);
  now_ = std::max(now_, time);
}

}  // namespace vorlen
