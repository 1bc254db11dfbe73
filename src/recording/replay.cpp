#include "recording/replay.h"

#include <algorithm>
#include <vector>

namespace vorlen {

namespace {

// Text sizes for a game with no desktop: the captions' places are not checked.
class PlainMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font& font, const std::string& text) const override {
    return {200.0f * static_cast<float>(text.size()), font.size >= 24 ? 600.0f : 240.0f};
  }
};

}  // namespace

RunReplay::RunReplay(Game& game, Scheduler& scheduler, ReplayRandom& random,
                     const Recording& recording, Start start)
    : game_(game),
      scheduler_(scheduler),
      recording_(recording),
      checkpointTimer_(
          scheduler.Create("replayCheckpoint", kCheckpointMs, [this] { OnCheckpoint(); })) {
  startMs_ = scheduler_.Now();
  // The recording names the game's rules its run was played under, and the
  // reader takes only rules this game plays: today one set, the model's own.
  // Once a change of rules keeps older ones playable, this is where a run
  // under them would have its rules put in force, before it starts.
  if (start == Start::kFromTitle) {
    random.Load(recording.draws);
    game_.ChangeSettings(recording.settings);
    // Every run starts from the title screen as "开始游戏" starts it: "继续"
    // and "重新开始" lay out level 1 in the same way.
    game_.Click(TitleButton::kStart);
  }
  checkpointTimer_.SetEnabled(true);
}

int64_t RunReplay::EndMs() const {
  if (recording_.endMs) return *recording_.endMs;
  // A file cut off goes as far as the last moment it names.
  if (recording_.cutOff) return recording_.cutOff->ms;
  int64_t last = 0;
  if (!recording_.events.empty()) last = recording_.events.back().ms;
  if (!recording_.checkpoints.empty()) last = std::max(last, recording_.checkpoints.back().ms);
  return last;
}

void RunReplay::AdvanceTo(int64_t ms, bool inputsThere) {
  const int64_t until = std::max(at_, std::min(ms, EndMs()));
  const std::vector<ReplayEvent>& events = recording_.events;
  // A batch of late ticks is no input: one recorded at `until` is taken here
  // whatever `inputsThere` says, ahead of the inputs made there.
  const auto reached = [&](const ReplayEvent& e) {
    return e.ms < until ||
           (e.ms == until && (inputsThere || e.kind == ReplayEvent::Kind::kLateTicks));
  };
  while (next_ < events.size() && reached(events[next_])) {
    const ReplayEvent& e = events[next_++];
    if (e.kind == ReplayEvent::Kind::kLateTicks) {
      // The ticks due before the late batch ran on time; the batch ran at once.
      scheduler_.AdvanceTo(startMs_ + e.due - 1);
      scheduler_.RunDue(startMs_ + e.ms);
    } else {
      scheduler_.AdvanceTo(startMs_ + e.ms);
      Give(e.input);
    }
  }
  // A late batch still to come ran its ticks only at its own moment: until
  // then the game's clock stays before the first of them, as the recorded
  // run's did, however far the replay has come.
  int64_t clock = until;
  if (next_ < events.size() && events[next_].kind == ReplayEvent::Kind::kLateTicks)
    clock = std::min(clock, events[next_].due - 1);
  scheduler_.AdvanceTo(startMs_ + clock);
  at_ = until;
  // The window's closing looked at the run once more as it ended it. A run
  // ended otherwise ended on the title screen, where there is nothing to look
  // at, or just before the input that started the next run, which the
  // recording does not hold. No input left for NextInputNow at the end's
  // moment changes what a look reads.
  if (Done()) watch_.See(game_);
}

void RunReplay::Give(const PlayerInput& input) {
  if (LookBefore(input)) watch_.See(game_);
  Apply(game_, input);
}

bool RunReplay::NextInputNow() {
  const std::vector<ReplayEvent>& events = recording_.events;
  if (next_ >= events.size() || events[next_].ms != at_) return false;
  Give(events[next_++].input);
  return true;
}

void RunReplay::OnCheckpoint() {
  watch_.See(game_);
  const Checkpoint played = LookAt(game_, scheduler_.Now() - startMs_, scene_);
  const std::vector<Checkpoint>& recorded = recording_.checkpoints;
  played_.push_back(played);
  const size_t n = static_cast<size_t>(compared_++);
  if (difference_) return;
  if (n >= recorded.size()) {
    // A checkpoint the recording does not have: its run ended sooner.
    if (recording_.endMs) difference_ = {Checkpoint{played.ms, 0, 0, 0, 0, "--:--"}, played};
    return;
  }
  if (!(recorded[n] == played)) difference_ = {recorded[n], played};
}

RunResult RunReplay::Result() const {
  const RunEnd recorded = recording_.result.end;
  const bool byInput =
      recorded == RunEnd::kLeft || recorded == RunEnd::kRestart || recorded == RunEnd::kClosed;
  return watch_.Result(byInput ? recorded : RunEnd::kClosed);
}

CheckReport CheckRecording(const Recording& recording, const std::filesystem::path& programFolder) {
  Scheduler scheduler;
  ReplayRandom random;
  PlainMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  // The game reads its settings where the caller says; the replay then puts
  // the recording's in force. Nothing is saved: the game is never shut down.
  Game game(Services{scheduler, random, measurer, cursor, sound, windows, programFolder});
  game.StartUp();
  RunReplay replay(game, scheduler, random, recording);
  replay.Finish();
  CheckReport report;
  report.result = replay.Result();
  report.checkpoints = replay.CheckpointsCompared();
  report.difference = replay.FirstDifference();
  report.played = replay.Played();
  const size_t recorded = recording.checkpoints.size();
  if (!report.difference && static_cast<size_t>(report.checkpoints) < recorded) {
    // The recording looked at the game more often than the run lasted here.
    const Checkpoint& missing = recording.checkpoints[static_cast<size_t>(report.checkpoints)];
    report.difference = {missing, Checkpoint{missing.ms, 0, 0, 0, 0, "--:--"}};
  }
  report.resultMatches = !recording.endMs || recording.result == report.result;
  return report;
}

}  // namespace vorlen
