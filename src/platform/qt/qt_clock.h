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
  // Milliseconds on the monotonic clock, since the driver started unless it
  // took over a clock already going (GoRealTime).
  qint64 Now() const { return clock_.elapsed() + offset_; }
  // The same clock in microseconds.
  qint64 NowMicroseconds() const { return clock_.nsecsElapsed() / 1000 + offset_ * 1000; }
  // A driver that left the timers alone runs them on the real clock from
  // now on, going on from where their clock stands (a recording watched,
  // which a player takes over).
  void GoRealTime();
  // Brings the timers' clock up to now, ticking whatever is due, and tells
  // whether anything ticked. Input is passed to the game only after this, so a
  // timer it enables counts from now. The caller shows the outcome itself, so
  // no ticked() is sent for these.
  bool CatchUp();
  // When the earliest of the ticks last run fell due (milliseconds on Now()'s
  // clock): the moment the game's state after them stands for, whenever the
  // driver got round to running them.
  qint64 LastDue() const { return lastDue_; }

 signals:
  // After each batch of ticks the timer ran, so the window can repaint what changed.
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
  qint64 lastDue_ = 0;
  qint64 offset_ = 0;     // the timers' clock less the monotonic clock's time since the start
  qint64 armedFor_ = -1;  // the due time wakeUp_ was last started for
  bool realTime_;
  bool traceTicks_ = false;
  qint64 traceSince_ = 0;
  int traceWakeUps_ = 0;
  qint64 traceLatest_ = 0;
};

}  // namespace vorlen
