// A game-sized window on a real X display that holds the pointer in a band
// one pixel high, driven line by line from stdin so a script can push the
// pointer around with xdotool and see where it ends up.
//
// Commands: "confine" (hold the pointer in the band, as the game's one-second
// renewal does), "deactivate" (bring another window to the front), "activate"
// (bring the game window back), "where <x> <y>" (wait for the game window to
// see the pointer move to screen point x, y), "clicks <n>" (wait for the game
// window to have seen n presses), "release" (the game lets the pointer go), "drop" (end the
// pointer service), "quit". Each but "quit"
// answers with one line:
//   READY <x0> <x1> <y>   the band is held: columns [x0, x1) of row y
//   FREE                   nothing is held
//   ACTIVE                 the game window is in front
//   AT <x> <y>             the last pointer move the game window saw
//   CLICKS <n>
//   FAIL <why>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/qt/qt_cursor.h"
#include "ui/artwork.h"

namespace {

// Runs the event loop until `done` holds or 5 s have passed.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The pointer moves and presses the game window receives.
class MouseLog : public QObject {
 public:
  QPoint last{-1, -1};
  int presses = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      if (event->type() == QEvent::MouseButtonPress) ++presses;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget game;
  game.setWindowTitle("confine probe");
  game.setGeometry(100, 100, 400, 300);
  game.setMouseTracking(true);
  MouseLog mouse;
  game.installEventFilter(&mouse);
  QWidget other;
  other.setWindowTitle("another window");
  other.setGeometry(600, 100, 200, 200);

  auto cursor = std::make_unique<vorlen::QtCursor>(
      &game, [](qreal ratio) { return vorlen::GamePointerCursor(ratio); });
  cursor->UseGamePointer(true);

  auto activate = [](QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return WaitFor([&window] { return window.isActiveWindow(); });
  };
  if (QGuiApplication::platformName() != "xcb") {
    Say("FAIL not on X11");
    return 1;
  }
  if (!activate(game)) {
    Say("FAIL the window did not become active");
    return 1;
  }

  auto confine = [&] {
    const QPoint origin = game.mapToGlobal(QPoint(0, 0));
    const vorlen::PixelRect band{origin.x() + 10, origin.y() + 250, origin.x() + 390,
                                 origin.y() + 251};
    if (cursor != nullptr) cursor->Confine(band);
    if (cursor != nullptr && cursor->Holding()) {
      Say("READY " + std::to_string(band.left) + " " + std::to_string(band.right) + " " +
          std::to_string(band.top));
    } else {
      Say("FREE");
    }
  };

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QApplication::quit();  // the script went away
      return;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string command = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (command == "confine") {
        confine();
      } else if (command == "deactivate") {
        if (!activate(other) || game.isActiveWindow()) {
          Say("FAIL the other window did not come to the front");
        } else {
          Say(cursor != nullptr && cursor->Holding() ? "FAIL still holding" : "FREE");
        }
      } else if (command == "activate") {
        Say(activate(game) ? "ACTIVE" : "FAIL the window did not become active");
      } else if (command.rfind("where ", 0) == 0) {
        QPoint expected;
        std::istringstream(command.substr(6)) >> expected.rx() >> expected.ry();
        WaitFor([&] { return mouse.last == expected; });
        Say("AT " + std::to_string(mouse.last.x()) + " " + std::to_string(mouse.last.y()));
      } else if (command.rfind("clicks ", 0) == 0) {
        const int expected = std::stoi(command.substr(7));
        WaitFor([&] { return mouse.presses >= expected; });
        Say("CLICKS " + std::to_string(mouse.presses));
      } else if (command == "release") {
        if (cursor != nullptr) cursor->Release();
        Say(cursor != nullptr && cursor->Holding() ? "FAIL still holding" : "FREE");
      } else if (command == "drop") {
        cursor.reset();
        Say("FREE");
      } else if (command == "quit") {
        QApplication::quit();
      }
    }
  });
  // Never outlive a stuck script.
  QTimer::singleShot(60000, &app, [] { QApplication::exit(2); });

  confine();
  return app.exec();
}
