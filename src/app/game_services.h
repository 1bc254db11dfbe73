// The game and the services it runs on, built in one place for the window:
// its clock (the scheduler, and the driver that runs it on the monotonic
// clock), its chance (the clock-seeded generator, recorded when runs are
// recorded, a recording's draws when one is played), the pointer (through
// the relay that tells the game where it put it), the sound (SDL unless a
// test gives its own, resting on a timer of the window's) and the recorder
// of the runs with the folder it keeps them in.
#pragma once

#include <QPoint>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/pointer_relay.h"
#include "core/game.h"
#include "core/player_input.h"
#include "platform/qt/pointer_grab.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_fonts.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "recording/recorder.h"
#include "recording/replay.h"

namespace vorlen {

class SdlSound;

// What a test may put in place of the real thing.
struct GameServiceOptions {
  // The timers run only when the test advances Timers() (then calls Sync()).
  bool virtualClock = false;
  // Chance and sound; the clock-seeded generator and SDL when null.
  std::unique_ptr<Random> random;
  std::unique_ptr<SoundService> sound;
  // What holds and moves the pointer; the window system's own when null.
  std::unique_ptr<PointerGrab> grab;
  // Every run is recorded into this folder (recording/replay_folder.h); none: not recorded.
  std::optional<std::filesystem::path> replays;
  // The window plays this recording instead of taking the player's input:
  // at its own pace, with its sounds and settings (never saved), the
  // pointer free; F3 pauses it, Esc and F4 close the window.
  const Recording* playback = nullptr;
};

class GameServices {
 public:
  // For `window`, whose pop-ups and repaints are `windows`' to do. `placed`
  // hears where the game put the pointer, once its handler has returned.
  GameServices(QWidget& window, WindowService& windows, std::filesystem::path programFolder,
               GameServiceOptions options, std::function<void(QPoint)> placed);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  Game& GetGame() { return *game_; }
  const Game& GetGame() const { return *game_; }
  Scheduler& Timers() { return scheduler_; }
  // Sets the driver of the timers going, on the monotonic clock (a test's
  // virtual clock and a recording played leave the timers to their own
  // driver); the window does it once the game has started up.
  QtClockDriver& StartClock(QObject* parent);
  QtClockDriver& Clock() { return *clock_; }
  QtCursor& Cursor() { return *cursor_; }
  PointerRelay& Pointer() { return *pointer_; }
  // Where the player's input goes: the recorder of the runs when they are
  // recorded (it hands each on to the game), else the game itself.
  InputSink& Sink() { return *sink_; }
  // The recorder of the runs, when they are recorded.
  RunRecorder* Recorder() { return recorder_.get(); }
  // The recording's draws, when one is played.
  ReplayRandom* ReplayDraws() { return replayRandom_; }
  // The sound device (SDL's), when the game plays through it.
  SdlSound* Sdl() { return sdl_; }

 private:
  Scheduler scheduler_;
  std::unique_ptr<Random> random_;
  RecordingRandom* recordingRandom_ = nullptr;  // random_, when runs are recorded
  ReplayRandom* replayRandom_ = nullptr;        // random_, when a recording is played
  QtTextMeasurer measurer_;
  std::unique_ptr<QtCursor> cursor_;
  std::unique_ptr<PointerRelay> pointer_;
  std::unique_ptr<SoundService> sound_;
  SdlSound* sdl_ = nullptr;                         // sound_, when it is SDL's
  std::unique_ptr<WindowService> playbackWindows_;  // the windows, when a recording plays
  std::unique_ptr<Game> game_;
  std::unique_ptr<GameInput> gameInput_;
  InputSink* sink_ = nullptr;  // the recorder, or gameInput_
  std::unique_ptr<RunShelf> replayFolder_;
  std::unique_ptr<RunRecorder> recorder_;
  bool realTime_ = true;
  QtClockDriver* clock_ = nullptr;
};

}  // namespace vorlen
