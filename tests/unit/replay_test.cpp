// Runs recorded as they are played and checked from their recordings alone:
// random play on a clock that wakes late as a busy desktop's does, a recording
// with one thing changed, the files the reader must refuse, and the folder
// the player's recordings are kept in.
#include "recording/replay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "common/game_rig.h"
#include "common/replay_inputs.h"
#include "fakes.h"
#include "recording/recorder.h"
#include "recording/replay_folder.h"
#include "recording/replay_text.h"

namespace vorlen {
namespace {

using namespace testing;

// A recording checked on a game of its own, whose settings folder holds none.
CheckReport Check(const Recording& recording) {
  const TempFolder settings;
  return CheckRecording(recording, settings.Path());
}

// What a game of these tests runs on besides its chance: a folder, the
// design text sizes, no desktop, and a clock the test moves.
struct NoDesktop {
  TempFolder folder;
  DesignMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  Scheduler scheduler;
};

// A game whose runs are recorded into strings. Its clock runs as the
// desktop's driver runs it: woken for each tick `lateness()` ms after the
// tick fell due, everything due by then run in one batch.
struct RecordedGame : NoDesktop {
  explicit RecordedGame(uint64_t seed)
      : random(std::make_unique<SeededRandom>(seed)),
        game(Services{scheduler, random, measurer, cursor, sound, windows, folder.Path()}),
        recorder(game, scheduler, random, shelf, {"0.1.0", [] { return std::string("now"); }}) {
    scheduler.SetOnLateRun([this](int64_t due, int64_t now) { recorder.LateTicks(due, now); });
    game.StartUp();
  }
  void RunTo(int64_t until, const std::function<int64_t()>& lateness) {
    for (auto due = scheduler.NextDue(); due && *due <= until; due = scheduler.NextDue())
      scheduler.RunDue(std::min(until, *due + lateness()));
    scheduler.RunDue(until);
  }
  void In(const PlayerInput& input) { recorder.Input(input); }
  std::vector<Recording> Runs() const {
    std::vector<Recording> runs;
    for (const std::string& text : shelf.runs) {
      Recording r;
      std::string why;
      EXPECT_TRUE(ParseRecording(text, r, why)) << why;
      runs.push_back(std::move(r));
    }
    return runs;
  }

  RecordingRandom random;
  Game game;
  TextShelf shelf;
  RunRecorder recorder;
};

// The player at random, as the soak plays: the pointer mostly, the keys, the
// launch, and a choice in whatever pop-up is open.
void PlayAtRandom(RecordedGame& g, uint64_t seed, int64_t ms,
                  const std::function<int64_t()>& lateness) {
  std::mt19937_64 chance(seed);
  const auto below = [&chance](int n) {
    return static_cast<int>(chance() % static_cast<unsigned>(n));
  };
  for (int64_t now = 0; now < ms;) {
    now += 1 + below(40);
    g.RunTo(now, lateness);
    const int roll = below(100);
    if (g.game.EndPromptOpen() && roll < 5) {
      g.In(PromptIn(static_cast<EndPromptChoice>(below(2))));
    } else if (g.game.EscMenuOpen() && roll < 5) {
      g.In(MenuIn(roll < 2 ? EscMenuChoice::kCancel : static_cast<EscMenuChoice>(below(4))));
      if (g.game.SettingsOpen()) g.In(SettingsClosedIn());
    } else if (g.game.CurrentPhase() == Phase::kTitle && roll < 3) {
      g.In(roll < 2 ? ButtonIn(TitleButton::kStart) : KeyIn(GameKey::kF2));
    } else if (roll < 70) {
      g.In(PointerIn(static_cast<float>(below(11100))));
    } else if (roll < 80) {
      g.In(LaunchIn());
    } else if (roll < 81) {
      static constexpr GameKey kKeys[] = {GameKey::kEscape, GameKey::kF3,   GameKey::kF4,
                                          GameKey::kUp,     GameKey::kLeft, GameKey::kSpace};
      g.In(KeyIn(kKeys[below(6)]));
    }
  }
  g.recorder.Close();
}

struct RandomRun {
  const char* name;
  uint64_t seed;
  int64_t maxLateMs;  // each wake-up 0..maxLateMs after its tick fell due
};

class RandomRunTest : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RandomRunTest, EveryRunRecordedChecksClean) {
  const RandomRun& c = GetParam();
  RecordedGame g(c.seed);
  std::mt19937_64 clock(c.seed * 7 + 1);
  const auto lateness = [&] {
    return c.maxLateMs == 0
               ? int64_t{0}
               : static_cast<int64_t>(clock() % static_cast<uint64_t>(c.maxLateMs + 1));
  };
  PlayAtRandom(g, c.seed, 240'000, lateness);
  const std::vector<Recording> runs = g.Runs();
  ASSERT_GE(runs.size(), 2u) << "the random play starts runs";
  bool lateTicksMatter = false;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const CheckReport report = Check(runs[i]);
    EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                    << CheckpointText(report.difference->second);
    EXPECT_EQ(report.result, g.shelf.results[i]);
    EXPECT_TRUE(report.resultMatches);
    EXPECT_EQ(report.checkpoints, static_cast<int>(runs[i].checkpoints.size()));
    // Without its late ticks, the run plays out otherwise.
    Recording onTime = runs[i];
    std::erase_if(onTime.events,
                  [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::kLateTicks; });
    if (onTime.events.size() != runs[i].events.size() && Check(onTime).difference)
      lateTicksMatter = true;
  }
  EXPECT_EQ(lateTicksMatter, c.maxLateMs > 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, RandomRunTest,
                         ::testing::Values(RandomRun{"on_time", 1, 0},
                                           RandomRun{"a_little_late", 2, 3},
                                           RandomRun{"later_than_a_tick", 3, 25}),
                         [](const ::testing::TestParamInfo<RandomRun>& info) {
                           return std::string(info.param.name);
                         });

// A short run of known moves: level 1, the paddle sent left and right, a
// launch (the ball is lost before 6 s and back on the paddle before 8 s), a
// pause from 9 s to 10.2 s and F4.
std::string ShortRun() {
  RecordedGame g(42);
  const auto onTime = [] { return int64_t{0}; };
  g.In(ButtonIn(TitleButton::kStart));
  g.RunTo(2500, onTime);
  g.In(PointerIn(3000));
  g.RunTo(4500, onTime);
  g.In(PointerIn(6000));
  g.In(LaunchIn());
  g.RunTo(9000, onTime);
  g.In(KeyIn(GameKey::kF3));
  g.RunTo(10'200, onTime);
  g.In(KeyIn(GameKey::kF3));
  g.RunTo(12'500, onTime);
  g.In(KeyIn(GameKey::kF4));
  EXPECT_EQ(g.shelf.runs.size(), 1u);
  return g.shelf.runs.at(0);
}

struct Change {
  const char* name;
  const char* from;  // a regular expression over the recording's text, its first match changed
  const char* to;
  int64_t firstDifferingMs;
};

class ChangedRecordingTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedRecordingTest, ReportsTheFirstCheckpointThatDiffers) {
  const Change& c = GetParam();
  const std::string text = ShortRun();
  Recording recorded;
  std::string why;
  ASSERT_TRUE(ParseRecording(text, recorded, why)) << why;
  ASSERT_FALSE(Check(recorded).difference);

  const std::string changed =
      std::regex_replace(text, std::regex(c.from), c.to, std::regex_constants::format_first_only);
  ASSERT_NE(changed, text) << c.from << " is not in the recording:\n" << text;
  Recording recording;
  ASSERT_TRUE(ParseRecording(changed, recording, why)) << why;
  const CheckReport report = Check(recording);
  ASSERT_TRUE(report.difference);
  EXPECT_EQ(report.difference->first.ms, c.firstDifferingMs);
  EXPECT_NE(report.difference->first, report.difference->second);
}

INSTANTIATE_TEST_SUITE_P(
    OneThingChanged, ChangedRecordingTest,
    ::testing::Values(
        // The paddle stands elsewhere from 4.5 s: the checkpoint at 5 s sees it.
        Change{"pointer", "\n4500 pointer 6000\n", "\n4500 pointer 6500\n", 5000},
        // No pause: the pause caption is missing at 10 s.
        Change{"key", "\n9000 key F3\n", "\n9000 key F2\n", 10000},
        // The launch's draw: the ball flies another way from 4.5 s.
        Change{"draw", "\n4500 draw [^\n]*\n", "\n4500 draw 0x1p-2\n", 5000},
        // The launch (and its draws) a fifth of a second later.
        Change{"moment", "\n4500 launch\n4500 draw (\\S+)\n4500 draw (\\S+)\n",
               "\n4700 launch\n4700 draw $1\n4700 draw $2\n", 5000},
        // The look at 12 s left out: the run played looks there once more than
        // the recording, whose end line says it lasted that long.
        Change{"check_left_out", "\n12000 check [^\n]*\n", "\n", 12000},
        // The look at 5 s written twice: the look at 6 s meets the copy, and
        // the recording's last look is one the run played never comes to.
        Change{"check_twice", "\n(5000 check [^\n]*)\n", "\n$1\n$1\n", 5000}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(ShortRunTest, RecordingReadsAsAPersonWouldAndChecksClean) {
  const std::string text = ShortRun();
  EXPECT_EQ(text.substr(0, text.find("\n# ")),
            "vorlen replay 1\ngame 0.1.0\nrules 1\nrecorded now\nsettings ball 1 paddle 1 sound 1 "
            "mode 0\nstart level 1 by button start");
  EXPECT_NE(text.find("\n1000 check "), std::string::npos);
  EXPECT_NE(text.find("\n4500 launch\n"), std::string::npos);
  EXPECT_NE(text.find("\n12500 key F4\n12500 end left level 1 score "), std::string::npos);
  Recording r;
  std::string why;
  ASSERT_TRUE(ParseRecording(text, r, why)) << why;
  EXPECT_EQ(r.checkpoints.size(), 12u);
  EXPECT_EQ(r.result.end, RunEnd::kLeft);
  // A file cut short (the game killed) checks up to where it stops.
  const std::string cut = text.substr(0, text.find("\n8000 check"));
  ASSERT_TRUE(ParseRecording(cut + "\n", r, why)) << why;
  EXPECT_FALSE(r.endMs);
  ASSERT_TRUE(r.cutOff);
  EXPECT_FALSE(r.cutOff->insideLine);
  const CheckReport report = Check(r);
  EXPECT_FALSE(report.difference);
  EXPECT_EQ(report.checkpoints, 7);
  EXPECT_TRUE(report.resultMatches) << "a file cut short names no end to compare with";
}

// A recording cut off at any byte at all (the game killed, the disk full,
// the power gone while a line was being written). Cut inside its header it
// is refused in one line; cut anywhere after, it reads as far as its last
// whole line, says where it was cut (the line and the latest moment before
// the cut), names no end, and checks clean up to there.
TEST(CutOffRecordingTest, CutAtEveryByteReadsAndChecksAsFarAsItsLastWholeLine) {
  const std::string text = ShortRun();
  // The latest moment named by the first n whole lines, for each n.
  std::vector<int64_t> latest{0};
  std::vector<size_t> lineStarts{0};
  size_t headerEnd = 0;  // the end of the sixth line, the header's last
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the game writes whole lines";
    const char first = text[at];
    latest.push_back(first >= '0' && first <= '9' ? std::stoll(text.substr(at)) : latest.back());
    at = end + 1;
    lineStarts.push_back(at);
    if (lineStarts.size() == 7) headerEnd = at;
  }
  ASSERT_GT(latest.back(), 12'000);
  for (size_t cut = 0; cut < text.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    Recording r;
    std::string why;
    const bool read = ParseRecording(std::string_view(text).substr(0, cut), r, why);
    if (cut < headerEnd) {
      EXPECT_FALSE(read);
      EXPECT_EQ(why, cut == 0 ? "empty" : "cut short in its header");
      continue;
    }
    ASSERT_TRUE(read) << why;
    const size_t whole =
        static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), cut) -
                            lineStarts.begin()) -
        1;
    EXPECT_FALSE(r.endMs);
    ASSERT_TRUE(r.cutOff);
    EXPECT_EQ(r.cutOff->wholeLines, whole);
    EXPECT_EQ(r.cutOff->ms, latest[whole]);
    EXPECT_EQ(r.cutOff->insideLine, cut != lineStarts[whole]);
    // Cut inside a line, it reads as cut after the line before: that one is checked.
    if (r.cutOff->insideLine) continue;
    const CheckReport report = Check(r);
    EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                    << CheckpointText(report.difference->second);
    EXPECT_TRUE(report.resultMatches);
    EXPECT_GE(static_cast<size_t>(report.checkpoints), r.checkpoints.size());
    EXPECT_EQ(report.checkpoints, static_cast<int>(r.cutOff->ms / kCheckpointMs))
        << "looked at the run up to the cut and no further";
  }
}

// An end line that names an end the run did not come to (F4 left it) does
// not match: the game's own ends are the ones the run played shows.
TEST(ShortRunTest, AnEndLineNamingAnEndTheRunDidNotComeToDoesNotMatch) {
  const std::string text = ShortRun();
  for (const char* words : {"game-over", "victory", "over-time"}) {
    SCOPED_TRACE(words);
    const std::string changed =
        std::regex_replace(text, std::regex(" end left "), std::string(" end ") + words + " ");
    ASSERT_NE(changed, text);
    Recording r;
    std::string why;
    ASSERT_TRUE(ParseRecording(changed, r, why)) << why;
    const CheckReport report = Check(r);
    EXPECT_FALSE(report.difference);
    EXPECT_FALSE(report.resultMatches);
    EXPECT_EQ(report.result.end, RunEnd::kClosed);
  }
}

// Where a recording's run ends: at its end line, or, in a file cut short, at
// its last input or look, whichever is later.
TEST(RunReplayTest, EndsAtTheEndLineOrAtTheLastLineOfAFileCutShort) {
  const struct {
    const char* name;
    std::optional<int64_t> endMs;
    std::vector<int64_t> inputs, checks;
    int64_t ends;
  } cases[] = {
      {"ended", 12'500, {0, 4500, 12'500}, {1000, 12'000}, 12'500},
      {"cut_after_an_input", std::nullopt, {0, 2500, 4500}, {1000, 4000}, 4500},
      {"cut_after_a_look", std::nullopt, {0, 2500}, {1000, 4000}, 4000},
      {"cut_with_looks_only", std::nullopt, {}, {1000, 2000}, 2000},
      {"cut_before_anything", std::nullopt, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recording r;
    r.endMs = c.endMs;
    for (int64_t ms : c.inputs)
      r.events.push_back(ReplayEvent{ms, ReplayEvent::Kind::kInput, 0, {}});
    for (int64_t ms : c.checks) r.checkpoints.push_back(Checkpoint{ms, 0, 1, 0, 5, "00:00"});
    testing::TestRig rig;
    rig.game.StartUp();
    ReplayRandom random;
    RunReplay replay(rig.game, rig.scheduler, random, r, RunReplay::Start::kStarted);
    EXPECT_EQ(replay.EndMs(), c.ends);
  }
}

// A game for playing recordings on, as CheckRecording's is.
struct ReplayingGame : NoDesktop {
  ReplayingGame()
      : game(Services{scheduler, random, measurer, cursor, sound, windows, folder.Path()}) {
    game.StartUp();
  }
  ReplayRandom random;
  Game game;
};

// Played in the window, a file cut off plays as far as its last whole line
// and stands there.
TEST(CutOffRecordingTest, ReplayEndsAtTheLastMomentBeforeTheCut) {
  const std::string text = ShortRun();
  const size_t launch = text.find("\n4500 launch\n");
  ASSERT_NE(launch, std::string::npos);
  Recording r;
  std::string why;
  ASSERT_TRUE(ParseRecording(text.substr(0, launch + 8), r, why)) << why;
  ASSERT_TRUE(r.cutOff);
  EXPECT_TRUE(r.cutOff->insideLine);
  ReplayingGame g;
  RunReplay replay(g.game, g.scheduler, g.random, r);
  EXPECT_EQ(replay.EndMs(), r.cutOff->ms);
  replay.Finish();
  EXPECT_TRUE(replay.Done());
  EXPECT_EQ(replay.Now(), r.cutOff->ms);
  EXPECT_FALSE(replay.FirstDifference());
  EXPECT_EQ(replay.CheckpointsCompared(), 4);
}

// The recordings played as the window plays them: the clock moved on in
// steps, the inputs at each step's end with it; and as the scripted checks
// play them: a millisecond at a time, the inputs of each moment handed over
// one at a time. Either way the run is the one recorded, and the replay
// stands where it was moved to. The runs were played on a desktop that wakes
// up to 25 ms late: a batch of late ticks a step reaches before its own
// moment waits for that moment, as it did in the run.
TEST(RunReplayTest, PlayedInStepsARecordingChecksAsWhenPlayedAtOnce) {
  RecordedGame g(1);
  std::mt19937_64 wakeUps(8);
  PlayAtRandom(g, 1, 60'000, [&] { return static_cast<int64_t>(wakeUps() % 26); });
  const std::vector<Recording> runs = g.Runs();
  ASSERT_GE(runs.size(), 2u);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    // A copy, whose lists hold no room past their ends: a read past one shows
    // under the sanitizers.
    const Recording recording = runs[i];
    const CheckReport whole = Check(recording);
    ASSERT_FALSE(whole.difference);
    const auto inputs =
        std::count_if(recording.events.begin(), recording.events.end(),
                      [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::kInput; });
    {
      SCOPED_TRACE("in steps of 250 ms");
      ReplayingGame p;
      RunReplay replay(p.game, p.scheduler, p.random, recording);
      for (int64_t t = 250; !replay.Done(); t += 250) {
        replay.AdvanceTo(t);
        ASSERT_EQ(replay.Now(), std::min(t, replay.EndMs()));
      }
      EXPECT_FALSE(replay.FirstDifference());
      EXPECT_EQ(replay.CheckpointsCompared(), whole.checkpoints);
      EXPECT_EQ(replay.Result(), whole.result);
    }
    {
      SCOPED_TRACE("a millisecond at a time, the inputs one by one");
      ReplayingGame p;
      RunReplay replay(p.game, p.scheduler, p.random, recording);
      int given = 0;
      for (int64_t t = 1; t <= replay.EndMs() + 5; ++t) {
        replay.AdvanceTo(t, false);
        while (replay.NextInputNow()) ++given;
        ASSERT_EQ(replay.Now(), std::min(t, replay.EndMs()));
      }
      EXPECT_EQ(given, inputs);
      EXPECT_FALSE(replay.FirstDifference());
      EXPECT_EQ(replay.CheckpointsCompared(), whole.checkpoints);
      EXPECT_EQ(replay.Result(), whole.result);
    }
  }
}

// The inputs of one moment handed over one at a time, or taken with the step
// that comes to it: a batch of late ticks recorded at that moment is run
// first, and one recorded later waits for its own moment, as do the inputs.
TEST(RunReplayTest, GivesEachMomentsInputsAndLeavesLaterLateTicksForLater) {
  Recording r;
  const auto late = [](int64_t ms, int64_t due) {
    return ReplayEvent{ms, ReplayEvent::Kind::kLateTicks, due, {}};
  };
  const auto key = [](int64_t ms) {
    return ReplayEvent{ms, ReplayEvent::Kind::kInput, 0, KeyIn(GameKey::kF3)};
  };
  r.events = {late(500, 480), key(500), late(900, 890), key(900), key(900)};
  r.endMs = 1000;
  const struct {
    int64_t ms;
    int inputs;
    Phase after;
  } moments[] = {{400, 0, Phase::kPlay},
                 {500, 1, Phase::kPause},
                 {700, 0, Phase::kPause},
                 {900, 2, Phase::kPause},
                 {1000, 0, Phase::kPause}};
  for (const bool inputsThere : {false, true}) {
    SCOPED_TRACE(inputsThere ? "taken with the step" : "handed over one at a time");
    testing::TestRig rig;
    rig.game.StartUp();
    rig.StartAndWaitOutTheBlink();
    ReplayRandom random;
    RunReplay replay(rig.game, rig.scheduler, random, r, RunReplay::Start::kStarted);
    for (const auto& m : moments) {
      SCOPED_TRACE(m.ms);
      replay.AdvanceTo(m.ms, inputsThere);
      int given = 0;
      while (replay.NextInputNow()) ++given;
      EXPECT_EQ(given, inputsThere ? 0 : m.inputs);
      EXPECT_EQ(replay.Now(), m.ms);
      EXPECT_EQ(rig.game.CurrentPhase(), m.after);
    }
  }
}

// ---- How runs end ----

// Loses every ball of the run: a launch whenever one rests on the paddle, the
// paddle kept on the far side from it. Returns at the end-of-run prompt. A
// restless hand moves the pointer on whatever the field shows.
void PlayToTheEndPrompt(RecordedGame& g, bool restless = false) {
  const auto onTime = [] { return int64_t{0}; };
  const int64_t giveUp = g.scheduler.Now() + 600'000;
  for (int64_t now = g.scheduler.Now(); !g.game.EndPromptOpen();) {
    ASSERT_LT(now, giveUp) << "no game over";
    now += 20;
    g.RunTo(now, onTime);
    if (g.game.CurrentPhase() != Phase::kPlay) {
      if (restless) g.In(PointerIn(static_cast<float>(now % 11'000)));
      continue;
    }
    g.In(PointerIn(Probe(g.game).ball().Sprite().place.x < 5000 ? 10'000.0f : 500.0f));
    if (!g.game.State().ballLaunched) g.In(LaunchIn());
  }
}

struct Ending {
  const char* name;
  void (*play)(RecordedGame&);  // from the title screen
  RunEnd end;
  size_t runs;  // begun, the last one on when more than one
};

class RunEndTest : public ::testing::TestWithParam<Ending> {};

TEST_P(RunEndTest, TheRunIsRecordedWithItsEndAndChecksClean) {
  const Ending& c = GetParam();
  RecordedGame g(8);
  g.In(ButtonIn(TitleButton::kStart));
  c.play(g);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(g.shelf.runs.size(), c.runs);
  EXPECT_EQ(g.recorder.RunOn(), c.runs > 1);
  ASSERT_EQ(g.shelf.results.size(), 1u);
  EXPECT_EQ(g.shelf.results[0].end, c.end);
  EXPECT_NE(g.shelf.runs[0].find(std::string(" end ") + RunEndWords(c.end) + " level 1 "),
            std::string::npos);
  const CheckReport report = Check(g.Runs()[0]);
  EXPECT_FALSE(report.difference);
  EXPECT_TRUE(report.resultMatches);
  EXPECT_EQ(report.result, g.shelf.results[0]);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEndTest,
                         ::testing::Values(
                             // "继续" in the prompt after the game over starts the next run.
                             Ending{"game_over_then_continue",
                                    [](RecordedGame& g) {
                                      PlayToTheEndPrompt(g);
                                      g.In(PromptIn(EndPromptChoice::kContinue));
                                    },
                                    RunEnd::kGameOver, 2},
                             Ending{"game_over_then_return",
                                    [](RecordedGame& g) {
                                      PlayToTheEndPrompt(g);
                                      g.In(PromptIn(EndPromptChoice::kReturn));
                                    },
                                    RunEnd::kGameOver, 1},
                             // The pointer moving on after the last ball is lost, while
                             // the run's clock still ticks in the status bar: a pause
                             // has set its seconds apart from the looks at the run.
                             Ending{"game_over_with_the_pointer_moving",
                                    [](RecordedGame& g) {
                                      const auto onTime = [] { return int64_t{0}; };
                                      g.RunTo(2750, onTime);
                                      g.In(KeyIn(GameKey::kF3));
                                      g.RunTo(3250, onTime);
                                      g.In(KeyIn(GameKey::kF3));
                                      PlayToTheEndPrompt(g, true);
                                      g.In(PromptIn(EndPromptChoice::kReturn));
                                    },
                                    RunEnd::kGameOver, 1},
                             // "重新开始" in the game menu ends the run and starts the next.
                             Ending{"restart_from_the_menu",
                                    [](RecordedGame& g) {
                                      g.RunTo(3000, [] { return int64_t{0}; });
                                      g.In(KeyIn(GameKey::kEscape));
                                      g.In(MenuIn(EscMenuChoice::kRestart));
                                    },
                                    RunEnd::kRestart, 2}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

// The window closed in the middle of a run: the run is recorded as it stood
// then, a ball lost since the last look at it counted.
TEST(RunEndTest, AWindowClosedMidRunRecordsTheRunAsItStoodThen) {
  RecordedGame g(8);
  const auto onTime = [] { return int64_t{0}; };
  g.In(ButtonIn(TitleButton::kStart));
  g.RunTo(2500, onTime);
  g.In(LaunchIn());
  // Only the pointer from here (which makes the recorder look at nothing).
  for (int64_t now = 2500; g.game.CurrentPhase() == Phase::kPlay;) {
    ASSERT_LT(now, 60'000) << "the ball is never lost";
    now += 10;
    g.RunTo(now, onTime);
    g.In(PointerIn(Probe(g.game).ball().Sprite().place.x < 5000 ? 10'000.0f : 500.0f));
  }
  ASSERT_EQ(g.game.CurrentPhase(), Phase::kBallLost);
  g.recorder.Close();
  ASSERT_EQ(g.shelf.results.size(), 1u);
  EXPECT_EQ(g.shelf.results[0].end, RunEnd::kClosed);
  EXPECT_EQ(g.shelf.results[0].lives, g.game.State().lives - 1);
  EXPECT_EQ(g.shelf.results[0].lives, 4);
  // The replay looks at the run once more at its end, as the closing did.
  const CheckReport report = Check(g.Runs()[0]);
  EXPECT_TRUE(report.resultMatches);
  EXPECT_EQ(report.result, g.shelf.results[0]);
}

// A recorder that goes before the game (as the window's does) leaves the
// game's chance and clock calling on nothing of it, whatever its memory holds
// next.
TEST(RunRecorderTest, GoneBeforeTheGameItLeavesTheGamesChanceAndClockAlone) {
  NoDesktop d;
  RecordingRandom random(std::make_unique<SeededRandom>(4));
  Game game(
      Services{d.scheduler, random, d.measurer, d.cursor, d.sound, d.windows, d.folder.Path()});
  Scheduler& scheduler = d.scheduler;
  game.StartUp();
  TextShelf shelf;
  alignas(RunRecorder) unsigned char room[sizeof(RunRecorder)];
  RunRecorder* recorder =
      new (room) RunRecorder(game, scheduler, random, shelf, {"0.1.0", nullptr});
  recorder->Input(ButtonIn(TitleButton::kStart));
  scheduler.AdvanceBy(2500);
  recorder->~RunRecorder();
  std::memset(room, 0xa5, sizeof room);
  const std::vector<std::string> recorded = shelf.runs;
  Apply(game, LaunchIn());    // the serve draws
  scheduler.AdvanceBy(3000);  // past three of the recorder's looks
  EXPECT_NE(game.CurrentPhase(), Phase::kTitle);
  EXPECT_EQ(shelf.runs, recorded);
}

// A run recorded by an earlier build of the game (F2, a launch, F4 after 15
// s) checks clean, each of its checkpoints alike: the hash of what the player
// sees is the same from build to build, so that a player's recordings stay
// checkable. Any piece of the scene left out of the hash, or taken in
// another way, shows here.
TEST(StoredRecordingTest, ARunRecordedByAnEarlierBuildChecksClean) {
  const std::string text = ReadFile(std::string(VORLEN_GOLDEN_DIR) + "/f2_run.vorlen-replay");
  Recording r;
  std::string why;
  ASSERT_TRUE(ParseRecording(text, r, why)) << why;
  const CheckReport report = Check(r);
  EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                  << CheckpointText(report.difference->second);
  EXPECT_EQ(report.checkpoints, 15);
  // Every checkpoint as played is kept, in order (vorlen-recording-hashes prints them).
  EXPECT_EQ(report.played, r.checkpoints);
  EXPECT_TRUE(report.resultMatches);
  EXPECT_EQ(report.result.score, 10);
}

// The hash of what the player sees, pinned as every build takes it: on the
// title screen (the status bar's panels empty but the first) and in play
// after the start blink. A change to how the scene is hashed would leave
// every recording made before it unable to check clean.
TEST(StoredRecordingTest, TheTitleScreenAndLevelOneHashAsInEveryBuild) {
  testing::TestRig rig;
  rig.game.StartUp();
  EXPECT_EQ(SeenHash(rig.game), 0xc3839754e11ab872ull) << std::hex << SeenHash(rig.game);
  rig.StartAndWaitOutTheBlink();
  EXPECT_EQ(SeenHash(rig.game), 0xc3ec9768b4837589ull) << std::hex << SeenHash(rig.game);
}

struct BadText {
  const char* name;
  std::string text;
  const char* why;  // a part of the one line the reader says
};

class BadTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTextTest, IsRefusedWithOneLine) {
  const BadText& c = GetParam();
  Recording r;
  std::string why;
  EXPECT_FALSE(ParseRecording(c.text, r, why));
  EXPECT_NE(why.find(c.why), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

const std::string kHeader =
    "vorlen replay 1\ngame 0.1.0\nrecorded now\nsettings ball 1 paddle 1 sound 1 mode 0\n"
    "start level 1 by key F2\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, BadTextTest,
    ::testing::Values(
        BadText{"empty", "", "empty"},
        BadText{"garbage",
                std::string("\x7f"
                            "ELF\x02\x01\x01\0\0\0",
                            10),
                "not a Vorlen recording"},
        BadText{"other_format", "vorlen replay 2\ngame 9.9\n", "format version 2"},
        BadText{"no_format", "vorlen replay\n", "no format version"},
        BadText{"cut_in_header", "vorlen replay 1\ngame 0.1.0\nrecorded now\n", "cut short"},
        BadText{"unknown_rules", "vorlen replay 1\ngame 0.3.0\nrules 3\nrecorded now\n",
                "line 3: recorded under the game's rules 3; this build plays rules 1 to 1"},
        BadText{"bad_rules_line", "vorlen replay 1\ngame 0.1.0\nrules 1.5\nrecorded now\n",
                "line 3: the header wants \"rules N\" here"},
        BadText{
            "settings_out_of_range",
            "vorlen replay 1\ngame 0.1.0\nrecorded now\nsettings ball 9 paddle 1 sound 1 mode 0\n",
            "line 4"},
        BadText{"damaged_line_before_the_last", kHeader + "0 draw 0x1p-1\n120 poi\n130 launch",
                "\"poi\" is not an input"},
        BadText{"moment_backwards", kHeader + "500 launch\n400 launch\n", "earlier"},
        BadText{"moment_past_a_day", kHeader + "86400001 launch\n", "no moment"},
        BadText{"draw_of_one", kHeader + "0 draw 1\n", "a draw is"},
        BadText{"draw_not_a_number", kHeader + "0 draw nan\n", "a draw is"},
        BadText{"late_after_its_line", kHeader + "10 late 11\n", "late ticks"},
        BadText{"after_the_end",
                kHeader + "10 end left level 1 score 0 lives 5 clock 00:00\n20 launch\n",
                "after the run's end"},
        BadText{"long_line", kHeader + "0 pointer " + std::string(300, '1') + "\n", "longer"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(BadFileTest, FoldersPipesHugeAndMissingFilesAreRefusedAtOnce) {
  TempFolder folder;
  const std::filesystem::path pipe = folder.Path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // 300 MB that take no room on the disk.
  const std::filesystem::path huge = folder.Path() / "huge";
  { std::ofstream(huge) << kHeader; }
  std::filesystem::resize_file(huge, 300'000'000);
  const std::filesystem::path good = folder.Path() / "good";
  { std::ofstream(good) << ShortRun(); }
  const struct {
    std::filesystem::path path;
    const char* why;
  } cases[] = {
      {folder.Path(), "a folder"},
      {pipe, "not a regular file"},
      {huge, "286 MiB, more than the 32 MiB"},
      {folder.Path() / "missing", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    Recording r;
    std::string why;
    EXPECT_FALSE(ReadRecordingFile(c.path, r, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  Recording r;
  std::string why;
  EXPECT_TRUE(ReadRecordingFile(good, r, why)) << why;
  EXPECT_FALSE(Check(r).difference);
}

// ---- The player's folder ----

TEST(ReplayFolderTest, KeepsTheNewestTwentyAndEveryVictory) {
  TempFolder home;
  int second = 0;
  ReplayFolder folder(home.Path() / "replays", [&second] {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "20261213-%06d", ++second);
    return std::string(stamp);
  });
  RunResult victory;
  victory.end = RunEnd::kVictory;
  RunResult left;
  left.end = RunEnd::kLeft;
  for (int run = 1; run <= 30; ++run) {
    folder.Begin("run " + std::to_string(run) + "\n");
    folder.Add("lines\n");
    folder.End("end\n", run == 3 || run == 25 ? victory : left);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path() / "replays"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(names[0], "run-20261213-000003-victory.vorlen-replay");
  // Of the 28 others the newest 20: 10 to 30 but 25.
  EXPECT_EQ(names[1], "run-20261213-000010.vorlen-replay");
  EXPECT_EQ(names.back(), "run-20261213-000030.vorlen-replay");
  EXPECT_NE(std::find(names.begin(), names.end(), "run-20261213-000025-victory.vorlen-replay"),
            names.end());
  std::ifstream last(home.Path() / "replays" / names.back());
  std::stringstream text;
  text << last.rdbuf();
  EXPECT_EQ(text.str(), "run 30\nlines\nend\n");
}

TEST(ReplayFolderTest, AFolderThatCannotBeWrittenSaysOneLineOnceAndPlayGoesOn) {
  TempFolder home;
  { std::ofstream(home.Path() / "file") << "x"; }
  std::vector<std::string> said;
  // A folder under a file cannot be made, not even by root.
  ReplayFolder folder(home.Path() / "file" / "replays", nullptr,
                      [&said](const std::string& line) { said.push_back(line); });
  RecordedGame g(5);
  RunRecorder recorder(g.game, g.scheduler, g.random, folder,
                       {"0.1.0", [] { return std::string("now"); }});
  for (int run = 0; run < 2; ++run) {
    recorder.Input(KeyIn(GameKey::kF2));
    g.scheduler.AdvanceBy(2500);
    recorder.Input(PointerIn(2000));
    g.scheduler.AdvanceBy(1500);
    EXPECT_EQ(g.game.CurrentPhase(), Phase::kPlay);
    recorder.Input(KeyIn(GameKey::kF4));
  }
  EXPECT_EQ(g.game.CurrentPhase(), Phase::kTitle);
  ASSERT_EQ(said.size(), 1u) << "the second run says nothing more";
  EXPECT_NE(said[0].find("cannot make the recordings' folder"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("the game plays on"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace vorlen
