// A recording watched in the real window, keyed as the player keys it: the
// title says where the run stands and at what speed, the keys jump and change
// the speed, and Enter hands the run to the player, who plays on from there
// (the pop-up the watched run had open opening then) in a run recorded as
// its own, which checks clean.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/playback_driver.h"
#include "recording/replay_text.h"
#include "recording/seen.h"
#include "ui/playfield_view.h"
#include "ui/popup_menus.h"
#include "window_fixture.h"

namespace vorlen {
namespace {

using testing::Settle;
using testing::TempFolder;

class WatchingTest : public testing::WindowTest {
 protected:
  // The stored run (F2, a launch, F3 at 6 s and 7 s, the Esc menu from 9.0 s
  // to 9.5 s, F4 at 15 s), on a clock only the test moves.
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(ReadRecordingFile(std::string(VORLEN_GOLDEN_DIR) + "/f2_run.vorlen-replay",
                                  recording_, why))
        << why;
    GameWindow::Options options = QuietOptions(5);
    options.playback = &recording_;
    options.playbackClock = [this] { return now_; };
    options.replays = replays_.Path();
    Open(std::move(options));
  }
  void Key(Qt::Key key) {
    QTest::keyClick(window_.get(), key);
    Settle();
  }
  // The pace's clock moves on, and the driver's step comes.
  void WatchUntil(int64_t ms) {
    now_ = ms;
    window_->Playback()->Step();
    Settle();
  }
  std::string Title() const { return window_->windowTitle().toStdString(); }
  PopupMenu* OpenMenu() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<PopupMenu*>(w); menu != nullptr && menu->isVisible())
        return menu;
    return nullptr;
  }
  // The runs recorded in the player's folder.
  std::vector<Recording> Recorded() const {
    std::vector<Recording> runs;
    for (const auto& entry : std::filesystem::directory_iterator(replays_.Path())) {
      if (entry.path().extension() != ".vorlen-replay") continue;
      Recording r;
      std::string why;
      EXPECT_TRUE(ReadRecordingFile(entry.path(), r, why)) << why;
      runs.push_back(std::move(r));
    }
    return runs;
  }

  Recording recording_;
  TempFolder replays_;
  int64_t now_ = 0;
};

TEST_F(WatchingTest, TheTitleFollowsTheKeysJumpsAndSpeed) {
  EXPECT_EQ(Title(), "Vorlen — 回放 00:00 / 00:15");
  WatchUntil(2300);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:02 / 00:15");
  Key(Qt::Key_Right);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:12 / 00:15");
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:12 / 00:15 ×8");
  Key(Qt::Key_Left);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:02 / 00:15 ×8");
  Key(Qt::Key_Down);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:02 / 00:15 ×4");
  Key(Qt::Key_Home);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:00 / 00:15 ×4");
  // F3 holds the run where it stands.
  Key(Qt::Key_F3);
  WatchUntil(3300);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:00 / 00:15 ×4");
  Key(Qt::Key_F3);
  WatchUntil(4300);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:04 / 00:15 ×4");
  // One level only: Page Down finds no next one, Page Up goes to its start.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:04 / 00:15 ×4");
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Title(), "Vorlen — 回放 00:00 / 00:15 ×4");
  // The keys a player plays with do nothing to a recording watched.
  Key(Qt::Key_Space);
  Key(Qt::Key_F2);
  Key(Qt::Key_End);
  EXPECT_EQ(window_->Playback()->Replay().Now(), 0);
  EXPECT_TRUE(window_->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
}

// Taken over in play, the run goes on with the player's input and its own
// chance; closing the window ends it, and the file it left checks clean. A
// jump back before the takeover changes nothing of that.
TEST_F(WatchingTest, EnterHandsTheRunToThePlayerWhoseRunIsRecordedAndChecksClean) {
  WatchUntil(2000);
  Key(Qt::Key_Right);  // 12 s
  Key(Qt::Key_Left);   // 2 s, played again from the start
  WatchUntil(2800);    // 2.8 s: in flight
  ASSERT_EQ(window_->GetGame().CurrentPhase(), Phase::kPlay);
  Key(Qt::Key_Return);
  EXPECT_EQ(window_->Playback(), nullptr);
  EXPECT_EQ(Title(), "Vorlen");
  ASSERT_NE(window_->Recorder(), nullptr);
  EXPECT_TRUE(window_->Recorder()->RunOn());
  // The player plays on: the paddle follows the mouse, F3 pauses.
  for (int i = 0; i < 30; ++i) {
    QTest::mouseMove(window_->View(), QPoint(100 + 15 * i, 500));
    AdvanceTicks(100);
  }
  Key(Qt::Key_F3);
  AdvanceTicks(500);
  Key(Qt::Key_F3);
  AdvanceTicks(1500);
  window_->close();
  Settle();
  const std::vector<Recording> runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  const Recording& taken = runs[0];
  EXPECT_EQ(taken.result.end, RunEnd::kClosed);
  EXPECT_GE(*taken.endMs, 7800);  // 2.8 s watched and 5 s played
  const CheckReport report = CheckRecording(taken, folder_.Path());
  EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                  << CheckpointText(report.difference->second);
  EXPECT_TRUE(report.resultMatches);
}

// Taken over after its run ended on the title screen (F4 at 15 s), nothing
// is recorded until the player starts a run, which is recorded as any run.
TEST_F(WatchingTest, TakenOverOnTheTitleScreenTheNextRunIsRecordedAsAnyRun) {
  WatchUntil(20'000);
  ASSERT_EQ(window_->GetGame().CurrentPhase(), Phase::kTitle);
  Key(Qt::Key_Return);
  ASSERT_EQ(window_->Playback(), nullptr);
  ASSERT_NE(window_->Recorder(), nullptr);
  EXPECT_FALSE(window_->Recorder()->RunOn());
  Key(Qt::Key_F2);
  EXPECT_TRUE(window_->Recorder()->RunOn());
  AdvanceTicks(3000);
  window_->close();
  Settle();
  const std::vector<Recording> runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].startedBy, "key F2");
  EXPECT_LE(*runs[0].endMs, 3000) << "it holds what was watched";
  const CheckReport report = CheckRecording(runs[0], folder_.Path());
  EXPECT_FALSE(report.difference);
  EXPECT_TRUE(report.resultMatches);
}

// Taken over while the watched run had the Esc menu open, the menu opens, and
// its buttons work as in any run.
TEST_F(WatchingTest, TakenOverInTheEscMenuTheMenuOpensAndItsButtonsWork) {
  WatchUntil(9200);
  ASSERT_EQ(window_->GetGame().CurrentPhase(), Phase::kEscMenu);
  EXPECT_EQ(OpenMenu(), nullptr) << "a watched run opened its menu";
  Key(Qt::Key_Return);
  PopupMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  QAbstractButton* cancel = nullptr;
  for (QAbstractButton* b : menu->findChildren<QAbstractButton*>())
    if (b->text() == QStringLiteral("取消")) cancel = b;
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                    cancel->mapTo(menu, cancel->rect().center()));
  Settle();
  EXPECT_EQ(window_->GetGame().CurrentPhase(), Phase::kPlay);
  AdvanceTicks(2000);
  window_->close();
  Settle();
  const std::vector<Recording> runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  const CheckReport report = CheckRecording(runs[0], folder_.Path());
  EXPECT_FALSE(report.difference);
  EXPECT_TRUE(report.resultMatches);
}

}  // namespace
}  // namespace vorlen
