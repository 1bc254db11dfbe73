#include "platform/qt/display_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlen {
namespace {

// Every session a player may start the game in, and the platform it gets:
// Wayland itself only where the compositor holds the pointer (or there is no
// X display to fall back on), Xwayland where it cannot, nothing with no display.
TEST(DisplayChoice, PlatformForEachSession) {
  struct Case {
    const char* name;
    SessionOffers offers;
    std::string platform;
  };
  // x11, Wayland session, compositor answers, holds the pointer, Qt's Wayland plugin.
  const Case cases[] = {
      {"an X session", {true, false, false, false, false}, "xcb"},
      {"GNOME, KDE or sway as desktops start programs", {true, true, true, true, true}, "wayland"},
      {"a compositor that cannot hold the pointer: Xwayland",
       {true, true, true, false, true},
       "xcb"},
      {"no Qt Wayland plugin: Xwayland", {true, true, true, true, false}, "xcb"},
      {"a Wayland display no compositor answers: Xwayland",
       {true, true, false, false, false},
       "xcb"},
      {"Wayland without Xwayland, pointer held", {false, true, true, true, true}, "wayland"},
      {"Wayland without Xwayland, pointer not held", {false, true, true, false, true}, "wayland"},
      {"Wayland without Xwayland or plugin: told why", {false, true, true, true, false}, "wayland"},
      {"Wayland without a compositor: told why", {false, true, false, false, false}, "wayland"},
      {"no display at all", {false, false, false, false, false}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlatformFor(c.offers), c.platform);
  }
}

}  // namespace
}  // namespace vorlen
