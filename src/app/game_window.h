// The main window: owns the game and its services, forwards input to it,
// drives its timers and shows it.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/game.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_fonts.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "recording/recorder.h"
#include "recording/replay.h"

namespace vorlen {

class PlayfieldView;
class StatusBarView;
class StyledButton;
class QtCursor;
class PointerRelay;
class PopupMenu;
class RepaintPacer;

class GameWindow : public QWidget, private WindowService {
  Q_OBJECT
 public:
  // What a test may put in place of the real thing.
  struct Options {
    // The timers run only when the test advances Timers() (then calls Sync()).
    bool virtualClock = false;
    // Chance and sound; the clock-seeded generator and SDL when null.
    std::unique_ptr<Random> random;
    std::unique_ptr<SoundService> sound;
    // Every run is recorded into this folder (recording/replay_folder.h); none: not recorded.
    std::optional<std::filesystem::path> replays;
    // The window plays this recording instead of taking the player's input:
    // at its own pace, with its sounds and settings (never saved), the
    // pointer free; F3 pauses it, Esc and F4 close the window.
    const Recording* playback = nullptr;
  };
  explicit GameWindow(std::filesystem::path programFolder, QWidget* parent = nullptr);
  GameWindow(std::filesystem::path programFolder, Options options, QWidget* parent = nullptr);
  ~GameWindow() override;

  Game& GetGame() { return *game_; }
  Scheduler& Timers() { return scheduler_; }
  // The recorder of the runs, when they are recorded.
  RunRecorder* Recorder() { return recorder_.get(); }
  // The recording being played, when the window plays one.
  RunReplay* Playback() { return replay_.get(); }
  QtCursor& Cursor() { return *cursor_; }
  PlayfieldView* View() { return view_; }
  // Brings the window's controls in line with the game after it has handled an event.
  void Sync();
  // The same after ticks of the game's timers, the earliest due at `tickMs`
  // (on Timers()' clock): what they moved one step glides there over the next
  // frames.
  void SyncAfterTicks(double tickMs);
  // Draws the frame due at `ms` (on Timers()' clock): the gliding sprites where
  // they stand then. A test on the virtual clock calls it itself.
  void Frame(double ms);
  // Ends the game as closing the window does (the pointer let go, the
  // settings saved), once: the close calls it, and so does the end of a
  // display gone from under the window, which has no window to close. True
  // when the settings were saved.
  bool ShutDown();

 signals:
  // The window's surface has been painted for the first time.
  void firstPainted();

 protected:
  void keyPressEvent(QKeyEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void showEvent(QShowEvent*) override;
  bool event(QEvent*) override;

 private:
  // WindowService
  void ShowEscMenu() override;
  void ShowEndPrompt() override;
  void ShowSettings() override;
  void ShowAbout() override;
  void CloseMainWindow() override;
  void Refresh() override;

  void FitClientToOuterSize();
  void UpdatePlace();
  template <typename F>
  void Dispatch(F&& handler);
  // Opens a pop-up window over the field without waiting for it.
  void OpenPopup(QWidget* popup);
  void ClosePopup(PopupMenu* popup);
  // The player's input, handed to the game (through the recorder when runs
  // are recorded); a window playing a recording takes none.
  void Input(const PlayerInput& input);
  // A window playing a recording: its keys, and its step along the recording.
  void PlaybackKey(GameKey key);
  void PlaybackStep();
  // The pointer was put somewhere: the field hears it as a mouse move.
  void PointerMoved();
  // A mouse move over the field, at a point of the client area (logical pixels).
  void MouseAt(QPointF pos);
  // Fills the scene and brings the title buttons in line with it.
  void SyncControls();
  // When the ticks just run fell due, on Timers()' clock: the ball's or the
  // falling power-up's tick when one of them ticked (the batch may hold ticks
  // of other timers, due a little earlier), else the earliest.
  double TickMoment() const;
  // Frames at the screen's refresh come while something glides.
  void PaceFrames();
  // Another program came to the front (`away`), or one of the game's windows
  // did. A run in play pauses as F3 pauses it; one in a sequence (the start
  // blink, a lost ball, a level passed) pauses as the sequence ends, if the
  // player is still away. Coming back does not resume: F3 does.
  void LookAway(bool away);
  // True when it paused the run.
  bool PauseIfAway();

  Scheduler scheduler_;
  std::unique_ptr<Random> random_;
  RecordingRandom* recordingRandom_ = nullptr;  // random_, when runs are recorded
  ReplayRandom* replayRandom_ = nullptr;        // random_, when a recording is played
  QtTextMeasurer measurer_;
  std::unique_ptr<QtCursor> cursor_;
  std::unique_ptr<PointerRelay> pointer_;
  std::unique_ptr<SoundService> sound_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<GameInput> gameInput_;  // the game as a sink of the player's input
  InputSink* sink_ = nullptr;             // where the input goes: the recorder, or the game
  std::unique_ptr<RunShelf> replayFolder_;
  std::unique_ptr<RunRecorder> recorder_;
  const Recording* playback_ = nullptr;
  std::unique_ptr<RunReplay> replay_;
  QTimer* playbackTimer_ = nullptr;  // steps the recording along while it plays
  QElapsedTimer playbackClock_;
  int64_t playbackPausedAt_ = -1;  // the replay's moment where F3 paused it; -1 while it plays
  int64_t playbackOffset_ = 0;     // the replay's moment when playbackClock_ started
  bool playbackReported_ = false;
  QtClockDriver* driver_ = nullptr;
  RepaintPacer* pacer_ = nullptr;
  PlayfieldView* view_ = nullptr;
  StatusBarView* status_ = nullptr;
  std::array<StyledButton*, 4> buttons_{};
  Scene scene_;  // what the game shows, refilled at every Sync
  QPointer<QWidget> escMenu_;
  bool virtualClock_ = false;
  bool away_ = false;  // another program is in front and the run has not yet paused for it
  bool shutDown_ = false;
  bool savedAtShutDown_ = false;
  bool firstPaintReported_ = false;
};

}  // namespace vorlen
