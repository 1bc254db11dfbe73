// Vorlen: a brick-breaking game.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "app/game_window.h"
#include "app/replay_command.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/display_loss.h"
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
    "  --display NAME the X display to open (instead of $DISPLAY)\n"
    "  --replay FILE  play a recorded run in the window\n"
    "  --check FILE   check a recorded run with no display (status 0 matches,\n"
    "                 1 differs, 2 cannot be read)\n"
    "  Qt's own options work too, e.g. -platform xcb, -style fusion.\n"
    "\n"
    "Sessions (see the manual page, SESSIONS):\n"
    "  On a Wayland session (GNOME, KDE Plasma, sway) the game runs on Wayland\n"
    "  itself when the compositor can hold the pointer in the paddle's band and\n"
    "  Qt's Wayland platform (qt6-wayland) is installed: the compositor holds the\n"
    "  pointer, and the window is drawn at the screen's own scale. On GNOME Qt\n"
    "  draws the window's frame, as the compositor draws none. Otherwise the game\n"
    "  runs through Xwayland where DISPLAY is set (QT_QPA_PLATFORM=xcb chooses it).\n"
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

// The status for a display that cannot be opened, and for one that went away
// under the game (the manual page lists them).
constexpr int kNoDisplayStatus = 3;
constexpr int kDisplayLostStatus = 4;

// Options with one or two leading dashes that take a value, as the next
// argument or after "=": the game's own "display", then Qt's (QGuiApplication,
// QApplication and the X11 platform).
constexpr std::string_view kOptionsWithValue[] = {
    "display",       "platform",     "platformpluginpath",
    "platformtheme", "plugin",       "qwindowgeometry",
    "qwindowicon",   "qwindowtitle", "geometry",
    "name",          "title",        "style",
    "stylesheet",    "session",      "qmljsdebugger",
    "icon",          "fontengine",   "dialogs",
    "replay",        "check",  // the game's recordings (app/replay_command.h)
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
    for (std::string_view option : kOptionsWithValue) {
      if (name != option) continue;
      known = true;
      if (equals == std::string_view::npos && ++i >= argc) return argv[i - 1];  // no value
    }
    for (std::string_view flag : kQtFlags) known = known || (arg == flag);
    if (!known) return argv[i];
  }
  return nullptr;
}

// Takes the option `name` (with one or two dashes, its value next or after
// "=") out of argv and returns its last value; null when it is not there.
// UnknownArgument has made sure that every such option has its value.
const char* TakeOption(int& argc, char** argv, std::string_view name) {
  const char* value = nullptr;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') {
      argv[kept++] = argv[i];
      continue;
    }
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    if (arg == name && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.substr(0, name.size()) == name && arg.size() > name.size() &&
               arg[name.size()] == '=') {
      value = arg.data() + name.size() + 1;  // after "=", to the end of the argument
    } else {
      argv[kept++] = argv[i];
      // A Qt option's value is kept with it (it may start with a dash).
      const std::string_view option = arg.substr(0, arg.find('='));
      for (std::string_view withValue : kOptionsWithValue) {
        if (option == withValue && arg.find('=') == std::string_view::npos && i + 1 < argc)
          argv[kept++] = argv[++i];
      }
    }
  }
  argv[kept] = nullptr;
  argc = kept;
  return value;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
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

  // --display NAME names the X display: the game opens it as it would $DISPLAY.
  if (const char* display = TakeOption(argc, argv, "display")) {
    qputenv("DISPLAY", display);
    if (vorlen::PlatformArgument(argc, argv) == nullptr) qputenv("QT_QPA_PLATFORM", "xcb");
  }
  // A recording checked needs no display; one played is read before one is opened.
  if (const char* check = TakeOption(argc, argv, "check")) return vorlen::CheckCommand(check);
  const char* replay = TakeOption(argc, argv, "replay");
  vorlen::Recording recording;
  if (replay != nullptr && !vorlen::ReadForPlayback(replay, recording)) return 2;
  const vorlen::DisplayChoice display = vorlen::ChooseDisplay(argc, argv);
  if (!display.opened) return kNoDisplayStatus;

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
  vorlen::SayWhereThePointerIsHeld(display);
  QApplication::setApplicationName(QStringLiteral("Vorlen"));
  // Lets the desktop match the window to its desktop entry (and so to the icon).
  QGuiApplication::setDesktopFileName(QStringLiteral(VORLEN_APP_ID));
  std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  vorlen::GameWindow window(folder, vorlen::WindowOptions(replay ? &recording : nullptr));
  // The title screen's ground is drawn on another core while the window is put up.
  window.View()->DrawGroundAhead(window.devicePixelRatioF());
  if (trace) Report("window");
  // The display gone (the X server or the Wayland compositor ended): Qt would
  // end the program at once; the game ends as by its close box instead, says
  // so in one line and leaves with a status of its own. The window cannot be
  // closed any more, and what Qt would do on its way out needs the display:
  // the program ends there, its settings written and synced.
  const vorlen::DisplayLossWatch displayLoss([&window](vorlen::LostDisplay lost) {
    const bool saved = window.ShutDown();
    const bool x11 = lost == vorlen::LostDisplay::kX11;
    std::string name = Environment(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
    if (name.empty() && !x11) name = "wayland-0";  // the one Qt opens then
    std::fprintf(stderr, "vorlen: the %s display '%s' went away; the game ends%s\n",
                 x11 ? "X" : "Wayland", name.c_str(), saved ? ", its settings saved" : "");
    std::fflush(nullptr);
    _exit(kDisplayLostStatus);
  });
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
