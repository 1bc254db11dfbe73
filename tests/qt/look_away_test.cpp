// The run waits while the player looks away: the real main window on a
// virtual clock, made inactive the way the window system does it when another
// program comes to the front. A run in play pauses as F3 pauses it; one in a
// sequence pauses as the sequence hands the run back; coming back does not
// resume it, F3 does; and the pause is in the run's recording as the F3 it is.
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "core/constants.h"
#include "recording/replay.h"
#include "recording/replay_text.h"
#include "unit/fakes.h"
#include "window_fixture.h"

namespace vorlen {
namespace {

using testing::TempFolder;

using testing::Settle;

class LookAway : public testing::WindowTest {
 protected:
  void SetUp() override {
    GameWindow::Options options = QuietOptions(5);
    options.replays = replays_.Path();
    Open(std::move(options));
    ComeBack();
  }
  Phase PhaseNow() { return G().CurrentPhase(); }

  // Another program takes the keyboard: no window of the game is active.
  void Away() {
    QWindowSystemInterface::handleWindowActivated(nullptr);
    QWindowSystemInterface::flushWindowSystemEvents();
    Settle();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationInactive);
  }
  void ComeBack() {
    window_->activateWindow();
    Settle();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
  }
  void Key(Qt::Key key) {
    QTest::keyClick(window_->windowHandle(), key);
    Settle();
  }
  void Advance(int ms) { AdvanceTicks(ms); }
  void Start() {
    Key(Qt::Key_F2);
    Advance(2000);
    ASSERT_EQ(PhaseNow(), Phase::kPlay);
  }
  void Launch() {
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(370, 300));
    Settle();
    ASSERT_TRUE(G().State().ballLaunched);
  }

  // What moves, as the player sees it: the ball's place, the run clock.
  std::string Moving() {
    const Sprite& ball = Probe(G()).ball().Sprite();
    return std::to_string(ball.place.x) + "," + std::to_string(ball.place.y) + " " +
           Probe(G()).clock().Text();
  }
  bool PauseShown() { return Probe(G()).Look().pauseCaption.shown; }

  // Five seconds away: nothing moves, and coming back leaves the pause on.
  void ExpectStandingStill() {
    const std::string before = Moving();
    Advance(5000);
    EXPECT_EQ(Moving(), before);
    ComeBack();
    Advance(1000);
    EXPECT_EQ(PhaseNow(), Phase::kPause);
    EXPECT_TRUE(PauseShown());
    EXPECT_EQ(Moving(), before);
  }

  TempFolder replays_;
};

TEST_F(LookAway, InPlayTheRunPausesAsF3PausesItAndOnlyF3Resumes) {
  for (const bool launched : {true, false}) {
    SCOPED_TRACE(launched ? "ball in flight" : "ball on the paddle");
    Start();
    if (launched) Launch();
    Advance(500);
    Away();
    EXPECT_EQ(PhaseNow(), Phase::kPause);
    EXPECT_TRUE(PauseShown());
    EXPECT_FALSE(Probe(G()).ballTimer().Enabled());
    EXPECT_FALSE(Probe(G()).runClockTimer().Enabled());
    ExpectStandingStill();
    Key(Qt::Key_F3);
    EXPECT_EQ(PhaseNow(), Phase::kPlay);
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(G().State().ballLaunched, launched);
    const std::string resumed = Moving();
    Advance(1000);
    EXPECT_NE(Moving(), resumed) << "the run goes on after F3";
    Key(Qt::Key_F4);
  }
}

TEST_F(LookAway, ASequenceRunsToItsEndAndThenTheRunPauses) {
  struct Case {
    const char* name;
    std::function<void()> into;  // from play, into the sequence
    Phase sequence;
    int untilPlay;  // ms from the sequence's start to play
  };
  const std::vector<Case> cases{
      {"start blink",
       [this] {
         Key(Qt::Key_F4);
         Key(Qt::Key_F2);
       },
       Phase::kStartBlink, 2000},
      {"ball lost",
       [this] {
         Launch();
         // Below the floor, far from the paddle.
         Probe(G()).ball().PlaceAt(100, kWindowHeight + 200);
         Advance(10);
       },
       Phase::kBallLost, 2000},
      {"level passed",
       [this] {
         const Sprite& paddle = Probe(G()).paddle().Sprite();
         // The level skip, just over the paddle's middle.
         Probe(G()).DropPowerUp(2, paddle.place.x + paddle.size.width / 2 - 240,
                                paddle.place.y - 480);
         for (int i = 0; i < 300 && PhaseNow() == Phase::kPlay; ++i) Advance(10);
       },
       Phase::kLevelPassed, 3000 + 2000},
  };
  for (const Case& c : cases) {
    for (const bool back : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (back ? ", back before its end" : ", still away"));
      Start();
      c.into();
      ASSERT_EQ(PhaseNow(), c.sequence);
      Away();
      EXPECT_EQ(PhaseNow(), c.sequence) << "a sequence plays on";
      Advance(c.untilPlay - 500);
      if (back) ComeBack();
      Advance(600);
      EXPECT_EQ(PhaseNow(), back ? Phase::kPlay : Phase::kPause);
      if (!back) ExpectStandingStill();
      ComeBack();
      Key(Qt::Key_F4);
      ASSERT_EQ(PhaseNow(), Phase::kTitle);
    }
  }
}

TEST_F(LookAway, NothingPausesOnTheTitleOrUnderTheEscMenu) {
  Away();
  ComeBack();
  Start();
  Launch();
  Key(Qt::Key_Escape);
  ASSERT_EQ(PhaseNow(), Phase::kEscMenu);
  QWidget* menu = QApplication::activeModalWidget();
  ASSERT_NE(menu, nullptr);
  Away();
  EXPECT_EQ(PhaseNow(), Phase::kEscMenu);
  // Back through the menu's own window, whose Esc is 取消: play goes on.
  menu->activateWindow();
  Settle();
  QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
  Settle();
  Advance(500);
  EXPECT_EQ(PhaseNow(), Phase::kPlay);
}

TEST_F(LookAway, TheRecordingHoldsThePauseAndChecksClean) {
  Start();
  Launch();
  Advance(1500);
  Away();
  Advance(3000);
  ComeBack();
  Key(Qt::Key_F3);
  Advance(1500);
  ASSERT_TRUE(window_->ShutDown());
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(replays_.Path()))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  Recording recording;
  std::string why;
  ASSERT_TRUE(ReadRecordingFile(files[0], recording, why)) << why;
  int pauses = 0;
  for (const ReplayEvent& e : recording.events)
    if (e.kind == ReplayEvent::Kind::kInput && e.input == PlayerInput::Key(GameKey::kF3)) ++pauses;
  EXPECT_EQ(pauses, 2) << "the pause for looking away and the player's F3";
  const CheckReport report = CheckRecording(recording, folder_.Path());
  EXPECT_FALSE(report.difference.has_value());
  EXPECT_TRUE(report.resultMatches);
  EXPECT_GT(report.checkpoints, 5);
}

}  // namespace
}  // namespace vorlen
