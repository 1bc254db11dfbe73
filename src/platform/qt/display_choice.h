// Which window system the game opens, chosen before Qt starts, and whether
// it can be opened: Qt, finding none, aborts the program with a message
// about reinstalling it.
//
// On a Wayland session (WAYLAND_DISPLAY set) the game runs on Wayland itself
// where the compositor can hold the pointer in the paddle's band (it offers
// zwp_pointer_constraints_v1) and Qt's Wayland platform is installed;
// otherwise through Xwayland where DISPLAY names one, and on Wayland without
// the band where it does not. With only DISPLAY set it opens the X display.
// -platform NAME and QT_QPA_PLATFORM decide when given.
#pragma once

#include <string>

namespace vorlen {

struct DisplayChoice {
  // False when there is no display to open (said why on standard error).
  bool opened = false;
  // The platform Qt is told to use ("xcb", "wayland", or the one given).
  std::string platform;
  // On Wayland: whether the compositor offers to hold the pointer.
  bool compositorHoldsPointer = false;
};

// What the session offers, as far as the choice of the platform goes.
struct SessionOffers {
  bool x11 = false;                     // DISPLAY is set
  bool waylandSession = false;          // WAYLAND_DISPLAY (or WAYLAND_SOCKET) is set
  bool compositorAnswers = false;       // a compositor answers there
  bool compositorHoldsPointer = false;  // and offers zwp_pointer_constraints_v1
  bool waylandPlugin = false;           // Qt's Wayland platform is installed
};

// The platform the game chooses where none is given: "wayland", "xcb", or
// empty when there is no display at all. Wayland itself where the
// compositor holds the pointer; else Xwayland; else Wayland without the
// band; a Wayland session that cannot be opened is still "wayland", so that
// the player is told why.
std::string PlatformFor(const SessionOffers& offers);

// Chooses the platform, sets QT_QPA_PLATFORM to it when none was given, and
// checks that the first one named can be opened.
DisplayChoice ChooseDisplay(int argc, char** argv);

// The platform Qt is told to use on the command line (-platform NAME), or null.
const char* PlatformArgument(int argc, char** argv);

// What the game tells the player on standard error about the band, once Qt
// has opened the display: nothing where it can be held.
void SayWhereThePointerIsHeld(const DisplayChoice& choice);

}  // namespace vorlen
