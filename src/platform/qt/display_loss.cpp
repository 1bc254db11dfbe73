#include "platform/qt/display_loss.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace vorlen {

namespace {

// The warnings of Qt 6's platforms before they end the program: xcb's
// "The X11 connection broke (error N). Did the X11 server die?" (and
// "The X11 connection broke: <reason> (code N)"), Wayland's "The Wayland
// connection broke. Did the Wayland compositor die?" and "The Wayland
// connection experienced a fatal error: <reason>".
constexpr struct {
  const char* start;
  LostDisplay lost;
} kLossWarnings[] = {
    {"The X11 connection broke", LostDisplay::kX11},
    {"The Wayland connection broke", LostDisplay::kWayland},
    {"The Wayland connection experienced a fatal error", LostDisplay::kWayland},
};

QtMessageHandler gPrevious = nullptr;
std::function<void(LostDisplay)> gOnLost;
// How often the game's end has run to its return (only a test's returns).
std::mutex gEndsLock;
std::condition_variable gEndReturned;
int gEndsReturned = 0;
// How long another thread's report waits for the window thread to end the
// game: a window thread held up for longer lets Qt end it as it would have.
constexpr auto kHandOverWait = std::chrono::seconds(5);

void EndOnWindowThread(LostDisplay lost) {
  gOnLost(lost);
  const std::lock_guard<std::mutex> ends(gEndsLock);
  ++gEndsReturned;
  gEndReturned.notify_all();
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  QCoreApplication* app = QCoreApplication::instance();
  const LostDisplay lost = LostDisplayIn(type, message);
  if (lost != LostDisplay::kNone && gOnLost && app != nullptr) {
    if (QThread::currentThread() == app->thread()) {
      EndOnWindowThread(lost);
    } else {
      // Another of Qt's threads noticed first (the Wayland platform's
      // reading thread may). The game's state lives on the window thread:
      // the end is handed to it, and this thread waits there, as returning
      // to Qt would end the program from here at once.
      std::unique_lock<std::mutex> ends(gEndsLock);
      const int before = gEndsReturned;
      QMetaObject::invokeMethod(
          app, [lost] { EndOnWindowThread(lost); }, Qt::QueuedConnection);
      gEndReturned.wait_for(ends, kHandOverWait, [before] { return gEndsReturned != before; });
    }
  }
  if (gPrevious != nullptr) gPrevious(type, context, message);
}

}  // namespace

LostDisplay LostDisplayIn(QtMsgType type, const QString& message) {
  if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
    return LostDisplay::kNone;
  for (const auto& warning : kLossWarnings) {
    if (message.startsWith(QLatin1String(warning.start))) return warning.lost;
  }
  return LostDisplay::kNone;
}

DisplayLossWatch::DisplayLossWatch(std::function<void(LostDisplay)> onLost) {
  gOnLost = std::move(onLost);
  gPrevious = qInstallMessageHandler(OnMessage);
}

DisplayLossWatch::~DisplayLossWatch() {
  qInstallMessageHandler(gPrevious);
  gPrevious = nullptr;
  gOnLost = nullptr;
}

}  // namespace vorlen
