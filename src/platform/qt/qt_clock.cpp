#include "platform/qt/qt_clock.h"

#include <algorithm>

namespace vorlen {

QtClockDriver::QtClockDriver(Scheduler& scheduler, bool realTime, QObject* parent)
    : QObject(parent), scheduler_(scheduler), realTime_(realTime) {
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
  // The scheduler's clock only moves when it runs; measure from the real clock.
  qint64 delay = std::max<qint64>(0, *due - Now());
  wakeUp_.start(static_cast<int>(delay));
}

void QtClockDriver::CatchUp() {
  if (!realTime_) return;
  running_ = true;
  scheduler_.RunDue(Now());
  running_ = false;
  Rearm();
}

void QtClockDriver::Fire() {
  CatchUp();
  emit ticked();
}

}  // namespace vorlen
