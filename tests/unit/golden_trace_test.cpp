// Golden traces: scripted runs on the virtual clock with fixed draws, written
// as one line per change a player could see or hear (sounds, the pointer and
// its band, pop-up windows, captions, status texts, sprites, bricks, the
// settings saved). The traces in tests/golden/ were written by this test; a
// change to the game's code that keeps its behaviour reproduces them byte for
// byte. When behaviour changes on purpose, VORLEN_UPDATE_GOLDEN=1 rewrites them
// and the diff shows what changed.
//
// The words of a trace name what the player meets, not the code's members, so
// that renaming the code leaves the traces alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/archive_cases.h"
#include "common/replay_inputs.h"
#include "common/watch_rig.h"
#include "core/settings_choice.h"
#include "fakes.h"
#include "recording/replay.h"
#include "recording/replay_text.h"
#include "recording/watched_run.h"

namespace vorlen {
namespace {

using testing::DesignMeasurer;
using testing::TempFolder;
using testing::TextShelf;
using namespace testing;  // the inputs of common/replay_inputs.h

// A number as the trace writes it: whole numbers plain, others with two decimals.
std::string Num(double v) {
  char text[32];
  if (v == std::floor(v) && std::fabs(v) < 1e9)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  else
    std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Place(double left, double top) {
  return Num(left) + "," + Num(top);
}

// The lines of a trace, each stamped with the virtual time in milliseconds.
class TraceText {
 public:
  explicit TraceText(const Scheduler& clock) : clock_(clock) {}
  void Line(const std::string& what) {
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%9lld ", static_cast<long long>(clock_.Now()));
    text_ += stamp + what + "\n";
  }
  void Comment(const std::string& what) { text_ += "# " + what + "\n"; }
  const std::string& Text() const { return text_; }

 private:
  const Scheduler& clock_;
  std::string text_;
};

// The desktop as the trace sees it: every sound started, every pointer change
// and every pop-up window opened goes into the trace when it happens.
class TracedCursor final : public CursorService {
 public:
  explicit TracedCursor(TraceText& trace) : trace_(trace) {}
  void Confine(const PixelRect& r) override {
    if (held_ && band_ == r) return;  // holding the same band again changes nothing
    held_ = true;
    band_ = r;
    trace_.Line("pointer held in the band " + Place(r.left, r.top) + " to " +
                Place(r.right, r.bottom));
  }
  void Release() override {
    if (!held_) return;
    held_ = false;
    trace_.Line("pointer free");
  }
  void SetPosition(int32_t x, int32_t y) override { trace_.Line("pointer put at " + Place(x, y)); }
  bool GameWindowInFront() const override { return true; }
  void UseGamePointer(bool game) override {
    if (gamePointer_ == game) return;
    gamePointer_ = game;
    trace_.Line(game ? "pointer shows the game's picture" : "pointer shows the default picture");
  }

 private:
  TraceText& trace_;
  bool held_ = false;
  PixelRect band_;
  std::optional<bool> gamePointer_;
};

class TracedSound final : public SoundService {
 public:
  explicit TracedSound(TraceText& trace) : trace_(trace) {}
  void Play(Sound sound) override {
    trace_.Line("sound " + std::to_string(static_cast<int>(sound)));
  }
  void Stop() override { trace_.Line("sound stopped"); }

 private:
  TraceText& trace_;
};

class TracedWindows final : public WindowService {
 public:
  explicit TracedWindows(TraceText& trace) : trace_(trace) {}
  void ShowEscMenu() override { trace_.Line("window opens: game menu"); }
  void ShowEndPrompt() override { trace_.Line("window opens: end-of-run prompt"); }
  void ShowSettings() override { trace_.Line("window opens: settings"); }
  void ShowAbout() override { trace_.Line("window opens: about"); }
  void CloseMainWindow() override { trace_.Line("main window closes"); }
  void Refresh() override {}

 private:
  TraceText& trace_;
};

// What the field shows, reduced to values that compare cheaply.
struct SpriteSeen {
  bool shown = false;
  int picture = 0;
  float left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const SpriteSeen&, const SpriteSeen&) = default;
};

struct BrickLook {
  int kind = 0;
  bool armoured = false;
  std::string hits;
  float left = 0, top = 0;
  friend bool operator==(const BrickLook&, const BrickLook&) = default;
};

struct CaptionLook {
  bool shown = false;
  std::string text;
  float left = 0, top = 0;
  friend bool operator==(const CaptionLook&, const CaptionLook&) = default;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Another generator's draws, passed on.
class RandomOf final : public Random {
 public:
  explicit RandomOf(Random& random) : random_(random) {}
  double Draw() override { return random_.Draw(); }
  void Reseed() override { random_.Reseed(); }

 private:
  Random& random_;
};

// The seeded draws, but for the drops a script chooses. A reseed while the
// ball flies is a brick breaking (the launch reseeds with the ball still at
// rest), and the draw after it decides whether and which power-up falls
// (powerups/power_ups.cpp): the value chosen for the next drop is given there
// once, and the value chosen for every other drop, if any, after that.
class ChosenDrops final : public Random {
 public:
  ChosenDrops(Random& random, std::function<bool()> ballFlies)
      : random_(random), ballFlies_(std::move(ballFlies)) {}
  void ChooseNext(double value) { next_ = value; }
  void ChooseOthers(double value) { others_ = value; }
  double Draw() override {
    const bool forDrop = forDrop_;
    forDrop_ = false;
    if (forDrop && next_) {
      const double value = *next_;
      next_.reset();
      return value;
    }
    return forDrop && others_ ? *others_ : random_.Draw();
  }
  void Reseed() override {
    random_.Reseed();
    forDrop_ = (next_ || others_) && ballFlies_();
  }

 private:
  Random& random_;
  std::function<bool()> ballFlies_;
  std::optional<double> next_, others_;
  bool forDrop_ = false;
};

// A game on the virtual clock whose every visible change lands in a trace.
// Its runs are recorded as the script plays them, the draws they took among
// them; given the recordings of such a play, the same script plays again with
// the player's inputs and the draws taken from them instead.
class TracedGame {
 public:
  // The runs recorded name the game's version and the moment as `moments`
  // says. With `lateness`, the clock runs as a busy desktop's driver runs
  // it: woken for each tick `lateness()` ms after the tick fell due, all that
  // is due by then run in one batch, which the recording keeps.
  explicit TracedGame(uint64_t seed, const std::vector<Recording>* replayed = nullptr,
                      RunRecorder::Moments moments = {"0.1.0", [] { return std::string("now"); }},
                      std::function<int64_t()> lateness = nullptr)
      : seeded_(seed),
        cursor_(trace_),
        sound_(trace_),
        windows_(trace_),
        game_(Services{scheduler_,
                       replayed ? static_cast<Random&>(replayRandom_) : recordingRandom_, measurer_,
                       cursor_, sound_, windows_, folder_.Path()}),
        replayed_(replayed),
        lateness_(std::move(lateness)) {
    if (!replayed_) recorder_.emplace(game_, scheduler_, recordingRandom_, shelf_, moments);
    if (lateness_)
      scheduler_.SetOnLateRun([this](int64_t due, int64_t now) {
        if (recorder_) recorder_->LateTicks(due, now);
      });
    game_.StartUp();
    Observe();
  }

  // The runs recorded as the script played them.
  const TextShelf& Recorded() const { return shelf_; }
  // Where a checkpoint of a run played again from its recording differed
  // from the recording's; empty while none did.
  const std::string& ReplayDifference() const { return difference_; }
  // How many recorded runs were played, and how many of their inputs.
  size_t RunsReplayed() const { return nextRun_; }
  int InputsReplayed() const { return inputsReplayed_; }

  Game& game() { return game_; }
  const GameState& s() const { return game_.State(); }
  int64_t Now() const { return scheduler_.Now(); }
  void Comment(const std::string& what) { trace_.Comment(what); }

  // ---- Inputs, each followed by a look at what changed ----
  void Key(GameKey key, const char* name) {
    trace_.Line(std::string("player presses ") + name);
    Input(KeyIn(key));
    Observe();
  }
  // What the player does: one input or several at once.
  void Act(const std::string& what, const std::vector<PlayerInput>& inputs) {
    trace_.Line("player " + what);
    for (const PlayerInput& input : inputs) Input(input);
    Observe();
  }
  // A change the script makes to the game itself before a run starts (the
  // settings in force at a run's start are in its recording).
  void Do(const std::string& what, const std::function<void(Game&)>& action) {
    trace_.Line("player " + what);
    action(game_);
    Observe();
  }
  void MouseTo(float x) {
    Input(PointerIn(x));
    Observe();
  }
  void Click() { Act("clicks the field", {LaunchIn()}); }

  // ---- Time ----
  // Lets `ms` pass in steps of one ball tick, looking after each.
  void Wait(int64_t ms) {
    for (int64_t end = Now() + ms; Now() < end;) Step(std::min<int64_t>(10, end - Now()));
  }
  // Lets `ms` pass in steps of a second: for long stretches where only the clock runs.
  void Idle(int64_t ms) {
    for (int64_t end = Now() + ms; Now() < end;) Step(std::min<int64_t>(1000, end - Now()));
  }

  float BallCentre() const { return Probe(game_).ball().Sprite().place.x + 125; }
  bool ControlIsOurs() const { return game_.CurrentPhase() == Phase::kPlay; }
  // Plays tick by tick with the paddle steered by `steer` (the place the paddle's
  // middle is sent to), launching a ball that rests on the paddle, until `done`
  // holds or `limitMs` has passed.
  bool Play(int64_t limitMs, const std::function<bool()>& done,
            const std::function<float()>& steer) {
    const int64_t end = Now() + limitMs;
    while (!done()) {
      if (Now() >= end) return false;
      Input(PointerIn(steer()));
      if (ControlIsOurs() && !Probe(game_).ballTimer().Enabled()) {
        trace_.Line("player clicks the field");
        Input(LaunchIn());
      }
      Observe();
      Step(10);
    }
    return true;
  }
  std::function<float()> FollowBall() {
    return [this] { return BallCentre(); };
  }
  std::function<float()> AvoidBall() {
    return [this] { return BallCentre() < kWindowWidth / 2 ? kWindowWidth : 0.0f; };
  }
  // Follows the ball, and goes under the falling power-up in the last steps
  // of its fall, where the paddle catches it.
  std::function<float()> CatchPowerUp() {
    return [this] { return PowerUpNearPaddle() ? PowerUpCentre() : BallCentre(); };
  }
  // Follows the ball, but keeps the paddle clear of a falling power-up in the
  // last steps of its fall: beside it on the ball's side, or on the other side
  // where the field ends first.
  std::function<float()> MissPowerUp() {
    return [this] {
      const float ball = BallCentre();
      if (!PowerUpNearPaddle()) return ball;
      const float half = Probe(game_).paddle().Sprite().size.width / 2;
      const float clear = half + 100;
      const float centre = PowerUpCentre();
      if (std::fabs(ball - centre) > clear) return ball;
      const bool rightFits = centre + clear <= kWindowWidth - half;
      const bool leftFits = centre - clear >= half;
      return (ball >= centre ? rightFits : !leftFits) ? centre + clear : centre - clear;
    };
  }

  // The next brick the ball breaks lets a power-up of `kind` fall: the drop's
  // draw d gives 1 + floor(50 d), and 1..6 are the kinds (13..50 drop nothing).
  void ChooseNextDrop(int kind) { chosenDrops_.ChooseNext((kind - 0.5) / 50); }
  // The bricks broken after it let none fall, until the next is chosen.
  void NoOtherDrops() { chosenDrops_.ChooseOthers(0.99); }

  // Closes the main window and writes what was saved.
  std::string Finish() {
    trace_.Line("player closes the main window");
    if (recorder_) recorder_->Close();
    if (replay_) Replayed(nullptr);
    game_.ShutDown();
    Observe();
    std::ifstream in(Probe(game_).ConfigPath(), std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    trace_.Line("settings saved: " + Escaped(saved.str()));
    return trace_.Text();
  }

 private:
  float PowerUpCentre() const {
    return Probe(game_).powerUps().Falling().place.x + kPowerUpSize / 2;
  }
  // A power-up is falling, its bottom within four steps of the paddle's top.
  bool PowerUpNearPaddle() const {
    const FallingPowerUp& falling = Probe(game_).powerUps().Falling();
    return falling.shown &&
           falling.place.y + kPowerUpSize >= Probe(game_).paddle().Sprite().place.y - 4 * 70;
  }

  // Recording: the input goes through the recorder. Playing again: while a
  // recorded run is on, the recording's input at this moment instead; else
  // the input itself, with the next run's draws ready for the run it may start.
  void Input(const PlayerInput& input) {
    if (recorder_) return recorder_->Input(input);
    if (replay_) {
      const bool given = replay_->NextInputNow();
      inputsReplayed_ += given ? 1 : 0;
      if (given && game_.CurrentPhase() != Phase::kTitle) return;
      Replayed(nullptr);  // the run ended: left, or ended by the input that starts the next
      if (given) return;
    }
    const Phase before = game_.CurrentPhase();
    if (nextRun_ < replayed_->size()) replayRandom_.Load((*replayed_)[nextRun_].draws);
    Apply(game_, input);
    const bool starts =
        game_.CurrentPhase() == Phase::kStartBlink &&
        (before == Phase::kTitle || before == Phase::kEndPrompt || before == Phase::kEscMenu);
    if (starts && nextRun_ < replayed_->size()) Replayed(&(*replayed_)[nextRun_++]);
  }
  // The run played from its recording ends (its checkpoints noted), and the next one starts.
  void Replayed(const Recording* next) {
    if (replay_ && replay_->FirstDifference() && difference_.empty())
      difference_ = CheckpointText(replay_->FirstDifference()->first) + " / " +
                    CheckpointText(replay_->FirstDifference()->second);
    replay_.reset();
    if (next)
      replay_ = std::make_unique<RunReplay>(game_, scheduler_, replayRandom_, *next,
                                            RunReplay::Start::kStarted);
  }

  void Step(int64_t ms) {
    if (replay_) {  // the inputs at the step's end are the script's next
      replay_->AdvanceTo(replay_->Now() + ms, false);
    } else if (lateness_) {
      // A wake-up late past the step's end keeps the player's next input
      // waiting for it, as the desktop's event loop does.
      const int64_t until = Now() + ms;
      for (auto due = scheduler_.NextDue(); due && *due <= until; due = scheduler_.NextDue())
        scheduler_.RunDue(*due + lateness_());
      scheduler_.RunDue(until);
    } else {
      scheduler_.AdvanceBy(ms);
    }
    Observe();
    if (Now() >= nextCheckpoint_) {
      Checkpoint();
      nextCheckpoint_ = (Now() / 1000 + 1) * 1000;
    }
  }

  SpriteSeen SpriteOf(const Sprite& image, const PictureBank& bank) const {
    return SpriteSeen{image.shown,      BankIndexOf(bank, image.picture),
                      image.place.x,    image.place.y,
                      image.size.width, image.size.height};
  }

  static std::string Describe(const SpriteSeen& s, const char* bankName) {
    if (!s.shown) return "hidden";
    return std::string(bankName) + " picture " + std::to_string(s.picture) + ", " + Num(s.width) +
           " by " + Num(s.height);
  }

  // Once a second, where the moving things stand.
  void Checkpoint() {
    std::string line = "places:";
    if (Probe(game_).ball().Sprite().shown)
      line += " ball " +
              Place(Probe(game_).ball().Sprite().place.x, Probe(game_).ball().Sprite().place.y);
    if (Probe(game_).paddle().Sprite().shown)
      line += " paddle " +
              Place(Probe(game_).paddle().Sprite().place.x, Probe(game_).paddle().Sprite().place.y);
    if (Probe(game_).powerUps().Falling().shown)
      line += " power-up " + Place(Probe(game_).powerUps().Falling().place.x,
                                   Probe(game_).powerUps().Falling().place.y);
    if (line != "places:" && line != lastPlaces_) trace_.Line(line);
    lastPlaces_ = line;
  }

  void Observe() {
    const Game& g = game_;
    const GameState& st = g.State();

    // The ball: its look at once; its place only where it leaves its straight path.
    SpriteSeen ball = SpriteOf(Probe(g).ball().Sprite(), g.pictures().balls);
    SpriteSeen ballLook = ball;
    ballLook.left = ballLook.top = 0;
    if (!(ballLook == lastBallLook_)) trace_.Line("ball: " + Describe(ball, "ball"));
    lastBallLook_ = ballLook;
    const bool moving = st.ballLaunched && Probe(g).ballTimer().Enabled();
    const std::pair<int, int> velocity{moving ? Probe(g).ball().DX() : 0,
                                       moving ? Probe(g).ball().DY() : 0};
    // Standing still between ticks, or one step along its heading.
    const bool onPath = (ball.left == lastBall_.left && ball.top == lastBall_.top) ||
                        (ball.left == lastBall_.left + static_cast<float>(lastVelocity_.first) &&
                         ball.top == lastBall_.top + static_cast<float>(lastVelocity_.second));
    if (velocity != lastVelocity_)
      trace_.Line("ball at " + Place(ball.left, ball.top) + " heads " +
                  std::to_string(velocity.first) + "," + std::to_string(velocity.second) +
                  (Probe(g).paddle().Sprite().shown
                       ? ", paddle at " + Num(Probe(g).paddle().Sprite().place.x)
                       : ""));
    else if (moving && !onPath)
      trace_.Line("ball put at " + Place(ball.left, ball.top));
    lastBall_ = ball;
    lastVelocity_ = velocity;

    // The paddle: its look and height at once; its sideways place at the checkpoints.
    SpriteSeen paddle = SpriteOf(Probe(g).paddle().Sprite(), g.pictures().paddles);
    SpriteSeen paddleLook = paddle;
    paddleLook.left = 0;
    if (!(paddleLook == lastPaddleLook_))
      trace_.Line("paddle: " + Describe(paddle, "paddle") + " at height " + Num(paddle.top));
    lastPaddleLook_ = paddleLook;

    // The falling power-up: when it appears and goes.
    const FallingPowerUp& falling = Probe(g).powerUps().Falling();
    SpriteSeen powerUp{falling.shown,   falling.kind, falling.place.x,
                       falling.place.y, kPowerUpSize, kPowerUpSize};
    if (powerUp.shown != lastPowerUp_.shown || powerUp.picture != lastPowerUp_.picture)
      trace_.Line("power-up: " + Describe(powerUp, "power-up") +
                  (powerUp.shown ? " at " + Place(powerUp.left, powerUp.top) : ""));
    lastPowerUp_ = powerUp;

    // The captions over the field.
    const std::array<std::pair<const char*, const Caption*>, 8> captions{{
        {"start caption", &Probe(g).Look().startCaption},
        {"time-over caption", &Probe(g).Look().timeOverCaption},
        {"extra-ball notice", &Probe(g).Look().extraBallNotice},
        {"title caption", &Probe(g).Look().titleCaption},
        {"pause caption", &Probe(g).Look().pauseCaption},
        {"game-over caption", &Probe(g).Look().gameOverCaption},
        {"level-passed caption", &Probe(g).Look().levelPassedCaption},
        {"victory caption", &Probe(g).Look().victoryCaption},
    }};
    for (size_t i = 0; i < captions.size(); ++i) {
      const Caption& label = *captions[i].second;
      CaptionLook look{label.shown, label.Text(), label.place.x, label.place.y};
      // A hidden caption looks the same wherever it stands and whatever it says.
      const std::optional<CaptionLook>& last = lastCaptions_[i];
      const bool same = last && (look == *last || (!look.shown && !last->shown));
      lastCaptions_[i] = look;
      if (same) continue;
      trace_.Line(std::string(captions[i].first) + ": " +
                  (look.shown ? "\"" + Escaped(look.text) + "\" at " + Place(look.left, look.top)
                              : "hidden"));
    }

    // The title screen: its picture, its buttons and whether they take clicks.
    std::string title =
        std::string(Probe(g).Look().titleFrame.shown ? "picture shown" : "picture hidden") +
        (Probe(g).Look().titleButtons.shown ? ", buttons shown" : ", buttons hidden");
    for (const Button* b : {&Probe(g).Look().startButton, &Probe(g).Look().settingsButton,
                            &Probe(g).Look().aboutButton, &Probe(g).Look().exitButton})
      title += ", " + b->text + (b->enabled ? " on" : " off");
    if (title != lastTitle_) trace_.Line("title screen: " + title);
    lastTitle_ = title;

    // The status bar's panels.
    for (int n = 1; n <= g.Status().Count(); ++n) {
      const std::string& text = g.Status().Panel(n).text;
      if (lastPanels_[n] == text) continue;
      lastPanels_[n] = text;
      trace_.Line("status panel " + std::to_string(n) + ": \"" + text + "\"");
    }

    // The bricks, cell by cell.
    std::map<int, BrickLook> bricks;
    for (int r = 1; r <= kGridMaxRows; ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        const Brick& brick = Probe(g).bricks().At(r, c);
        if (brick.kind == 0) continue;
        bricks[r * 10 + c] = BrickLook{brick.kind, brick.armoured,
                                       brick.hits == 0 ? std::string() : std::to_string(brick.hits),
                                       BrickField::LeftOf(c), BrickField::TopOf(r)};
      }
    }
    if (bricks != lastBricks_) {
      for (const auto& [index, look] : bricks) {
        auto was = lastBricks_.find(index);
        if (was != lastBricks_.end() && was->second == look) continue;
        trace_.Line("brick " + std::to_string(index / 10) + "," + std::to_string(index % 10) +
                    ": kind " + std::to_string(look.kind) + (look.armoured ? ", armoured" : "") +
                    (look.hits.empty() ? "" : ", counter " + look.hits) + " at " +
                    Place(look.left, look.top));
      }
      for (const auto& [index, look] : lastBricks_)
        if (!bricks.count(index))
          trace_.Line("brick " + std::to_string(index / 10) + "," + std::to_string(index % 10) +
                      ": gone");
      lastBricks_ = std::move(bricks);
    }

    // Pop-up windows standing over the main window.
    const std::array<std::pair<const char*, bool>, 4> windows{{
        {"game menu", g.EscMenuOpen()},
        {"end-of-run prompt", g.EndPromptOpen()},
        {"settings", g.SettingsOpen()},
        {"about", Probe(g).AboutOpen()},
    }};
    for (size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].second == lastWindows_[i]) continue;
      lastWindows_[i] = windows[i].second;
      if (!windows[i].second) trace_.Line(std::string("window closed: ") + windows[i].first);
    }
  }

  Scheduler scheduler_;
  TraceText trace_{scheduler_};
  TempFolder folder_;
  SeededRandom seeded_;
  ChosenDrops chosenDrops_{seeded_, [this] { return Probe(game_).ballTimer().Enabled(); }};
  RecordingRandom recordingRandom_{std::make_unique<RandomOf>(chosenDrops_)};
  ReplayRandom replayRandom_;
  DesignMeasurer measurer_;
  TracedCursor cursor_;
  TracedSound sound_;
  TracedWindows windows_;
  Game game_;
  const std::vector<Recording>* replayed_ = nullptr;
  std::function<int64_t()> lateness_;
  TextShelf shelf_;
  std::optional<RunRecorder> recorder_;
  std::unique_ptr<RunReplay> replay_;
  size_t nextRun_ = 0;
  int inputsReplayed_ = 0;
  std::string difference_;

  int64_t nextCheckpoint_ = 1000;
  SpriteSeen lastBall_, lastBallLook_, lastPaddleLook_, lastPowerUp_;
  std::pair<int, int> lastVelocity_{0, 0};
  std::array<std::optional<CaptionLook>, 8> lastCaptions_{};
  std::string lastTitle_;
  std::string lastPlaces_;
  std::map<int, std::string> lastPanels_;
  std::map<int, BrickLook> lastBricks_;
  std::array<bool, 4> lastWindows_{};
};

// Compares a trace with its golden file, or writes the file when asked to.
void ExpectGolden(const std::string& name, const std::string& trace) {
  const std::string path = std::string(VORLEN_GOLDEN_DIR) + "/" + name + ".trace";
  if (const char* update = std::getenv("VORLEN_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << trace;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing; VORLEN_UPDATE_GOLDEN=1 writes it";
  std::stringstream golden;
  golden << in.rdbuf();
  if (golden.str() == trace) return;
  // Show the first line that differs and keep the whole new trace for a diff.
  std::istringstream want(golden.str()), got(trace);
  std::string a, b;
  int line = 0;
  while (true) {
    ++line;
    const bool moreA = static_cast<bool>(std::getline(want, a));
    const bool moreB = static_cast<bool>(std::getline(got, b));
    if (!moreA && !moreB) break;
    if (!moreA || !moreB || a != b) {
      if (!moreA) a = "<end>";
      if (!moreB) b = "<end>";
      break;
    }
  }
  const std::string actual = ::testing::TempDir() + name + ".trace";
  std::ofstream(actual, std::ios::binary) << trace;
  ADD_FAILURE() << name << ": the trace differs from " << path << " first at line " << line
                << "\n  golden: " << a << "\n  now:    " << b << "\nthe whole new trace is in "
                << actual;
}

void VictoryScript(TracedGame& t) {
  t.Comment("fifteen levels broken by the ball, power-ups falling as drawn, the victory,");
  t.Comment("then \"继续\" and back to the title with F4");
  t.Do("turns sound on", [](Game& g) { Probe(g).settings().soundEffect = 1; });
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  for (int level = 1; level <= 15; ++level) {
    t.Wait(2000);
    ASSERT_EQ(t.s().level, level);
    ASSERT_TRUE(t.Play(
        20 * 60 * 1000, [&] { return t.s().phase.Now() == Phase::kLevelPassed; }, t.FollowBall()))
        << "level " << level;
    if (level < 15) t.Wait(3000);
  }
  t.Wait(6500);
  ASSERT_TRUE(t.game().EndPromptOpen());
  t.Act("clicks \"继续\"", {PromptIn(EndPromptChoice::kContinue)});
  t.Wait(2500);
  t.Key(GameKey::kF4, "F4");
}

void GameOverScript(TracedGame& t) {
  t.Comment("six balls lost to the game over, \"继续\"; six more lost, \"返回\"");
  t.Do("turns sound on", [](Game& g) { Probe(g).settings().soundEffect = 1; });
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  for (const char* button : {"继续", "返回"}) {
    t.Wait(2000);
    while (t.s().phase.Now() != Phase::kGameOver) {
      t.Play(
          3000, [] { return false; }, t.FollowBall());
      const int16_t lives = t.s().lives;
      ASSERT_TRUE(t.Play(
          60'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
      t.Wait(2000);
    }
    t.Wait(4000);
    ASSERT_TRUE(t.game().EndPromptOpen());
    if (std::string(button) == "继续")
      t.Act("clicks \"继续\"", {PromptIn(EndPromptChoice::kContinue)});
    else
      t.Act("clicks \"返回\"", {PromptIn(EndPromptChoice::kReturn)});
  }
  t.Idle(10'000);
}

void RoundTripsScript(TracedGame& t) {
  t.Comment("F2, the arrows, Space, F3 twice, every button of the game menu, the settings");
  t.Comment(
      "dialog over the menu and from the title, the about box, F4 in flight and in the blink");
  t.Do("turns sound on", [](Game& g) { Probe(g).settings().soundEffect = 1; });
  t.Key(GameKey::kF2, "F2");
  t.Wait(2000);
  t.MouseTo(3000);
  t.Key(GameKey::kUp, "Up");
  t.Key(GameKey::kUp, "Up");
  t.Key(GameKey::kDown, "Down");
  t.Key(GameKey::kRight, "Right");
  t.Key(GameKey::kLeft, "Left");
  t.Key(GameKey::kLeft, "Left");
  t.Key(GameKey::kSpace, "Space");
  t.Play(
      1500, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF3, "F3");
  t.MouseTo(9000);
  t.Click();
  t.Idle(3000);
  t.Key(GameKey::kF3, "F3");
  t.Play(
      800, [] { return false; }, t.FollowBall());
  // The game menu: "取消".
  t.Key(GameKey::kEscape, "Esc");
  t.Wait(1500);
  t.Act("clicks \"取消\"", {MenuIn(EscMenuChoice::kCancel)});
  t.Play(
      800, [] { return false; }, t.FollowBall());
  // "设置" over the menu, a new colour, paddle and sound off, then "取消" on the menu.
  t.Key(GameKey::kEscape, "Esc");
  t.Act("clicks \"设置\"", {MenuIn(EscMenuChoice::kSettings)});
  {
    SettingsChoice c = PresetFrom(t.game());
    c.chosenColor = 4;
    c.listIndex = 6;
    c.soundOn = false;
    t.Act("chooses colour 4, paddle 7, sound off and \"确定\"",
          {SettingsIn(SettingsFrom(t.game(), c)), SettingsClosedIn()});
  }
  t.Act("clicks \"设置\" again and \"取消\"",
        {MenuIn(EscMenuChoice::kSettings), SettingsClosedIn()});
  t.Act("clicks \"取消\"", {MenuIn(EscMenuChoice::kCancel)});
  t.Play(
      800, [] { return false; }, t.FollowBall());
  // "重新开始" from the pause.
  t.Key(GameKey::kF3, "F3");
  t.Key(GameKey::kEscape, "Esc");
  t.Act("clicks \"重新开始\"", {MenuIn(EscMenuChoice::kRestart)});
  t.Wait(2500);
  t.Key(GameKey::kSpace, "Space");
  t.Play(
      1000, [] { return false; }, t.FollowBall());
  // "返回" to the title.
  t.Key(GameKey::kEscape, "Esc");
  t.Act("clicks \"返回\"", {MenuIn(EscMenuChoice::kReturn)});
  t.Idle(2000);
  // The settings dialog and the about box from the title screen.
  t.Act("clicks \"游戏设置\"", {ButtonIn(TitleButton::kSettings)});
  {
    SettingsChoice c = PresetFrom(t.game());
    c.hardMode = true;
    c.soundOn = true;
    t.Act("chooses hard mode, sound on and \"确定\"",
          {SettingsIn(SettingsFrom(t.game(), c)), SettingsClosedIn()});
  }
  t.Act("clicks \"关于游戏\"", {ButtonIn(TitleButton::kAbout)});
  t.Act("clicks \"关闭\"", {AboutClosedIn()});
  // F4 in flight and in the start blink.
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.Play(
      2000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF4, "F4");
  t.Key(GameKey::kF2, "F2");
  t.Wait(700);
  t.Key(GameKey::kF4, "F4");
  t.Key(GameKey::kEscape, "Esc");
  t.Wait(2000);
  t.Key(GameKey::kF4, "F4");
  t.Idle(3000);
}

// The level-passed run: the moment and the place of the launch that breaks
// the last brick of level 1 in the two seconds before the clock shows 60:00
// (3 602 000 ms). Found once by launching after the same play from the
// paddle's places 700 to 2 300: from nearly all of them the ball goes
// straight to the last brick, 440 to 470 ms after the launch. From 1 500 it
// breaks 450 ms after it, at 3 600 300 ms, so that "GAME  PASS" shows a second
// later and the clock runs out 0.7 s after that, no two on the same tick.
constexpr int64_t kLastLaunchAt = 3'599'850;
constexpr float kLastLaunchPlace = 1500;

// Level 1 played down to its last brick, the power-ups let fall past the
// paddle, and then a ball lost, so that it rests on the paddle.
void PlayToTheLastBrick(TracedGame& t) {
  const BrickField& bricks = Probe(t.game()).bricks();
  ASSERT_TRUE(t.Play(
      30 * 60 * 1000, [&] { return bricks.ToClear() - bricks.Cleared() == 1; }, t.MissPowerUp()));
  const int16_t lives = t.s().lives;
  ASSERT_TRUE(t.Play(
      60'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
  ASSERT_EQ(bricks.ToClear() - bricks.Cleared(), 1);
  for (int step = 0; !(t.ControlIsOurs() && !t.s().ballLaunched); ++step) {
    ASSERT_LT(step, 1000);
    t.Wait(10);
  }
}

void OverTimeScript(TracedGame& t, bool ballLost) {
  {
    const char* sequence = ballLost ? "ball lost" : "level passed";
    t.Comment(std::string("the run clock runs out while the ") + sequence + " sequence runs");
    if (!ballLost) {
      t.Comment("level 1 played down to its last brick, the power-ups let pass, then a ball");
      t.Comment("lost; it rests on the paddle until the launch that breaks the last brick in");
      t.Comment("the two seconds before 60:00");
    }
    t.Do("turns sound on", [](Game& g) { Probe(g).settings().soundEffect = 1; });
    t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
    t.Wait(2000);
    if (ballLost) {
      t.MouseTo(5500);
      // The ball rests on the paddle while the clock runs to its last seconds.
      t.Idle(60 * 60 * 1000 - 2000 - 12'000);
      // The clock shows 60:00 at 3 602 000 ms: the ball is lost within the
      // two seconds before.
      t.Idle(12'000 - 2000);
      ASSERT_EQ(Probe(t.game()).clock().Text(), "59:56");
      t.Wait(2000);
      const int16_t lives = t.s().lives;
      ASSERT_TRUE(t.Play(
          10'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
    } else {
      PlayToTheLastBrick(t);
      if (::testing::Test::HasFatalFailure()) return;
      t.MouseTo(kLastLaunchPlace);
      // The ball rests on the paddle while the clock runs to its last seconds.
      t.Idle(kLastLaunchAt - t.Now());
      t.Click();
      ASSERT_TRUE(t.Play(
          10'000, [&] { return t.s().phase.Now() == Phase::kLevelPassed; }, t.FollowBall()));
      ASSERT_GE(t.Now(), 3'600'000);  // within the two seconds before 60:00
    }
    ASSERT_TRUE(InSequence(t.s().phase.Now()));
    ASSERT_NE(t.s().phase.Now(), Phase::kOverTime);
    t.Wait(3000);
    ASSERT_EQ(t.s().phase.Now(), Phase::kOverTime) << Probe(t.game()).clock().Text();
    t.Wait(8000);
  }
}

void PowerUpsScript(TracedGame& t) {
  t.Comment("each of the six power-ups falls from a brick the ball breaks, caught with the");
  t.Comment("paddle steered under it, then missed; the ball flies on, and is launched again");
  t.Comment("whenever it rests. The drops' draws are chosen: these twelve fall, no others");
  t.Do("turns sound on", [](Game& g) { Probe(g).settings().soundEffect = 1; });
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.NoOtherDrops();
  const FallingPowerUp& powerUp = Probe(t.game()).powerUps().Falling();
  for (int kind = 1; kind <= 6; ++kind) {
    for (bool catchIt : {true, false}) {
      SCOPED_TRACE("power-up " + std::to_string(kind) + (catchIt ? " caught" : " missed"));
      t.ChooseNextDrop(kind);
      ASSERT_TRUE(t.Play(
          60'000, [&] { return powerUp.shown; }, t.FollowBall()));
      ASSERT_EQ(powerUp.kind, kind);
      ASSERT_TRUE(t.Play(
          5000, [&] { return !powerUp.shown; }, catchIt ? t.CatchPowerUp() : t.MissPowerUp()));
      // Caught at the paddle's top, or gone past the floor.
      ASSERT_EQ(powerUp.place.y < kWindowHeight, catchIt) << powerUp.place.y;
      t.Play(
          3000, [] { return false; }, t.FollowBall());
    }
  }
}

// Plays the script with its runs recorded: the trace is the golden one, and
// each run, checked from its recording alone, matches it. Then plays the
// script again with the player's inputs and the draws taken from the
// recordings: the trace is the golden one again, byte for byte, and every
// checkpoint matches.
void ExpectGoldenRecorded(const std::string& name, uint64_t seed,
                          const std::function<void(TracedGame&)>& script) {
  std::vector<Recording> recordings;
  {
    TracedGame t(seed);
    script(t);
    if (::testing::Test::HasFatalFailure()) return;
    ExpectGolden(name, t.Finish());
    const TextShelf& shelf = t.Recorded();
    ASSERT_FALSE(shelf.runs.empty());
    for (size_t i = 0; i < shelf.runs.size(); ++i) {
      SCOPED_TRACE(name + ", run " + std::to_string(i + 1));
      Recording recording;
      std::string why;
      ASSERT_TRUE(ParseRecording(shelf.runs[i], recording, why)) << why;
      const TempFolder settings;
      const CheckReport report = CheckRecording(recording, settings.Path());
      EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                      << CheckpointText(report.difference->second);
      EXPECT_EQ(report.result, shelf.results[i]);
      EXPECT_TRUE(report.resultMatches);
      EXPECT_EQ(report.checkpoints, static_cast<int>(recording.checkpoints.size()));
    }
    recordings.clear();
    for (const std::string& run : shelf.runs) {
      Recording recording;
      std::string why;
      ASSERT_TRUE(ParseRecording(run, recording, why)) << why;
      recordings.push_back(std::move(recording));
    }
  }
  TracedGame again(seed, &recordings);
  script(again);
  if (::testing::Test::HasFatalFailure()) return;
  SCOPED_TRACE(name + " played again from its recordings");
  ExpectGolden(name, again.Finish());
  EXPECT_EQ(again.ReplayDifference(), "");
  EXPECT_EQ(again.RunsReplayed(), recordings.size());
  size_t inputs = 0;
  for (const Recording& r : recordings)
    inputs += static_cast<size_t>(
        std::count_if(r.events.begin(), r.events.end(),
                      [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::kInput; }));
  EXPECT_EQ(static_cast<size_t>(again.InputsReplayed()), inputs);
}

// ---- The archive's runs ----
//
// tests/archive/<version>/ keeps one recording of each case of
// common/archive_cases.h, made by this version (tests/unit/archive_test.cpp
// checks them all on every build). The golden traces' scripts make most of
// them; the scripts below make the rest.

// Hard mode chosen in the settings dialog on the title screen, the run played
// following the ball for a minute, then every ball lost to the game over and
// "返回".
void HardModeScript(TracedGame& t) {
  t.Act("clicks \"游戏设置\"", {ButtonIn(TitleButton::kSettings)});
  {
    SettingsChoice c = PresetFrom(t.game());
    c.hardMode = true;
    t.Act("chooses hard mode and \"确定\"",
          {SettingsIn(SettingsFrom(t.game(), c)), SettingsClosedIn()});
  }
  ASSERT_EQ(t.game().CurrentSettings().gameMode, 1);
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.Play(
      60'000, [] { return false; }, t.FollowBall());
  while (t.s().phase.Now() != Phase::kGameOver) {
    const int16_t lives = t.s().lives;
    ASSERT_TRUE(t.Play(
        60'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
    t.Wait(2000);
  }
  t.Wait(4000);
  ASSERT_TRUE(t.game().EndPromptOpen());
  t.Act("clicks \"返回\"", {PromptIn(EndPromptChoice::kReturn)});
}

// The settings dialog's "确定" twice in the middle of the run: from the game
// menu in play (colour 3, paddle 5, sound off), and from the menu over the
// pause (colour 6, paddle 10, sound on); the mode stays locked. F4 at the end.
void SettingsMidRunScript(TracedGame& t) {
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.Play(
      15'000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kEscape, "Esc");
  t.Act("clicks \"设置\"", {MenuIn(EscMenuChoice::kSettings)});
  {
    SettingsChoice c = PresetFrom(t.game());
    ASSERT_FALSE(c.modeEnabled);
    c.chosenColor = 3;
    c.listIndex = 4;
    c.soundOn = false;
    t.Act("chooses colour 3, paddle 5, sound off and \"确定\"",
          {SettingsIn(SettingsFrom(t.game(), c)), SettingsClosedIn()});
  }
  t.Act("clicks \"取消\"", {MenuIn(EscMenuChoice::kCancel)});
  t.Play(
      15'000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF3, "F3");
  t.Key(GameKey::kEscape, "Esc");
  t.Act("clicks \"设置\"", {MenuIn(EscMenuChoice::kSettings)});
  {
    SettingsChoice c = PresetFrom(t.game());
    c.chosenColor = 6;
    c.listIndex = 9;
    c.soundOn = true;
    t.Act("chooses colour 6, paddle 10, sound on and \"确定\"",
          {SettingsIn(SettingsFrom(t.game(), c)), SettingsClosedIn()});
  }
  t.Act("clicks \"取消\"", {MenuIn(EscMenuChoice::kCancel)});
  t.Key(GameKey::kF3, "F3");
  t.Play(
      15'000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF4, "F4");
}

// Played on a clock that wakes up to 25 ms late: the ball followed, one lost
// on purpose, a pause, and F4.
void LateTicksScript(TracedGame& t) {
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.Play(
      30'000, [] { return false; }, t.FollowBall());
  const int16_t lives = t.s().lives;
  ASSERT_TRUE(t.Play(
      60'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
  t.Wait(2000);
  t.Play(
      15'000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF3, "F3");
  t.Wait(1500);
  t.Key(GameKey::kF3, "F3");
  t.Play(
      10'000, [] { return false; }, t.FollowBall());
  t.Key(GameKey::kF4, "F4");
}

// A ball lost on purpose after a few seconds of play; the window is closed
// 700 ms into the ball-lost sequence.
void ClosedInBallLostScript(TracedGame& t) {
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  t.Play(
      5000, [] { return false; }, t.FollowBall());
  const int16_t lives = t.s().lives;
  ASSERT_TRUE(t.Play(
      60'000, [&] { return t.s().lives < lives; }, t.AvoidBall()));
  t.Wait(700);
  ASSERT_TRUE(InSequence(t.s().phase.Now()));
}

// Level 1 played to its last brick; the window is closed a second into the
// level-passed sequence, before level 2 is laid out.
void ClosedInLevelPassedScript(TracedGame& t) {
  t.Act("clicks \"开始游戏\"", {ButtonIn(TitleButton::kStart)});
  t.Wait(2000);
  ASSERT_TRUE(t.Play(
      20 * 60 * 1000, [&] { return t.s().phase.Now() == Phase::kLevelPassed; }, t.FollowBall()));
  t.Wait(1000);
  ASSERT_EQ(t.s().phase.Now(), Phase::kLevelPassed);
}

// How each case of the archive is made: its script and seed, and the clock's
// lateness at most (0: on time). Its run is the script's first that ends as
// the case says.
struct ArchiveScript {
  const char* name;
  uint64_t seed;
  std::function<void(TracedGame&)> script;
  int64_t maxLateMs = 0;
};

const std::vector<ArchiveScript>& ArchiveScripts() {
  static const std::vector<ArchiveScript> scripts{
      {"victory_all_levels", 2024, VictoryScript},
      {"game_over", 77, GameOverScript},
      {"over_time_in_ball_lost", 31, [](TracedGame& t) { OverTimeScript(t, true); }},
      {"over_time_in_level_passed", 31, [](TracedGame& t) { OverTimeScript(t, false); }},
      {"power_ups_caught_and_missed", 11, PowerUpsScript},
      {"hard_mode", 12, HardModeScript},
      {"settings_changed_mid_run", 13, SettingsMidRunScript},
      {"late_ticks_of_a_busy_desktop", 14, LateTicksScript, 25},
      {"closed_in_ball_lost", 15, ClosedInBallLostScript},
      {"closed_in_level_passed", 16, ClosedInLevelPassedScript},
  };
  return scripts;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// VORLEN_WRITE_ARCHIVE=1: records each case of the archive that this
// version's folder does not hold yet, checks it clean from its text alone and
// writes it there. A file that is there is never written again: the archive
// keeps what each version made.
// A run taken over from a recording watched: this version's game-over run,
// jumped about in (20 s, back to 5 s, on to 12 s) and taken over there, then
// played on by a steady hand, the pointer under the ball, until the window
// closes 30 s later.
std::string TakenOverRun(const std::filesystem::path& folder) {
  Recording watched;
  std::string why;
  EXPECT_TRUE(ReadRecordingFile(folder / "game_over.vorlen-replay", watched, why)) << why;
  testing::WatchRig rig;
  auto run = std::make_unique<WatchedRun>(*rig.game, rig.scheduler, rig.random, watched,
                                          [&rig]() -> Game& { return rig.Fresh(); });
  for (const int64_t ms : {20'000, 5'000, 12'000}) run->JumpTo(ms);
  const WatchedPart part = run->Part();
  run.reset();
  rig.random.GoOnWith(std::make_unique<SeededRandom>(41));
  TextShelf shelf;
  RunRecorder recorder(*rig.game, rig.scheduler, rig.chance, shelf,
                       RunRecorder::Moments{VORLEN_VERSION, UtcNow});
  recorder.TakeOver(part);
  for (int step = 0; step < 1500; ++step) {
    rig.scheduler.AdvanceBy(20);
    const Game& g = *rig.game;
    recorder.Input(PointerIn(Probe(g).ball().Sprite().place.x + 125));
    if (g.CurrentPhase() == Phase::kPlay && !g.State().ballLaunched) recorder.Input(LaunchIn());
  }
  recorder.Close();
  return shelf.runs.empty() ? std::string() : shelf.runs.back();
}

// The text of the run an archive case keeps, played by its script.
void ScriptedRun(const ArchiveCase& c, std::string& text) {
  const auto made =
      std::find_if(ArchiveScripts().begin(), ArchiveScripts().end(),
                   [&](const ArchiveScript& s) { return s.name == std::string(c.name); });
  ASSERT_NE(made, ArchiveScripts().end()) << "no script makes " << c.name;
  std::mt19937_64 wakeUps(made->seed);
  std::function<int64_t()> lateness;
  if (made->maxLateMs > 0)
    lateness = [&wakeUps, max = made->maxLateMs] {
      return static_cast<int64_t>(wakeUps() % static_cast<uint64_t>(max + 1));
    };
  TracedGame t(made->seed, nullptr, RunRecorder::Moments{VORLEN_VERSION, UtcNow}, lateness);
  made->script(t);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  t.Finish();
  const TextShelf& shelf = t.Recorded();
  const auto run = std::find_if(shelf.results.begin(), shelf.results.end(),
                                [&](const RunResult& r) { return r.end == c.end; });
  ASSERT_NE(run, shelf.results.end()) << "no run ended " << RunEndWords(c.end);
  text = shelf.runs[static_cast<size_t>(run - shelf.results.begin())];
}

TEST(ArchiveWriterTest, RecordsThisVersionsMissingRuns) {
  const char* write = std::getenv("VORLEN_WRITE_ARCHIVE");
  if (!write || std::string(write) != "1")
    GTEST_SKIP() << "VORLEN_WRITE_ARCHIVE=1 writes the runs missing from tests/archive/"
                 << VORLEN_VERSION;
  const std::filesystem::path folder = std::filesystem::path(VORLEN_ARCHIVE_DIR) / VORLEN_VERSION;
  std::filesystem::create_directories(folder);
  for (const ArchiveCase& c : kArchiveCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder / (std::string(c.name) + ".vorlen-replay");
    if (std::filesystem::exists(path)) continue;
    std::string text;
    if (c.name == std::string("taken_over_from_a_replay"))
      text = TakenOverRun(folder);
    else
      ScriptedRun(c, text);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Recording recording;
    std::string why;
    ASSERT_TRUE(ParseRecording(text, recording, why)) << why;
    ASSERT_EQ(recording.result.end, c.end);
    ASSERT_TRUE(c.shows(recording)) << EndText(*recording.endMs, recording.result);
    const TempFolder settings;
    const CheckReport report = CheckRecording(recording, settings.Path());
    ASSERT_FALSE(report.difference) << CheckpointText(report.difference->first);
    ASSERT_TRUE(report.resultMatches);
    // Written only where no file is: "x" fails on one that appeared meanwhile.
    std::FILE* file = std::fopen(path.c_str(), "wx");
    ASSERT_NE(file, nullptr) << path << ": " << std::strerror(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ASSERT_EQ(std::fclose(file), 0) << path;
    ASSERT_TRUE(written) << path;
  }
}

TEST(GoldenTraceTest, FifteenLevelsToTheVictoryWithPowerUps) {
  ExpectGoldenRecorded("victory", 2024, VictoryScript);
}

TEST(GoldenTraceTest, GameOverWithBothPromptButtons) {
  ExpectGoldenRecorded("game_over", 77, GameOverScript);
}

TEST(GoldenTraceTest, PauseMenuSettingsAndTitleRoundTrips) {
  ExpectGoldenRecorded("round_trips", 5, RoundTripsScript);
}

TEST(GoldenTraceTest, OverTimeInsideTheBallLostAndLevelPassedSequences) {
  ExpectGoldenRecorded("over_time_ball_lost", 31, [](TracedGame& t) { OverTimeScript(t, true); });
  ExpectGoldenRecorded("over_time_level_passed", 31,
                       [](TracedGame& t) { OverTimeScript(t, false); });
}

TEST(GoldenTraceTest, EveryPowerUpCaughtAndMissed) {
  ExpectGoldenRecorded("power_ups", 11, PowerUpsScript);
}

}  // namespace
}  // namespace vorlen
