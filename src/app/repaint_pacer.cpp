#include "app/repaint_pacer.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vorlen {

namespace {
// Screens that report no rate, or an unlikely one, are taken to show this many frames a second.
constexpr qreal kUsualRate = 60;
constexpr qreal kSlowestRate = 24;
constexpr qreal kFastestRate = 360;
}  // namespace

RepaintPacer::RepaintPacer(QWidget* window, std::function<qint64()> nowMicroseconds,
                           std::function<void(qint64)> frame)
    : RepaintPacer(
          window, std::move(nowMicroseconds),
          [window] {
            const QScreen* screen = window->screen();
            return screen ? screen->refreshRate() : kUsualRate;
          },
          std::move(frame)) {}

RepaintPacer::RepaintPacer(QObject* owner, std::function<qint64()> nowMicroseconds,
                           std::function<qreal()> framesPerSecond,
                           std::function<void(qint64)> frame)
    : QObject(owner),
      now_(std::move(nowMicroseconds)),
      framesPerSecond_(std::move(framesPerSecond)),
      frame_(std::move(frame)) {
  wakeUp_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early or late: frames would come unevenly.
  wakeUp_.setTimerType(Qt::PreciseTimer);
  connect(&wakeUp_, &QTimer::timeout, this, &RepaintPacer::Fire);
}

qint64 RepaintPacer::FrameMicroseconds() const {
  qreal rate = framesPerSecond_();
  if (!(rate >= kSlowestRate && rate <= kFastestRate)) rate = kUsualRate;
  return static_cast<qint64>(std::llround(1e6 / rate));
}

void RepaintPacer::Run(bool on) {
  if (on == running_) return;
  running_ = on;
  if (!on) {
    wakeUp_.stop();
    return;
  }
  const qint64 now = now_();
  const qint64 frame = FrameMicroseconds();
  // The first frame of a spell comes a frame after the start, or at the
  // next refresh on the phase of the frames before.
  if (next_ < 0)
    next_ = now + frame;
  else if (next_ < now)
    next_ += (now - next_ + frame - 1) / frame * frame;
  Arm();
}

void RepaintPacer::Arm() {
  const qint64 wait = std::max<qint64>(0, next_ - now_());
  wakeUp_.start(static_cast<int>((wait + 999) / 1000));
}

void RepaintPacer::Fire() {
  if (!running_) return;
  const qint64 now = now_();
  const qint64 frame = FrameMicroseconds();
  // Woken more than a frame late (the machine was busy): the frames missed
  // are skipped, and this one stands for the latest refresh that has passed.
  if (now - next_ >= frame) next_ += (now - next_) / frame * frame;
  const qint64 due = next_;
  next_ = due + frame;
  frame_(due);
  if (running_) Arm();
}

}  // namespace vorlen
