// The yardstick for the start-up and CPU benchmarks: the least a Qt Widgets
// program can do that looks like the game from outside. One 740 x 600 window
// that paints itself once with a flat colour, follows the pointer (mouse
// tracking on, like the game's field, so every pointer move reaches it as a
// mouse event) and otherwise does nothing.
//
// With --text it also writes one line of Chinese and one of Latin text in the
// faces the game's title screen uses, so that the start-up script can show
// what drawing any text at all costs a Qt program on that machine.
//
// With VORLEN_REPORT_SHOWN set it prints "shown <epoch seconds>" on stdout
// once its first frame has been painted and handed to the window system, the
// same moment the game reports; with VORLEN_TRACE_STARTUP set, also the steps
// of its start the game reports ("main", "application", "window", "show").
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

void Report(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("%s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
  std::fflush(stdout);
}

class ReferenceWindow : public QWidget {
 public:
  explicit ReferenceWindow(bool text) : text_(text) {
    setWindowTitle(QStringLiteral("Vorlen reference"));
    setFixedSize(740, 600);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(0, 0, 64));
    if (text_) {
      p.setPen(Qt::white);
      p.setFont(QFont(QStringLiteral("AR PL UMing CN"), 10));
      p.drawText(QPointF(300, 300), QStringLiteral("开始游戏"));
      p.setFont(QFont(QStringLiteral("Liberation Sans"), 26));
      p.drawText(QPointF(250, 200), QStringLiteral("VORLEN GAME"));
    }
    if (reported_ || (!qEnvironmentVariableIsSet("VORLEN_REPORT_SHOWN") &&
                      !qEnvironmentVariableIsSet("VORLEN_TRACE_STARTUP")))
      return;
    reported_ = true;
    // Reported once the frame has been handed to the window system, as the game does.
    QMetaObject::invokeMethod(
        this, [] { Report("shown"); }, Qt::QueuedConnection);
  }

 private:
  bool text_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool trace = std::getenv("VORLEN_TRACE_STARTUP") != nullptr;
  if (trace) Report("main");
  QApplication app(argc, argv);
  if (trace) Report("application");
  const bool text = argc > 1 && std::string_view(argv[1]) == "--text";
  ReferenceWindow window(text);
  if (trace) Report("window");
  window.show();
  if (trace) Report("show");
  return app.exec();
}
