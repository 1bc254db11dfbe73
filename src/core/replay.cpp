#include "core/replay.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/replay_text.h"

namespace vorlen {

void Apply(Game& game, const PlayerInput& input) {
  using Kind = PlayerInput::Kind;
  switch (input.kind) {
    case Kind::kPointer:
      game.MouseMove(input.x);
      break;
    case Kind::kKey:
      game.KeyDown(static_cast<GameKey>(input.choice));
      break;
    case Kind::kLaunch:
      game.Launch();
      break;
    case Kind::kTitleButton:
      game.Click(static_cast<TitleButton>(input.choice));
      break;
    case Kind::kEscMenu:
      game.Choose(static_cast<EscMenuChoice>(input.choice));
      break;
    case Kind::kEndPrompt:
      game.Choose(static_cast<EndPromptChoice>(input.choice));
      break;
    case Kind::kSettings:
      game.ChangeSettings(input.settings);
      break;
    case Kind::kSettingsClosed:
      game.SettingsClosed();
      break;
    case Kind::kAboutClosed:
      game.AboutClosed();
      break;
  }
}

namespace {

// FNV-1a over 64-bit words (a text eight bytes at a time): a hash that is the
// same on every machine and build, and cheap enough to take once a second.
class SeenHasher {
 public:
  void Number(int64_t v) {
    hash_ ^= static_cast<uint64_t>(v);
    hash_ *= 0x100000001b3ull;
  }
  void Number(float v) { Number(static_cast<int64_t>(std::bit_cast<uint32_t>(v))); }
  void Text(std::string_view text) {
    Number(static_cast<int64_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
      Number(static_cast<int64_t>(word));
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashItems(SeenHasher& h, const std::vector<SceneItem>& items) {
  h.Number(static_cast<int64_t>(items.size()));
  for (const SceneItem& item : items) {
    h.Number(static_cast<int64_t>(item.id));
    h.Number(static_cast<int64_t>(item.kind));
    if (item.kind == SceneItem::Kind::kCaption) {
      // Placed by the size the desktop's fonts give it: only its text counts.
      h.Text(item.caption != nullptr ? item.caption->Text() : std::string_view());
      continue;
    }
    for (float v : {item.left, item.top, item.width, item.height, item.clipLeft, item.clipTop,
                    item.clipWidth, item.clipHeight})
      h.Number(v);
    if (item.picture != nullptr) {
      h.Text(item.picture->bank);
      h.Number(static_cast<int64_t>(item.picture->index));
    }
  }
}

// The pointer moves only the paddle (and a ball resting on it): what the run
// has come to is looked at before anything else the player does. The recorder
// and the replay look at the same moments, or they could note different
// clocks: the run's clock ticks on for 2 s after the last ball is lost.
bool LookBefore(const PlayerInput& input) {
  return input.kind != PlayerInput::Kind::kPointer;
}

// The status bar's clock panel, "时间: MM:SS": the MM:SS.
std::string_view ClockOf(const Game& game) {
  const StatusBar& bar = game.Status();
  if (bar.Count() < kClockPanel) return {};
  const std::string_view text = bar.Panel(kClockPanel).text;
  const size_t colon = text.find(": ");
  return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

// Text sizes for a game with no desktop: the captions' places are not checked.
class PlainMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font& font, const std::string& text) const override {
    return {200.0f * static_cast<float>(text.size()), font.size >= 24 ? 600.0f : 240.0f};
  }
};

}  // namespace

uint64_t SeenHash(const Game& game) {
  Scene scene = FreshScene();
  return SeenHash(game, scene);
}

uint64_t SeenHash(const Game& game, Scene& scene) {
  game.FillScene(scene);
  SeenHasher h;
  HashItems(h, scene.ground);
  HashItems(h, scene.bricks);
  HashItems(h, scene.over);
  const StatusBar& bar = game.Status();
  for (int n = 1; n <= bar.Count(); ++n) h.Text(bar.Panel(n).text);
  const GameState& s = game.State();
  h.Number(static_cast<int64_t>(s.phase.Now()));
  h.Number(static_cast<int64_t>(s.level));
  h.Number(static_cast<int64_t>(s.lives));
  // The score as the single-precision number the first recordings were made
  // with (exact for every score a run can reach), so that they check clean.
  h.Number(static_cast<float>(s.score));
  return h.Value();
}

Checkpoint LookAt(const Game& game, int64_t ms, Scene& scene) {
  const GameState& s = game.State();
  return Checkpoint{ms,          SeenHash(game, scene),     s.level, int64_t{s.score},
                    s.lives - 1, std::string(ClockOf(game))};
}

void RunWatch::See(const Game& game) {
  const Phase phase = game.CurrentPhase();
  if (!ended_) {
    if (phase == Phase::kVictory) ended_ = RunEnd::kVictory;
    if (phase == Phase::kGameOver) ended_ = RunEnd::kGameOver;
    if (phase == Phase::kOverTime) ended_ = RunEnd::kOverTime;
  }
  // The status bar is cleared once the game is over: what it showed last stays.
  const std::string_view clock = ClockOf(game);
  if (phase == Phase::kTitle || phase == Phase::kEndPrompt || clock.empty()) return;
  const GameState& s = game.State();
  last_.level = s.level;
  last_.score = s.score;
  last_.lives = s.lives - 1;
  if (last_.clock != clock) last_.clock.assign(clock);
}

RunResult RunWatch::Result(RunEnd ifNoneSeen) const {
  RunResult r = last_;
  r.end = ended_.value_or(ifNoneSeen);
  return r;
}

const char* RunEndWords(RunEnd end) {
  switch (end) {
    case RunEnd::kVictory:
      return "victory";
    case RunEnd::kGameOver:
      return "game-over";
    case RunEnd::kOverTime:
      return "over-time";
    case RunEnd::kLeft:
      return "left";
    case RunEnd::kRestart:
      return "restarted";
    case RunEnd::kClosed:
      return "closed";
  }
  return "closed";
}

// ---- Recording ----

RunRecorder::RunRecorder(Game& game, Scheduler& scheduler, RecordingRandom& random, RunShelf& shelf,
                         Moments moments)
    : game_(game),
      scheduler_(scheduler),
      random_(random),
      shelf_(shelf),
      moments_(std::move(moments)),
      checkpointTimer_(
          scheduler.Create("replayCheckpoint", kCheckpointMs, [this] { OnCheckpoint(); })) {
  random_.SetOnDraw([this](double value) {
    if (inInput_)
      drawsOfInput_.push_back(value);
    else if (on_)
      Line(DrawText(RunMs(), value));
  });
}

RunRecorder::~RunRecorder() {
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

void RunRecorder::End(RunEnd end) {
  const RunResult result = watch_.Result(end);
  Line(EndText(RunMs(), result));
  shelf_.End(lines_, result);
  lines_.clear();
  on_ = false;
  checkpointTimer_.SetEnabled(false);
}

void RunRecorder::LateTicks(int64_t due, int64_t now) {
  if (!on_ || due < startMs_) return;
  AppendLateLine(lines_, now - startMs_, due - startMs_);
}

void RunRecorder::Close() {
  if (!on_) return;
  watch_.See(game_);
  End(RunEnd::kClosed);
}

void RunRecorder::OnCheckpoint() {
  if (!on_) return;
  watch_.See(game_);
  Line(CheckpointText(LookAt(game_, RunMs(), scene_)));
  shelf_.Add(lines_);
  lines_.clear();
}

// ---- Playing a recording again ----

RunReplay::RunReplay(Game& game, Scheduler& scheduler, ReplayRandom& random,
                     const Recording& recording, Start start)
    : game_(game),
      scheduler_(scheduler),
      recording_(recording),
      checkpointTimer_(
          scheduler.Create("replayCheckpoint", kCheckpointMs, [this] { OnCheckpoint(); })) {
  startMs_ = scheduler_.Now();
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

CheckReport CheckRecording(const Recording& recording) {
  Scheduler scheduler;
  ReplayRandom random;
  PlainMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  // The settings come from the recording; the folder is one no settings file is read from.
  Game game(Services{scheduler, random, measurer, cursor, sound, windows,
                     std::filesystem::path("/nonexistent/vorlen-check")});
  game.StartUp();
  RunReplay replay(game, scheduler, random, recording);
  replay.Finish();
  CheckReport report;
  report.result = replay.Result();
  report.checkpoints = replay.CheckpointsCompared();
  report.difference = replay.FirstDifference();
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
