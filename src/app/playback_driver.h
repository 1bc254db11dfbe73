// A recording played in the window: the driver steps it along at its own
// pace (the real time elapsed, less the time it stood paused), on the
// window's game, and takes the window's keys while it plays: F3 pauses and
// resumes it, Esc and F4 close the window. The player's other input is set
// aside; the window asks Playing() before it hands any on.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services.h"
#include "recording/replay.h"

namespace vorlen {

// The windows of a game that plays a recording: no pop-up opens (the
// recording holds the choices made in them) and the game never closes the
// window; its repaints are the window's.
class PlaybackWindows final : public WindowService {
 public:
  explicit PlaybackWindows(WindowService& window) : window_(window) {}
  void ShowEscMenu() override {}
  void ShowEndPrompt() override {}
  void ShowSettings() override {}
  void ShowAbout() override {}
  void CloseMainWindow() override {}
  void Refresh() override { window_.Refresh(); }

 private:
  WindowService& window_;
};

class PlaybackDriver final : public QObject {
  Q_OBJECT
 public:
  // Milliseconds on a clock that never goes back (a QElapsedTimer's unless a
  // test gives its own).
  using Clock = std::function<int64_t()>;
  // Steps this often while the recording plays, on a timer of its own.
  static constexpr int kStepMs = 5;

  // Plays `recording` on `game`: its draws come from `random`, its moments on
  // `scheduler`'s clock. With a null clock the steps come from the timer;
  // with a test's clock the test calls Step() itself.
  PlaybackDriver(Game& game, Scheduler& scheduler, ReplayRandom& random, const Recording& recording,
                 Clock clock = nullptr, QObject* parent = nullptr);
  ~PlaybackDriver() override;

  RunReplay& Replay() { return *replay_; }
  bool Paused() const { return pausedAt_ >= 0; }
  bool Done() const { return replay_->Done(); }

  // A key of the window's while the recording plays: F3 pauses and resumes,
  // Esc and F4 ask for the window to close (closeAsked); the others do nothing.
  void Key(GameKey key);
  // Plays the recording up to the time that has passed, unless paused or
  // stopped; at its end, says what the run came to (once, on stdout and in
  // ended()) and wakes no more.
  void Step();
  // The window shuts down: no step any more.
  void Stop();

 signals:
  // The game moved on: the window brings itself in line with it.
  void stepped();
  // The recording has been played to its end.
  void ended(const RunResult& result);
  // Esc or F4: the window closes.
  void closeAsked();

 private:
  int64_t Elapsed() const;

  std::unique_ptr<RunReplay> replay_;
  std::optional<CutOff> cutOff_;  // where the file stops, when it holds no end
  Clock clock_;
  QElapsedTimer elapsed_;    // the clock when no test gives one
  QTimer* timer_ = nullptr;  // steps the recording along while it plays
  int64_t startedAt_ = 0;    // the clock when the replay was last set going
  int64_t pausedAt_ = -1;    // the replay's moment where F3 paused it; -1 while it plays
  int64_t offset_ = 0;       // the replay's moment when it was last set going
  bool stopped_ = false;
  bool reported_ = false;
};

}  // namespace vorlen
