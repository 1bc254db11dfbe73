// Vorlen: a brick-breaking game.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <ctime>

#include "app/game_window.h"

int main(int argc, char* argv[]) {
  // The pointer band needs X11: on a Wayland session the game runs through
  // XWayland, unless the player has chosen a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorlen"));
  std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  vorlen::GameWindow window(folder);
  if (qEnvironmentVariableIsSet("VORLEN_REPORT_SHOWN")) {
    // For the start-up benchmark: the wall-clock time at which the window is first painted.
    QObject::connect(&window, &vorlen::GameWindow::firstPainted, [] {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::printf("shown %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
      std::fflush(stdout);
    });
  }
  window.show();
  return app.exec();
}
