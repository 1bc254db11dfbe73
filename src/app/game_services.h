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
class PlaybackSound;
class PlaybackWindows;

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
  // The recording's pace comes from this clock (milliseconds), stepped by the
  // test; none: the real clock, stepped by a timer.
  std::function<int64_t()> playbackClock;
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
  // A game played from its start again (a recording watched, jumping back):
  // the game goes, with its timers, and a new one on the same clock, chance,
  // pointer, sound and windows is started up as at the program's start.
  Game& FreshGame();
  const Game& GetGame() const { return *game_; }
  Scheduler& Timers() { return scheduler_; }
  // The timers run only when a test advances them.
  bool VirtualClock() const { return virtualClock_; }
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
  // The player takes over the run of the recording played, at the moment it
  // has come to (the driver of the recording gone): the game draws its own
  // chance from here, opens its pop-ups, is heard, holds the pointer as in
  // play and runs on the real clock; the run is recorded as a run of its own.
  void TakeOver(const WatchedPart& watched);
  // The recorder of the runs, when they are recorded.
  RunRecorder* Recorder() { return recorder_.get(); }
  // The recording's draws, when one is played.
  ReplayRandom* ReplayDraws() { return replayRandom_; }
  // What the game of a recording played hears of the sound, and the windows
  // it may open: none until the player takes the run over.
  PlaybackSound* PlaybackSounds() { return playbackSound_.get(); }
  PlaybackWindows* PlaybackPopups() { return playbackWindows_.get(); }
  // The sound device (SDL's), when the game plays through it.
  SdlSound* Sdl() { return sdl_; }

 private:
  Services GameServicesNow();
  void MakeRecorder();

  Scheduler scheduler_;
  std::unique_ptr<Random> random_;
  RecordingRandom* recordingRandom_ = nullptr;    // random_, when runs are recorded
  ReplayRandom* replayRandom_ = nullptr;          // in random_, while a recording is played
  std::unique_ptr<Random> liveRandom_;            // the game's own, while a recording is played
  std::optional<std::filesystem::path> replays_;  // where the runs are recorded
  QtTextMeasurer measurer_;
  std::unique_ptr<QtCursor> cursor_;
  std::unique_ptr<PointerRelay> pointer_;
  std::unique_ptr<SoundService> sound_;
  SdlSound* sdl_ = nullptr;                           // sound_, when it is SDL's
  std::unique_ptr<PlaybackWindows> playbackWindows_;  // the windows, when a recording plays
  std::unique_ptr<PlaybackSound> playbackSound_;      // the sound, when a recording plays
  std::filesystem::path programFolder_;
  WindowService* windows_ = nullptr;
  std::unique_ptr<Game> game_;
  std::unique_ptr<GameInput> gameInput_;
  InputSink* sink_ = nullptr;  // the recorder, or gameInput_
  std::unique_ptr<RunShelf> replayFolder_;
  std::unique_ptr<RunRecorder> recorder_;
  bool realTime_ = true;
  bool virtualClock_ = false;
  QtClockDriver* clock_ = nullptr;
};

}  // namespace vorlen
