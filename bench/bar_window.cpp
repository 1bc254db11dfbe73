// The yardstick of the latency script: the least a Qt Widgets program does to
// draw a paddle under the pointer. One 740 x 600 window, the ground a flat
// colour, an 87 x 13 bar centred under the pointer on a fixed row, and on each
// mouse move a repaint of the bar's old and new places only, left to Qt's own
// update() (which paints at its next chance, several moves as one).
//
// Usage: bar_window [row]   (the bar's middle row, window pixels; default 507,
//                            the middle of the game's paddle)
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

class BarWindow : public QWidget {
 public:
  explicit BarWindow(int row) : row_(row) {
    setWindowTitle(QStringLiteral("Vorlen bar"));
    setFixedSize(740, 600);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(0, 0, 64));
    p.fillRect(Bar(), QColor(230, 230, 230));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const int x = qRound(e->position().x());
    if (x == x_) return;
    const QRect old = Bar();
    x_ = x;
    update(QRegion(old) + Bar());
  }

 private:
  QRect Bar() const { return {x_ - 43, row_ - 6, 87, 13}; }

  int row_;
  int x_ = 370;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  BarWindow window(argc > 1 ? std::atoi(argv[1]) : 507);
  window.show();
  return app.exec();
}
