// Vorlen: a brick-breaking game.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "app/game_window.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/quit_signals.h"
#include "ui/playfield_view.h"

namespace {

const char kUsage[] =
    "Usage: vorlen [options]\n"
    "Vorlen, a brick-breaking game.\n"
    "\n"
    "Options:\n"
    "  --help, -h     show this help and exit\n"
    "  --version      show the version and exit\n"
    "  Qt's own options work too, e.g. -platform xcb, -display :1, -style fusion.\n"
    "\n"
    "Keys in play:\n"
    "  mouse          move the paddle\n"
    "  click, Space   launch the ball\n"
    "  F2             start a game from the title screen\n"
    "  F3             pause and resume\n"
    "  F4             back to the title screen\n"
    "  Esc            the game menu\n"
    "  Up, Down       ball colour\n"
    "  Left, Right    paddle style\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/vorlen/Config.ini (~/.config/vorlen)\n"
    "when installed, in Config.ini beside the program when run from its build folder.\n";

// Qt's own options (QGuiApplication, QApplication and the X11 platform), with
// one or two leading dashes; those in the first list take a value, as the next
// argument or after "=".
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "geometry",
    "display",         "name",
    "title",           "style",
    "stylesheet",      "session",
    "qmljsdebugger",   "icon",
    "fontengine",      "dialogs",
};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                         "dograb",  "sync",        "testability"};

// The first argument that is neither the game's nor Qt's (or a Qt option
// missing its value), or null when all are known. Checked before Qt starts,
// which on some platforms aborts the program on arguments it cannot use.
const char* UnknownArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return argv[i];
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    bool known = false;
    for (std::string_view option : kQtOptionsWithValue) {
      if (name != option) continue;
      known = true;
      if (equals == std::string_view::npos && ++i >= argc) return argv[i - 1];  // no value
    }
    for (std::string_view flag : kQtFlags) known = known || (arg == flag);
    if (!known) return argv[i];
  }
  return nullptr;
}

// "<what> <wall-clock seconds>" on stdout, for the start-up benchmark.
void Report(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("%s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  // VORLEN_TRACE_STARTUP=1: the time of each step of the start (bench/startup.sh --steps).
  const bool trace = std::getenv("VORLEN_TRACE_STARTUP") != nullptr;
  if (trace) Report("main");
  // Answered before any window system is needed.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vorlen %s\n", VORLEN_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }

  if (const char* unknown = UnknownArgument(argc, argv)) {
    std::fprintf(stderr, "vorlen: unknown argument '%s' (see vorlen --help)\n", unknown);
    return 2;
  }

  // The pointer band needs X11: on a Wayland session the game runs through
  // XWayland, unless the player has chosen a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");

  // The field's frames are small (the ball and the paddle move): sent over the
  // X connection they cost less than through shared memory, where Qt waits
  // for the X server to take each frame before it paints the next one.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // The font configuration loads while Qt connects to the display.
  vorlen::FontConfigLoader fontConfig;
  QApplication app(argc, argv);
  fontConfig.Wait();
  if (trace) Report("application");
  // Qt has taken its own options out of argv; whatever is left, the game does not know.
  if (argc > 1) {
    std::fprintf(stderr, "vorlen: unknown argument '%s' (see vorlen --help)\n", argv[1]);
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Vorlen"));
  // Lets the desktop match the window to its desktop entry (and so to the icon).
  QGuiApplication::setDesktopFileName(QStringLiteral(VORLEN_APP_ID));
  std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  vorlen::GameWindow window(folder);
  // The title screen's ground is drawn on another core while the window is put up.
  window.View()->DrawGroundAhead(window.devicePixelRatioF());
  if (trace) Report("window");
  // Ended from outside (a logout, kill, Ctrl+C): closed as by its close box.
  vorlen::QuitSignals quitSignals;
  QObject::connect(&quitSignals, &vorlen::QuitSignals::quitRequested, &window, &QWidget::close);
  if (qEnvironmentVariableIsSet("VORLEN_REPORT_SHOWN") || trace) {
    // For the start-up benchmark: "shown" once the whole first frame (the
    // buttons and the status bar over the field included) has been painted
    // and handed to the window system, which happens before the event loop
    // takes the next event.
    QObject::connect(&window, &vorlen::GameWindow::firstPainted, [&app, trace] {
      if (trace) Report("field-painted");
      QMetaObject::invokeMethod(
          &app, [] { Report("shown"); }, Qt::QueuedConnection);
    });
  }
  window.show();
  if (trace) Report("show");
  return app.exec();
}
