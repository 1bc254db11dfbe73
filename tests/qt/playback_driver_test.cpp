// A recording played as the window plays it, on a clock the test moves: the
// driver steps the run along at the clock's pace, F3 pauses and resumes it,
// Esc and F4 ask for the window to close, and the end is told once.
#include "app/playback_driver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>
#include <string>

#include "recording/replay_text.h"
#include "unit/fakes.h"

namespace vorlen {
namespace {

using testing::DesignMeasurer;
using testing::TempFolder;

// The stored recording of a short run (F2, a launch, a pause, Esc, F4 at 15 s),
// played on a game with no desktop.
class PlaybackDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(ReadRecordingFile(std::string(VORLEN_GOLDEN_DIR) + "/f2_run.vorlen-replay",
                                  recording_, why))
        << why;
    ASSERT_TRUE(recording_.endMs.has_value());
    game_.StartUp();
    driver_ = std::make_unique<PlaybackDriver>(game_, scheduler_, random_, recording_,
                                               [this] { return now_; });
  }

  // Time passes, and the driver's timer would fire.
  void StepAt(int64_t ms) {
    now_ = ms;
    driver_->Step();
  }

  Recording recording_;
  TempFolder folder_;
  DesignMeasurer measurer_;
  NullCursor cursor_;
  NullSound sound_;
  NullWindows windows_;
  Scheduler scheduler_;
  ReplayRandom random_;
  Game game_{Services{scheduler_, random_, measurer_, cursor_, sound_, windows_, folder_.Path()}};
  int64_t now_ = 0;
  std::unique_ptr<PlaybackDriver> driver_;
};

TEST_F(PlaybackDriverTest, StepsAlongAtTheClocksPaceAndF3StopsTheClockUntilPressedAgain) {
  QSignalSpy stepped(driver_.get(), &PlaybackDriver::stepped);
  StepAt(1000);
  EXPECT_EQ(driver_->Replay().Now(), 1000);
  EXPECT_EQ(stepped.count(), 1);
  driver_->Key(GameKey::kF3);
  EXPECT_TRUE(driver_->Paused());
  StepAt(4000);
  EXPECT_EQ(driver_->Replay().Now(), 1000) << "the run went on in the pause";
  EXPECT_EQ(stepped.count(), 1);
  driver_->Key(GameKey::kF3);
  EXPECT_FALSE(driver_->Paused());
  StepAt(4500);
  EXPECT_EQ(driver_->Replay().Now(), 1500) << "the pause's time was not left out";
  // A pause that was never stepped in still counts from where it began.
  now_ = 4700;
  driver_->Key(GameKey::kF3);
  now_ = 9000;
  driver_->Key(GameKey::kF3);
  StepAt(9100);
  EXPECT_EQ(driver_->Replay().Now(), 1800);
}

TEST_F(PlaybackDriverTest, EscAndF4AskForTheCloseAndOtherKeysDoNothing) {
  QSignalSpy close(driver_.get(), &PlaybackDriver::closeAsked);
  for (GameKey key : {GameKey::kSpace, GameKey::kLeft, GameKey::kUp, GameKey::kRight,
                      GameKey::kDown, GameKey::kF2}) {
    driver_->Key(key);
    EXPECT_FALSE(driver_->Paused());
  }
  EXPECT_EQ(close.count(), 0);
  driver_->Key(GameKey::kEscape);
  driver_->Key(GameKey::kF4);
  EXPECT_EQ(close.count(), 2);
}

TEST_F(PlaybackDriverTest, TheEndIsToldOnceWithWhatTheRunCameToAndTheRunStaysThere) {
  QSignalSpy ended(driver_.get(), &PlaybackDriver::ended);
  StepAt(*recording_.endMs - 1);
  EXPECT_EQ(ended.count(), 0);
  EXPECT_FALSE(driver_->Done());
  StepAt(*recording_.endMs + 500);
  EXPECT_TRUE(driver_->Done());
  EXPECT_EQ(driver_->Replay().Now(), *recording_.endMs) << "played past the run's end";
  ASSERT_EQ(ended.count(), 1);
  EXPECT_EQ(ended[0][0].value<RunResult>(), recording_.result);
  EXPECT_FALSE(driver_->Replay().FirstDifference().has_value());
  StepAt(*recording_.endMs + 1000);
  EXPECT_EQ(ended.count(), 1) << "the end told again";
}

// The stored run cut off inside a line, as a killed game or a full disk
// leaves it: played to the last moment before the cut, and the line that
// tells the end says it was cut off and claims no end.
TEST(CutOffPlaybackTest, PlaysAsFarAsItGoesAndClaimsNoEnd) {
  std::ifstream in(std::string(VORLEN_GOLDEN_DIR) + "/f2_run.vorlen-replay", std::ios::binary);
  std::string text(20000, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  ASSERT_EQ(in.gcount(), 20000);
  Recording recording;
  std::string why;
  ASSERT_TRUE(ParseRecording(text, recording, why)) << why;
  ASSERT_TRUE(recording.cutOff && recording.cutOff->insideLine);
  TempFolder folder;
  DesignMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  Scheduler scheduler;
  ReplayRandom random;
  Game game{Services{scheduler, random, measurer, cursor, sound, windows, folder.Path()}};
  game.StartUp();
  int64_t now = 0;
  PlaybackDriver driver(game, scheduler, random, recording, [&now] { return now; });
  QSignalSpy ended(&driver, &PlaybackDriver::ended);
  now = recording.cutOff->ms - 1;
  driver.Step();
  EXPECT_EQ(ended.count(), 0);
  ::testing::internal::CaptureStdout();
  now = recording.cutOff->ms + 5000;
  driver.Step();
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(driver.Replay().Now(), recording.cutOff->ms);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_FALSE(driver.Replay().FirstDifference().has_value());
  EXPECT_EQ(said.rfind("vorlen: the recording has been played: cut off, level 1, ", 0), 0u) << said;
  EXPECT_NE(said.find("; " + CutOffText(*recording.cutOff) + "\n"), std::string::npos) << said;
}

TEST_F(PlaybackDriverTest, StoppedItStepsNoMore) {
  StepAt(1000);
  driver_->Stop();
  StepAt(5000);
  EXPECT_EQ(driver_->Replay().Now(), 1000);
}

}  // namespace
}  // namespace vorlen
