// A recording played as the window plays it, on a clock the test moves: the
// driver steps the run along at the clock's pace, F3 pauses and resumes it,
// Esc and F4 ask for the window to close, and the end is told once.
#include "app/playback_driver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>
#include <string>

#include "common/watch_rig.h"
#include "recording/replay_text.h"
#include "recording/seen.h"
#include "unit/fakes.h"

namespace vorlen {
namespace {

using testing::DesignMeasurer;
using testing::TempFolder;
using testing::WatchRig;

// The stored recording of a short run (F2, a launch, a pause, Esc, F4 at 15 s),
// played on a game with no desktop whose sounds are heard as the driver lets them.
class PlaybackDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(ReadRecordingFile(std::string(VORLEN_GOLDEN_DIR) + "/f2_run.vorlen-replay",
                                  recording_, why))
        << why;
    ASSERT_TRUE(recording_.endMs.has_value());
    driver_ = std::make_unique<PlaybackDriver>(
        *rig_.game, rig_.scheduler, rig_.random, recording_,
        [this]() -> Game& { return rig_.Fresh(); }, [this] { return now_; }, &gate_);
  }

  // Time passes, and the driver's timer would fire.
  void StepAt(int64_t ms) {
    now_ = ms;
    driver_->Step();
  }

  Recording recording_;
  testing::RecordingSound heard_;
  PlaybackSound gate_{heard_};
  WatchRig rig_{&gate_};
  int64_t now_ = 0;
  std::unique_ptr<PlaybackDriver> driver_;
};

TEST_F(PlaybackDriverTest, StepsAlongAtTheClocksPaceAndF3StopsTheClockUntilPressedAgain) {
  QSignalSpy stepped(driver_.get(), &PlaybackDriver::stepped);
  StepAt(1000);
  EXPECT_EQ(driver_->Replay().Now(), 1000);
  EXPECT_EQ(stepped.count(), 1);
  driver_->Key(WatchKey::kPause);
  EXPECT_TRUE(driver_->Paused());
  StepAt(4000);
  EXPECT_EQ(driver_->Replay().Now(), 1000) << "the run went on in the pause";
  EXPECT_EQ(stepped.count(), 1);
  driver_->Key(WatchKey::kPause);
  EXPECT_FALSE(driver_->Paused());
  StepAt(4500);
  EXPECT_EQ(driver_->Replay().Now(), 1500) << "the pause's time was not left out";
  // A pause that was never stepped in still counts from where it began.
  now_ = 4700;
  driver_->Key(WatchKey::kPause);
  now_ = 9000;
  driver_->Key(WatchKey::kPause);
  StepAt(9100);
  EXPECT_EQ(driver_->Replay().Now(), 1800);
}

TEST_F(PlaybackDriverTest, EscAndF4AskForTheClose) {
  QSignalSpy close(driver_.get(), &PlaybackDriver::closeAsked);
  driver_->Key(WatchKey::kClose);
  EXPECT_EQ(close.count(), 1);
  EXPECT_FALSE(driver_->Paused());
}

// The speed steps through ×0.25 to ×16 and stops at both ends; the time at
// the old speed is counted before the new one takes over, and the title says
// the speed while it is not the run's own. Sounds are heard at ×1 only.
TEST_F(PlaybackDriverTest, TheSpeedStepsFromAQuarterToSixteenTimesAndOnlyTheRunsOwnIsHeard) {
  EXPECT_EQ(driver_->Title(), QStringLiteral("Vorlen — 回放 00:00 / 00:15"));
  EXPECT_TRUE(gate_.Audible());
  StepAt(1000);
  driver_->Key(WatchKey::kFaster);
  driver_->Key(WatchKey::kFaster);
  EXPECT_EQ(driver_->Speed(), 4);
  EXPECT_FALSE(gate_.Audible());
  StepAt(2000);
  EXPECT_EQ(driver_->Replay().Now(), 5000);
  EXPECT_EQ(driver_->Title(), QStringLiteral("Vorlen — 回放 00:05 / 00:15 ×4"));
  for (int i = 0; i < 5; ++i) driver_->Key(WatchKey::kFaster);
  EXPECT_EQ(driver_->Speed(), 16);
  for (int i = 0; i < 8; ++i) driver_->Key(WatchKey::kSlower);
  EXPECT_EQ(driver_->Speed(), 0.25);
  EXPECT_EQ(driver_->Title(), QStringLiteral("Vorlen — 回放 00:05 / 00:15 ×0.25"));
  StepAt(6000);
  EXPECT_EQ(driver_->Replay().Now(), 6000);
  driver_->Key(WatchKey::kFaster);
  driver_->Key(WatchKey::kFaster);
  EXPECT_EQ(driver_->Speed(), 1);
  EXPECT_TRUE(gate_.Audible());
  EXPECT_EQ(driver_->Title(), QStringLiteral("Vorlen — 回放 00:06 / 00:15"));
  // A pause is silent, and resumes at its speed.
  driver_->Key(WatchKey::kPause);
  EXPECT_FALSE(gate_.Audible());
  driver_->Key(WatchKey::kPause);
  EXPECT_TRUE(gate_.Audible());
}

// The jumps: ten seconds either way, to the start, and to the level's start
// (a run of one level has no next one); each shows what the run showed at
// that moment, plays nothing of the way aloud, and a pause stays paused where
// the jump landed.
TEST_F(PlaybackDriverTest, JumpsShowTheirMomentSilentlyAndAPauseStaysWhereTheyLand) {
  const auto straightAt = [this](int64_t ms) {
    WatchRig other;
    RunReplay replay(*other.game, other.scheduler, other.random, recording_);
    replay.AdvanceTo(ms);
    return SeenHash(*other.game);
  };
  QSignalSpy stepped(driver_.get(), &PlaybackDriver::stepped);
  StepAt(1500);
  heard_.played.clear();
  driver_->Key(WatchKey::kAhead);
  EXPECT_EQ(driver_->Replay().Now(), 11'500);
  EXPECT_EQ(SeenHash(*rig_.game), straightAt(11'500));
  EXPECT_EQ(stepped.count(), 2);
  // The bricks broken on the way made no sound; the stop at the jump is all.
  EXPECT_EQ(heard_.played, (std::vector<int>{0}));
  EXPECT_TRUE(gate_.Audible());
  StepAt(2500);
  EXPECT_EQ(driver_->Replay().Now(), 12'500);
  driver_->Key(WatchKey::kPause);
  driver_->Key(WatchKey::kBack);
  EXPECT_EQ(driver_->Replay().Now(), 2500);
  EXPECT_EQ(SeenHash(*rig_.game), straightAt(2500));
  EXPECT_TRUE(driver_->Paused());
  StepAt(9000);
  EXPECT_EQ(driver_->Replay().Now(), 2500) << "a jump in a pause set the run going";
  driver_->Key(WatchKey::kPause);
  StepAt(9600);
  EXPECT_EQ(driver_->Replay().Now(), 3100);
  driver_->Key(WatchKey::kNextLevel);
  EXPECT_EQ(driver_->Replay().Now(), 3100);
  driver_->Key(WatchKey::kThisLevel);
  EXPECT_EQ(driver_->Replay().Now(), 0);
  driver_->Key(WatchKey::kAhead);
  driver_->Key(WatchKey::kStart);
  EXPECT_EQ(driver_->Replay().Now(), 0);
  EXPECT_EQ(SeenHash(*rig_.game), straightAt(0));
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
  // A jump back from the end plays on from there, and the end is not told again.
  driver_->Key(WatchKey::kBack);
  EXPECT_FALSE(driver_->Done());
  StepAt(*recording_.endMs + 20'000);
  EXPECT_TRUE(driver_->Done());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_FALSE(driver_->Replay().FirstDifference().has_value());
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
  WatchRig rig;
  int64_t now = 0;
  PlaybackDriver driver(
      *rig.game, rig.scheduler, rig.random, recording, [&rig]() -> Game& { return rig.Fresh(); },
      [&now] { return now; });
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
