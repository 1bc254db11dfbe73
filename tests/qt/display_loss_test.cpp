// The message handler that ends the game itself when Qt reports its display
// lost: which messages it knows, and that every other one goes on as before.
#include "platform/qt/display_loss.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vorlen {
namespace {

TEST(DisplayLoss, KnowsTheWarningsOfQtsPlatformsForALostDisplay) {
  struct Case {
    QtMsgType type;
    const char* message;
    LostDisplay lost;
  } cases[] = {
      // Qt 6.4's xcb and Wayland platforms, word for word.
      {QtWarningMsg, "The X11 connection broke (error 1). Did the X11 server die?",
       LostDisplay::kX11},
      {QtWarningMsg, "The X11 connection broke: I/O error (code 1)", LostDisplay::kX11},
      {QtWarningMsg, "The Wayland connection broke. Did the Wayland compositor die?",
       LostDisplay::kWayland},
      {QtWarningMsg, "The Wayland connection experienced a fatal error: Protocol error",
       LostDisplay::kWayland},
      {QtCriticalMsg, "The X11 connection broke (error 2). Did the X11 server die?",
       LostDisplay::kX11},
      // Other messages, and the same words only as debug output or elsewhere in a line.
      {QtDebugMsg, "The X11 connection broke (error 1). Did the X11 server die?",
       LostDisplay::kNone},
      {QtInfoMsg, "The Wayland connection broke. Did the Wayland compositor die?",
       LostDisplay::kNone},
      {QtWarningMsg, "qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow)", LostDisplay::kNone},
      {QtWarningMsg, "Warning: The X11 connection broke", LostDisplay::kNone},
      {QtWarningMsg, "", LostDisplay::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LostDisplayIn(c.type, QString::fromUtf8(c.message)), c.lost) << c.message;
}

// What reached the handler in place before the watch.
std::vector<std::string> gPassedOn;
void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  gPassedOn.push_back(message.toStdString());
}

TEST(DisplayLoss, TheWatchTakesTheLossAndPassesEverythingElseOn) {
  gPassedOn.clear();
  const QtMessageHandler before = qInstallMessageHandler(Record);
  std::vector<LostDisplay> lost;
  std::vector<std::string> passedOnBeforeTheEnd;
  {
    const DisplayLossWatch watch([&](LostDisplay which) {
      lost.push_back(which);
      passedOnBeforeTheEnd = gPassedOn;
    });
    qWarning("QXcbConnection: XCB error: 3 (BadWindow)");
    qDebug("The Wayland connection broke. Did the Wayland compositor die?");
    EXPECT_TRUE(lost.empty());
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
  }
  qWarning("after the watch");
  qInstallMessageHandler(before);

  // Once, for the X display, in place of the warning. The end here returned
  // (a real one ends the program), so the warning went on after it, as Qt's own.
  EXPECT_EQ(lost, std::vector<LostDisplay>{LostDisplay::kX11});
  const std::vector<std::string> others = {
      "QXcbConnection: XCB error: 3 (BadWindow)",
      "The Wayland connection broke. Did the Wayland compositor die?"};
  EXPECT_EQ(passedOnBeforeTheEnd, others);
  std::vector<std::string> all = others;
  all.push_back("The X11 connection broke (error 1). Did the X11 server die?");
  all.push_back("after the watch");
  EXPECT_EQ(gPassedOn, all);
}

// A report on another of Qt's threads: the game ends on the window thread,
// and the reporting thread waits for that before the message goes on.
TEST(DisplayLoss, AReportFromAnotherThreadEndsTheGameOnTheWindowThread) {
  gPassedOn.clear();
  const QtMessageHandler before = qInstallMessageHandler(Record);
  std::atomic<bool> ended{false}, passedOnBeforeTheEnd{false};
  std::thread::id endedOn;
  {
    const DisplayLossWatch watch([&](LostDisplay) {
      endedOn = std::this_thread::get_id();
      ended = true;
    });
    std::thread reader([&] {
      qWarning("The Wayland connection broke. Did the Wayland compositor die?");
      passedOnBeforeTheEnd = !ended;
    });
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < 10'000) QCoreApplication::processEvents();
    reader.join();
  }
  qInstallMessageHandler(before);
  ASSERT_TRUE(ended);
  EXPECT_EQ(endedOn, std::this_thread::get_id());
  EXPECT_FALSE(passedOnBeforeTheEnd);
  EXPECT_EQ(gPassedOn, std::vector<std::string>{
                           "The Wayland connection broke. Did the Wayland compositor die?"});
}

}  // namespace
}  // namespace vorlen
