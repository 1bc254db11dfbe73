// Paces the frames of what moves on its own to the screen's refresh.
//
// Nothing the player does waits for it: a pointer move, a key or a click is
// painted at the next chance Qt gives (several asked for before that paint
// are painted once, as they stand then). The ball and a falling power-up move
// on the game's 10 ms tick, which a screen at 60 frames a second would show one
// tick further one frame and two the next; while they move, the pacer calls for
// a frame at each refresh of the screen instead, so that the field can draw
// them where they stand at that frame's moment, and stops when nothing moves.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace vorlen {

class RepaintPacer : public QObject {
 public:
  // Frames at the refresh rate of `window`'s screen; `frame(t)` draws the one
  // due at `t` (microseconds on `nowMicroseconds`'s clock). The window owns the pacer.
  RepaintPacer(QWidget* window, std::function<qint64()> nowMicroseconds,
               std::function<void(qint64)> frame);
  // The same at a frame rate of a test's own.
  RepaintPacer(QObject* owner, std::function<qint64()> nowMicroseconds,
               std::function<qreal()> framesPerSecond, std::function<void(qint64)> frame);

  // Frames keep coming while on, each at a refresh of the screen; the phase
  // is kept from one spell of frames to the next.
  void Run(bool on);
  bool Running() const { return running_; }
  // Microseconds from one frame to the next.
  qint64 FrameMicroseconds() const;

 private:
  void Arm();
  void Fire();

  std::function<qint64()> now_;
  std::function<qreal()> framesPerSecond_;
  std::function<void(qint64)> frame_;
  QTimer wakeUp_;
  qint64 next_ = -1;  // when the next frame falls due; -1 before the first
  bool running_ = false;
};

}  // namespace vorlen
