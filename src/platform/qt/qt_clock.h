// Drives the game's timers from the monotonic clock with a precise Qt timer
// that wakes only when the next tick falls due (no wake-ups when no timer runs).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "platform/scheduler.h"

namespace vorlen {

class QtClockDriver : public QObject {
  Q_OBJECT
 public:
  // `realTime` false: the driver leaves the timers alone and a test moves
  // their virtual clock itself.
  explicit QtClockDriver(Scheduler& scheduler, bool realTime = true, QObject* parent = nullptr);
  // Milliseconds since the driver started, on the monotonic clock.
  qint64 Now() const { return clock_.elapsed(); }
  // Brings the timers' clock up to now, ticking whatever is due. Input is
  // passed to the game only after this, so a timer it enables counts from now.
  // The caller shows the outcome itself, so no ticked() is sent for these.
  void CatchUp();

 signals:
  // After each batch of ticks, so the window can repaint what changed.
  void ticked();

 private:
  void Rearm();
  void Fire();
  // VORLEN_TRACE_TICKS: once a second, how many wake-ups there were and how
  // late the latest of them came after its tick fell due.
  void NoteLateness(qint64 late);

  Scheduler& scheduler_;
  QElapsedTimer clock_;
  QTimer wakeUp_;
  bool running_ = false;
  bool realTime_;
  qint64 armedFor_ = 0;  // when the tick the wake-up is armed for falls due
  bool traceTicks_ = false;
  qint64 traceSince_ = 0;
  int traceWakeUps_ = 0;
  qint64 traceLatest_ = 0;
};

}  // namespace vorlen
