/*
 * Records each run as text lines for a RunShelf. Every player input goes through Input to the
 * game. The draw hook set on the game's chance holds back draws made during an input until it is
 * known whether that input started a run. Begin writes the header, OnCheckpoint looks at the game
 * each second and hands the gathered lines on, and End writes the end line.
 */
#include "recording/recorder.h"

#include "recording/replay_text.h"

namespace vorlen {

RunRecorder::RunRecorder(Game& game, Scheduler& scheduler, RecordingRandom& random, RunShelf& shelf,
                         Moments moments)
    : game_(game),
      scheduler_(scheduler),
      random_(random),
      shelf_(shelf),
      moments_(std::move(moments)),
      checkpointTimer_(
          scheduler.Create("replayCheckpoint", kCheckpointMs, [this] { OnCheckpoint(); })) {
  // Draws that come with a run-starting input land after the header at moment 0; other inputs'
  // draws follow their input's line.
  random_.SetOnDraw([this](double value) {
    if (inInput_)
      drawsOfInput_.push_back(value);
    else if (on_)
      Line(DrawText(RunMs(), value));
  });
}

RunRecorder::~RunRecorder() {
  // The hook captures this recorder, so it is cleared before the recorder is gone.
  random_.SetOnDraw(nullptr);
  checkpointTimer_.SetEnabled(false);
}

void RunRecorder::Line(std::string line) {
  lines_ += line;
  lines_ += '\n';
}

void RunRecorder::Input(const PlayerInput& input) {
  const Phase before = game_.CurrentPhase();
  if (on_ && LookBefore(input)) watch_.See(game_);
  drawsOfInput_.clear();
  inInput_ = true;
  Apply(game_, input);
  inInput_ = false;
  const Phase after = game_.CurrentPhase();
  // Only leaving the title, end prompt or Esc menu for the start blink starts a run, and a run
  // already on ends as restarted first.
  const bool starts =
      after == Phase::kStartBlink &&
      (before == Phase::kTitle || before == Phase::kEndPrompt || before == Phase::kEscMenu);
  if (starts) {
    if (on_) End(RunEnd::kRestart);
    Begin(input);
    return;
  }
  if (!on_) return;
  AppendInputLine(lines_, RunMs(), input);
  for (double value : drawsOfInput_) Line(DrawText(RunMs(), value));
  // Going back to the title ends the run as left, after that input's line.
  if (after == Phase::kTitle) End(RunEnd::kLeft);
}

void RunRecorder::Begin(const PlayerInput& input) {
  on_ = true;
  startMs_ = scheduler_.Now();
  watch_ = RunWatch{};
  Recording header;
  header.gameVersion = moments_.gameVersion;
  header.recordedAt = moments_.utcNow ? moments_.utcNow() : std::string();
  header.settings = game_.CurrentSettings();
  header.startLevel = game_.State().level;
  header.startedBy = StartWords(input);
  shelf_.Begin(HeaderText(header));
  lines_.clear();
  for (double value : drawsOfInput_) Line(DrawText(0, value));
  checkpointTimer_.SetEnabled(true);
}

void RunRecorder::TakeOver(const WatchedPart& part) {
  if (on_) End(RunEnd::kClosed);
  const Recording& watched = *part.recording;
  on_ = true;
  startMs_ = part.startMs;
  watch_ = part.watch;
  Recording header;
  header.gameVersion = moments_.gameVersion;
  header.recordedAt = moments_.utcNow ? moments_.utcNow() : std::string();
  header.settings = watched.settings;
  header.startLevel = watched.startLevel;
  header.startedBy = watched.startedBy;
  shelf_.Begin(HeaderText(header));
  lines_ = WatchedLines(watched, part.events, part.draws, part.checkpoints);
  shelf_.Add(lines_);
  lines_.clear();
  // The looks go on as the watched run's would have: the next when it fell
  // due there, the rest a second apart (later where the clock runs late).
  checkpointTimer_.SetEnabled(true);
  checkpointTimer_.DueAt(startMs_ + part.nextCheckpointMs);
}

void RunRecorder::End(RunEnd end) {
  const RunResult result = watch_.Result(end);
  Line(EndText(RunMs(), result));
  shelf_.End(lines_, result);
  lines_.clear();
  on_ = false;
  checkpointTimer_.SetEnabled(false);
}

void RunRecorder::LateTicks(int64_t due, int64_t now) {
  // Batches due before the run started belong to no run.
  if (!on_ || due < startMs_) return;
  AppendLateLine(lines_, now - startMs_, due - startMs_);
}

void RunRecorder::Close() {
  if (!on_) return;
  // A last look, so the result shows the field as it closed.
  watch_.See(game_);
  End(RunEnd::kClosed);
}

void RunRecorder::OnCheckpoint() {
  if (!on_) return;
  watch_.See(game_);
  Line(CheckpointText(LookAt(game_, RunMs(), scene_)));
  // Flushing here is how the shelf gets lines once a second.
  shelf_.Add(lines_);
  lines_.clear();
}

}  // namespace vorlen
