// The yardstick for the start-up and CPU benchmarks: the least a Qt Widgets
// program can do that looks like the game from outside. One 740 x 600 window
// that paints itself once with a flat colour, follows the pointer (mouse
// tracking on, like the game's field, so every pointer move reaches it as a
// mouse event) and otherwise does nothing.
//
// With VORLEN_REPORT_SHOWN set it prints "shown <epoch seconds>" on stdout at
// the end of its first paint, at the same point of the first paint as the game.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class ReferenceWindow : public QWidget {
 public:
  ReferenceWindow() {
    setWindowTitle(QStringLiteral("Vorlen reference"));
    setFixedSize(740, 600);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(0, 0, 64));
    if (reported_ || !qEnvironmentVariableIsSet("VORLEN_REPORT_SHOWN")) return;
    reported_ = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("shown %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  ReferenceWindow window;
  window.show();
  return app.exec();
}
