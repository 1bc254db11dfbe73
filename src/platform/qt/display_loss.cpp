#include "platform/qt/display_loss.h"

#include <QCoreApplication>
#include <QThread>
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

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt 6.4 reports the loss on the window thread, where the game's state
  // lives (so seen with the X server and the Wayland compositor killed); a
  // report from another thread goes on as Qt's own.
  const QCoreApplication* app = QCoreApplication::instance();
  const LostDisplay lost = LostDisplayIn(type, message);
  if (lost != LostDisplay::kNone && gOnLost && app != nullptr &&
      QThread::currentThread() == app->thread())
    gOnLost(lost);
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
