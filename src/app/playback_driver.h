// A recording watched in the window: the driver steps it along at its own
// pace (the real time elapsed at the chosen speed, less the time it stood
// paused), on the window's game, and takes the window's keys while it plays:
// F3 pauses and resumes, → and ← jump ten seconds, Home to the start, Page
// Down and Page Up to the levels' starts, ↑ and ↓ change the speed, Enter
// hands the run to the player, Esc and F4 close the window. The player's
// other input is set aside; the window asks Playing() before it hands any on.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services.h"
#include "recording/recorder.h"
#include "recording/replay.h"
#include "recording/watched_run.h"

namespace vorlen {

// The windows of a game that plays a recording: no pop-up opens (the
// recording holds the choices made in them) and the game never closes the
// window; its repaints are the window's. Once the player takes the run
// over, everything is the window's again.
class PlaybackWindows final : public WindowService {
 public:
  explicit PlaybackWindows(WindowService& window) : window_(window) {}
  void HandOver() { handedOver_ = true; }
  void ShowEscMenu() override {
    if (handedOver_) window_.ShowEscMenu();
  }
  void ShowEndPrompt() override {
    if (handedOver_) window_.ShowEndPrompt();
  }
  void ShowSettings() override {
    if (handedOver_) window_.ShowSettings();
  }
  void ShowAbout() override {
    if (handedOver_) window_.ShowAbout();
  }
  void CloseMainWindow() override {
    if (handedOver_) window_.CloseMainWindow();
  }
  void Refresh() override { window_.Refresh(); }

 private:
  WindowService& window_;
  bool handedOver_ = false;
};

// The sound of a game that plays a recording: heard only while the run plays
// at its own speed, never while it jumps or runs faster or slower.
class PlaybackSound final : public SoundService {
 public:
  explicit PlaybackSound(SoundService& sound) : sound_(sound) {}
  void SetAudible(bool audible) {
    if (handedOver_) return;
    if (audible_ && !audible) sound_.Stop();
    audible_ = audible;
  }
  // The player has taken the run over: every sound is heard from here.
  void HandOver() {
    audible_ = true;
    handedOver_ = true;
  }
  bool Audible() const { return audible_; }
  void Play(Sound sound) override {
    if (audible_) sound_.Play(sound);
  }
  void Stop() override {
    if (audible_) sound_.Stop();
  }

 private:
  SoundService& sound_;
  bool audible_ = true;
  bool handedOver_ = false;
};

// What the keys do while a recording plays.
enum class WatchKey : uint8_t {
  kPause,      // F3
  kAhead,      // →: ten seconds on
  kBack,       // ←: ten seconds back
  kStart,      // Home
  kNextLevel,  // Page Down
  kThisLevel,  // Page Up: this level's start, or the one before near it
  kFaster,     // ↑
  kSlower,     // ↓
  kTakeOver,   // Enter
  kClose,      // Esc, F4
};
// The key of Qt's key code, or none for a key that does nothing.
std::optional<WatchKey> WatchKeyOf(int qtKey);

class PlaybackDriver final : public QObject {
  Q_OBJECT
 public:
  // Milliseconds on a clock that never goes back (a QElapsedTimer's unless a
  // test gives its own).
  using Clock = std::function<int64_t()>;
  // Steps this often while the recording plays, on a timer of its own.
  static constexpr int kStepMs = 5;
  static constexpr int64_t kJumpMs = 10'000;
  // The speeds ↑ and ↓ step through; the run's own is the third.
  static constexpr std::array<double, 7> kSpeeds{0.25, 0.5, 1, 2, 4, 8, 16};
  static constexpr size_t kOwnSpeed = 2;

  // Plays `recording` on `game`: its draws come from `random`, its moments on
  // `scheduler`'s clock; `fresh` makes the game afresh for a jump back. With
  // a null clock the steps come from the timer; with a test's clock the test
  // calls Step() itself. `sound` hears when the run may be heard.
  PlaybackDriver(Game& game, Scheduler& scheduler, ReplayRandom& random, const Recording& recording,
                 WatchedRun::FreshGame fresh, Clock clock = nullptr, PlaybackSound* sound = nullptr,
                 QObject* parent = nullptr);
  ~PlaybackDriver() override;

  WatchedRun& Watched() { return watched_; }
  RunReplay& Replay() { return watched_.Replay(); }
  bool Paused() const { return pausedAt_ >= 0; }
  bool Done() const { return watched_.Replay().Done(); }
  double Speed() const { return kSpeeds[speed_]; }

  // A key of the window's while the recording plays.
  void Key(WatchKey key);
  // Plays the recording up to the time that has passed, unless paused or
  // stopped; at its end, says what the run came to (once, on stdout and in
  // ended()) and wakes no more until a jump back.
  void Step();
  // The window shuts down, or the player has taken the run: no step any more.
  void Stop();
  // The window's title: "Vorlen — 回放 01:23 / 17:45", and the speed when it
  // is not the run's own ("×4").
  QString Title() const;

 signals:
  // The game moved on: the window brings itself in line with it.
  void stepped();
  // The recording has been played to its end.
  void ended(const RunResult& result);
  // Esc or F4: the window closes.
  void closeAsked();
  // Enter: the player takes the run over from here.
  void takeOverAsked();

 private:
  int64_t Position() const;
  // The replay's moment becomes where the pace counts from.
  void Rebase();
  void JumpTo(int64_t ms);
  void Hear();
  void Wake();

  WatchedRun watched_;
  std::optional<CutOff> cutOff_;  // where the file stops, when it holds no end
  Clock clock_;
  PlaybackSound* sound_;
  QElapsedTimer elapsed_;    // the clock when no test gives one
  QTimer* timer_ = nullptr;  // steps the recording along while it plays
  int64_t startedAt_ = 0;    // the clock when the replay was last set going
  int64_t pausedAt_ = -1;    // the replay's moment where F3 paused it; -1 while it plays
  int64_t offset_ = 0;       // the replay's moment when it was last set going
  size_t speed_ = kOwnSpeed;
  bool stopped_ = false;
  bool reported_ = false;
};

}  // namespace vorlen
