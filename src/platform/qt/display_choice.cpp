/*
 * Picks the Qt platform before QGuiApplication exists. A -platform argument or QT_QPA_PLATFORM
 * decides when given; otherwise the environment, a one-round-trip query of the Wayland
 * compositor's registry and the Qt plugin folders decide, and the choice is written to
 * QT_QPA_PLATFORM. ChooseDisplay then checks that the first platform named can be opened, printing
 * the reason to standard error when it cannot. SayWhereThePointerIsHeld reads
 * QGuiApplication::platformName, so it only works once Qt has started.
 */
#include "platform/qt/display_choice.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vorlen {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives an empty string, so unset and empty look the same to every caller.
  return value != nullptr ? value : "";
}

bool OnWaylandSession() {
  return !Environment("WAYLAND_DISPLAY").empty() || !Environment("WAYLAND_SOCKET").empty();
}

// What a Wayland compositor on WAYLAND_DISPLAY offers.
struct Compositor {
  bool answers = false;
  bool holdsPointer = false;
};

// Called for each global the compositor announces; only the pointer-constraints interface is
// noted, through the Compositor passed as data.
void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zwp_pointer_constraints_v1") == 0)
    static_cast<Compositor*>(data)->holdsPointer = true;
}
// Removals do not matter for a one-time read, but the listener needs both slots filled.
void NoteGlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kNoteGlobals = {&NoteGlobal, &NoteGlobalRemove};

// Connects to the compositor the way Qt's Wayland platform will (a name in
// XDG_RUNTIME_DIR, or a path) and reads the list of what it offers: one
// round trip.
Compositor AskCompositor() {
  Compositor compositor;
  // WAYLAND_SOCKET names an already connected socket that only one client can use, so it is
  // assumed to answer and hold the pointer without being checked.
  if (!Environment("WAYLAND_SOCKET").empty()) {
    // Handed over already connected: the one connection is Qt's to take.
    compositor.answers = compositor.holdsPointer = true;
    return compositor;
  }
  const std::string name = Environment("WAYLAND_DISPLAY");
  // A relative name needs the runtime folder (libwayland would complain of its absence).
  if ((name.empty() || name[0] != '/') && Environment("XDG_RUNTIME_DIR").empty()) return compositor;
  wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
  if (display == nullptr) return compositor;
  compositor.answers = true;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kNoteGlobals, &compositor);
  // A failed round trip may leave the list of globals partial, so the pointer offer is not
  // trusted.
  if (wl_display_roundtrip(display) < 0) compositor.holdsPointer = false;
  // The registry is destroyed before the display it belongs to is disconnected.
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return compositor;
}

// Whether Qt's Wayland platform plugin is installed (Debian's qt6-wayland).
bool WaylandPluginInstalled() {
  // The folders in QT_PLUGIN_PATH are searched first, then Qt's own plugin folder.
  QStringList folders =
      QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& folder : folders) {
    if (!QDir(folder + QStringLiteral("/platforms"))
             .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
             .isEmpty())
      return true;
  }
  return false;
}

bool XDisplayOpens(bool sayWhy) {
  const std::string name = Environment("DISPLAY");
  // xcb_connect returns a connection object even on failure, so the error is read from it and it
  // is still disconnected.
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!opened && sayWhy) {
    std::fprintf(stderr,
                 "vorlen: cannot open the X display '%s': name a running one with DISPLAY "
                 "or --display NAME\n",
                 name.c_str());
  }
  return opened;
}

}  // namespace

const char* PlatformArgument(int argc, char** argv) {
  const char* platform = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A flag with no value after it is ignored, and when several are given the last one wins.
    if (arg == "-platform" || arg == "--platform") {
      if (i + 1 < argc) platform = argv[++i];
    } else if (arg.starts_with("-platform=") || arg.starts_with("--platform=")) {
      // Points into argv just past the '='.
      platform = argv[i] + arg.find('=') + 1;
    }
  }
  return platform;
}

std::string PlatformFor(const SessionOffers& offers) {
  // With DISPLAY set and a working compositor that lacks pointer constraints, the result is "xcb";
  // without DISPLAY it is "wayland". A silent compositor with no DISPLAY still gives "wayland", so
  // that ChooseDisplay can say why it fails.
  const bool wayland = offers.waylandSession && offers.compositorAnswers && offers.waylandPlugin;
  if (wayland && (offers.compositorHoldsPointer || !offers.x11)) return "wayland";
  if (offers.x11) return "xcb";
  if (offers.waylandSession) return "wayland";
  return "";
}

DisplayChoice ChooseDisplay(int argc, char** argv) {
  DisplayChoice choice;
  const char* argument = PlatformArgument(argc, argv);
  // A command-line argument takes precedence over the environment variable.
  choice.platform = argument != nullptr ? argument : Environment("QT_QPA_PLATFORM");
  Compositor compositor;
  // Marks that the compositor was already queried, so the Wayland check below does not connect a
  // second time.
  bool asked = false;
  if (choice.platform.empty()) {
    SessionOffers offers;
    offers.x11 = !Environment("DISPLAY").empty();
    offers.waylandSession = OnWaylandSession();
    if (offers.waylandSession) {
      compositor = AskCompositor();
      asked = true;
      offers.compositorAnswers = compositor.answers;
      offers.compositorHoldsPointer = compositor.holdsPointer;
      // The plugin folders are searched only when a compositor answered.
      offers.waylandPlugin = compositor.answers && WaylandPluginInstalled();
    }
    choice.platform = PlatformFor(offers);
    if (choice.platform.empty()) {
      std::fputs(
          "vorlen: cannot open a display: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), "
          "or use --display NAME\n",
          stderr);
      return choice;
    }
    // The variable is set only when the platform was chosen here, so a platform the user gave is
    // left as it stands.
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
  }
  // Of a list ("wayland;xcb") Qt tries the first one first; only that is checked.
  const std::string first = choice.platform.substr(0, choice.platform.find(';'));
  if (first == "xcb") {
    choice.opened = XDisplayOpens(true);
    return choice;
  }
  if (first.starts_with("wayland")) {
    if (!asked) compositor = AskCompositor();
    const std::string name = Environment("WAYLAND_DISPLAY");
    if (!compositor.answers) {
      std::fprintf(stderr,
                   "vorlen: cannot open the Wayland display '%s': name a running one with "
                   "WAYLAND_DISPLAY, or an X display with DISPLAY or --display NAME\n",
                   name.c_str());
      return choice;
    }
    if (!WaylandPluginInstalled()) {
      std::fprintf(stderr,
                   "vorlen: cannot open the Wayland display '%s': Qt's Wayland platform is not "
                   "installed (Debian: qt6-wayland); set DISPLAY to play through Xwayland\n",
                   name.c_str());
      return choice;
    }
    choice.compositorHoldsPointer = compositor.holdsPointer;
  }
  // Platforms other than xcb and wayland, such as offscreen, are taken as opened without a check.
  choice.opened = true;
  return choice;
}

void SayWhereThePointerIsHeld(const DisplayChoice& choice) {
  // This reads the platform Qt actually opened, so a list that fell back to xcb prints nothing.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  if (choice.compositorHoldsPointer) return;
  std::fputs(
      "vorlen: this Wayland compositor cannot hold the pointer in the paddle's band; "
      "with DISPLAY set the game runs through Xwayland, where it can\n",
      stderr);
}

}  // namespace vorlen
