// Vorlen: a brick-breaking game.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/game_window.h"
#include "app/replay_command.h"
#include "files/player_folders.h"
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
    "                 1 differs, 2 cannot be read, 5 cut off before its end)\n"
    "  --recordings   list the recorded runs, newest first, each checked\n"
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
    "Keys while a recording plays (--replay):\n"
    "  F3             pause and resume\n"
    "  Right, Left    ten seconds ahead, back\n"
    "  Home           the start\n"
    "  PgDn, PgUp     the next level's start, this (or the previous) level's\n"
    "  Up, Down       faster, slower (x0.25 to x16; sounds only at x1)\n"
    "  Enter          take the run over and play on, recorded as a run of its own\n"
    "  Esc, F4        stop watching\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/vorlen/Config.ini (~/.config/vorlen)\n"
    "when installed, in Config.ini beside the program when run from its build folder.\n";

// The status for a display that cannot be opened, and for one that went away
// under the game (the manual page lists them).
constexpr int kNoDisplayStatus = 3;
constexpr int kDisplayLostStatus = 4;
constexpr int kRefusedStatus = 2;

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
  // Read before any window system is needed: --help, --version and --check need none.
  const vorlen::CommandLine line =
      vorlen::ReadCommandLine(std::vector<std::string>(argv, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "vorlen: %s (see vorlen --help)\n", line.error.c_str());
    return kRefusedStatus;
  }
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (line.version) {
    std::printf("vorlen %s\n", VORLEN_VERSION);
    return 0;
  }
  // Qt gets its own options, as given.
  std::vector<std::string> qtArguments = line.qtArguments;
  std::vector<char*> qtArgv;
  for (std::string& a : qtArguments) qtArgv.push_back(a.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArguments.size());

  // --display NAME names the X display: the game opens it as it would $DISPLAY.
  if (line.display) {
    qputenv("DISPLAY", line.display->c_str());
    if (vorlen::PlatformArgument(qtArgc, qtArgv.data()) == nullptr)
      qputenv("QT_QPA_PLATFORM", "xcb");
  }
  // A recording checked needs no display; one played is read before one is opened.
  if (line.check || line.recordings) {
    // The check's game keeps its settings where this program's own game does.
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (line.check) return vorlen::CheckCommand(line.check->c_str(), program.parent_path());
    return vorlen::RecordingsCommand(vorlen::PlayerReplayFolder(), program.parent_path());
  }
  vorlen::Recording recording;
  if (line.replay && !vorlen::ReadForPlayback(line.replay->c_str(), recording)) return 2;
  const vorlen::DisplayChoice display = vorlen::ChooseDisplay(qtArgc, qtArgv.data());
  if (!display.opened) return kNoDisplayStatus;

  // The field's frames are small (the ball and the paddle move): sent over the
  // X connection they cost less than through shared memory, where Qt waits
  // for the X server to take each frame before it paints the next one.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // The font configuration loads while Qt connects to the display.
  vorlen::FontConfigLoader fontConfig;
  QApplication app(qtArgc, qtArgv.data());
  fontConfig.Wait();
  if (trace) Report("application");
  // Qt has taken its own options out of its arguments; whatever is left, Qt did not know.
  if (qtArgc > 1) {
    std::fprintf(stderr, "vorlen: unknown argument '%s' (see vorlen --help)\n", qtArgv[1]);
    return kRefusedStatus;
  }
  vorlen::SayWhereThePointerIsHeld(display);
  QApplication::setApplicationName(QStringLiteral("Vorlen"));
  // Lets the desktop match the window to its desktop entry (and so to the icon).
  QGuiApplication::setDesktopFileName(QStringLiteral(VORLEN_APP_ID));
  std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  vorlen::GameWindow window(folder, vorlen::WindowOptions(line.replay ? &recording : nullptr));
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
