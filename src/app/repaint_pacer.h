// Holds a window's painting to the pace at which its screen shows frames.
//
// Qt paints a window soon after anything in it asks for a repaint; with the
// pointer reporting 125 moves a second the field would be painted 125 times
// a second, on a screen that shows 60. The pacer lets the first repaint after
// a quiet spell through at once and holds those asked for within a frame
// interval of the last one until that interval is over, when they are painted
// together. The game itself sees every move at once; only the painting waits,
// never longer than one frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace vorlen {

class RepaintPacer : public QObject {
 public:
  // Paces `window` (a top-level widget), which owns the pacer, at the refresh
  // rate of the screen it is on.
  explicit RepaintPacer(QWidget* window);
  // The same on a clock in microseconds and at a frame rate of a test's own.
  RepaintPacer(QWidget* window, std::function<qint64()> nowMicroseconds,
               std::function<qreal()> framesPerSecond);

  // Runs `paint` (a repaint() that must happen now) letting the window's
  // painting through at once.
  void PaintNow(const std::function<void()>& paint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qint64 FrameMicroseconds() const;
  // The held painting is done.
  void Release();

  QWidget* window_;
  std::function<qint64()> now_;
  std::function<qreal()> framesPerSecond_;
  QElapsedTimer clock_;
  QTimer release_;
  qint64 lastFrame_ = -1;  // when painting was last let through; -1 never
  bool held_ = false;      // a repaint waits for release_
  bool passing_ = false;   // painting let through whatever the pace
};

}  // namespace vorlen
