// The display going away under the game (the X server or the Wayland
// compositor ends, or the connection to it breaks). Qt's X11 and Wayland
// platforms, finding their connection broken, say so in a warning and end the
// program at once with status 1, with no close of the window and so no save
// of the settings. That warning is the
// last the program hears of it: a message handler that knows it can end the
// game there itself, the way closing the window would.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace vorlen {

enum class LostDisplay { kNone, kX11, kWayland };

// Which display's loss a message of Qt's reports, if any.
LostDisplay LostDisplayIn(QtMsgType type, const QString& message);

// While it exists, a message that reports a lost display calls `onLost`, in
// place of that message, on the window thread (where the game's state lives):
// at once when it came there, else handed over to it while the thread that
// got the report waits, for 5 s at most, so that Qt does not end the program
// from there meanwhile. Every other message goes on to the handler there was
// before. `onLost` is meant to end the program. Should it return, the message
// goes on as well, and Qt ends the program as it would have. Only one may
// exist at a time.
class DisplayLossWatch {
 public:
  explicit DisplayLossWatch(std::function<void(LostDisplay)> onLost);
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;
};

}  // namespace vorlen
