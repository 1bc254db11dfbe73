#include "app/repaint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vorlen {

namespace {
// Screens that report no rate, or an unlikely one, are taken to show this many frames a second.
constexpr qreal kUsualRate = 60;
constexpr qreal kSlowestRate = 24;
constexpr qreal kFastestRate = 360;
}  // namespace

RepaintPacer::RepaintPacer(QWidget* window)
    : RepaintPacer(
          window, [this] { return clock_.nsecsElapsed() / 1000; },
          [window] {
            const QScreen* screen = window->screen();
            return screen ? screen->refreshRate() : kUsualRate;
          }) {}

RepaintPacer::RepaintPacer(QWidget* window, std::function<qint64()> nowMicroseconds,
                           std::function<qreal()> framesPerSecond)
    : QObject(window),
      window_(window),
      now_(std::move(nowMicroseconds)),
      framesPerSecond_(std::move(framesPerSecond)) {
  clock_.start();
  release_.setSingleShot(true);
  release_.setTimerType(Qt::PreciseTimer);
  connect(&release_, &QTimer::timeout, this, &RepaintPacer::Release);
  // Qt asks a top-level widget to paint what is waiting with an update request.
  window_->installEventFilter(this);
}

qint64 RepaintPacer::FrameMicroseconds() const {
  qreal rate = framesPerSecond_();
  if (!(rate >= kSlowestRate && rate <= kFastestRate)) rate = kUsualRate;
  return static_cast<qint64>(std::llround(1e6 / rate));
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest || passing_) return false;
  if (held_) return true;  // painted with the one already waiting
  const qint64 now = now_();
  const qint64 frame = FrameMicroseconds();
  if (lastFrame_ < 0 || now - lastFrame_ >= frame) {
    lastFrame_ = now;
    return false;
  }
  held_ = true;
  const qint64 wait = lastFrame_ + frame - now;
  release_.start(static_cast<int>((wait + 999) / 1000));
  return true;
}

void RepaintPacer::Release() {
  held_ = false;
  lastFrame_ = now_();
  QEvent paint(QEvent::UpdateRequest);
  passing_ = true;
  QCoreApplication::sendEvent(window_, &paint);
  passing_ = false;
}

void RepaintPacer::PaintNow(const std::function<void()>& paint) {
  passing_ = true;
  paint();
  passing_ = false;
  lastFrame_ = now_();
}

}  // namespace vorlen
