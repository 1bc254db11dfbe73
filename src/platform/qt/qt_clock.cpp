#include "platform/qt/qt_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vorlen {

QtClockDriver::QtClockDriver(Scheduler& scheduler, bool realTime, QObject* parent)
    : QObject(parent),
      scheduler_(scheduler),
      realTime_(realTime),
      traceTicks_(std::getenv("VORLEN_TRACE_TICKS") != nullptr) {
  clock_.start();
  // A coarse Qt timer may fire up to 5 % early; the game's 10 ms tick needs the precise kind.
  wakeUp_.setTimerType(Qt::PreciseTimer);
  wakeUp_.setSingleShot(true);
  connect(&wakeUp_, &QTimer::timeout, this, &QtClockDriver::Fire);
  scheduler_.SetOnChange([this] {
    if (!running_) Rearm();
  });
  Rearm();
}

void QtClockDriver::Rearm() {
  if (!realTime_) return;
  auto due = scheduler_.NextDue();
  if (!due) {
    wakeUp_.stop();
    return;
  }
  // Already set for that moment (a pointer move that ticked nothing leaves it
  // be): restarting the timer on every move would cost more than the move.
  if (wakeUp_.isActive() && armedFor_ == *due) return;
  armedFor_ = *due;
  // The scheduler's clock only moves when it runs; measure from the real clock.
  qint64 delay = std::max<qint64>(0, *due - Now());
  wakeUp_.start(static_cast<int>(delay));
}

void QtClockDriver::GoRealTime() {
  offset_ = scheduler_.Now() - clock_.elapsed();
  realTime_ = true;
  Rearm();
}

bool QtClockDriver::CatchUp() {
  if (!realTime_) return false;
  const qint64 now = Now();
  const auto due = scheduler_.NextDue();
  const bool ticks = due && *due <= now;
  if (ticks) lastDue_ = *due;
  running_ = true;
  scheduler_.RunDue(now);
  running_ = false;
  Rearm();
  return ticks;
}

void QtClockDriver::Fire() {
  if (traceTicks_) NoteLateness(Now() - armedFor_);
  if (CatchUp()) emit ticked();
}

void QtClockDriver::NoteLateness(qint64 late) {
  ++traceWakeUps_;
  traceLatest_ = std::max(traceLatest_, late);
  if (Now() - traceSince_ < 1000) return;
  // "ticks <wall-clock seconds> <wake-ups> <latest ms>" on stderr.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "ticks %lld.%06ld %d %lld\n", static_cast<long long>(now.tv_sec),
               now.tv_nsec / 1000, traceWakeUps_, static_cast<long long>(traceLatest_));
  traceSince_ = Now();
  traceWakeUps_ = 0;
  traceLatest_ = 0;
}

}  // namespace vorlen
