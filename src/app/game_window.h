// The main window: owns the game and its services, forwards input to it,
// drives its timers and shows it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "app/game_services.h"
#include "core/game.h"
#include "recording/replay.h"

namespace vorlen {

class PlayfieldView;
class StatusBarView;
class StyledButton;
class QtCursor;
class PopupMenu;
class PlaybackDriver;
class RepaintPacer;

class GameWindow : public QWidget, private WindowService {
  Q_OBJECT
 public:
  // What a test may put in place of the real thing (app/game_services.h).
  using Options = GameServiceOptions;
  explicit GameWindow(std::filesystem::path programFolder, QWidget* parent = nullptr);
  GameWindow(std::filesystem::path programFolder, Options options, QWidget* parent = nullptr);
  ~GameWindow() override;

  Game& GetGame() { return services_->GetGame(); }
  Scheduler& Timers() { return services_->Timers(); }
  // The recorder of the runs, when they are recorded.
  RunRecorder* Recorder() { return services_->Recorder(); }
  // The driver of the recording being played, when the window plays one.
  PlaybackDriver* Playback() { return playback_.get(); }
  QtCursor& Cursor() { return services_->Cursor(); }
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
  // The game put the pointer at `global` (logical screen pixels): the field
  // hears it as a mouse move, once.
  void PointerPlaced(QPoint global);
  // A mouse move the desktop reports over the field, at a point of the client
  // area (logical pixels): the player's, unless it echoes PointerPlaced.
  void MouseMoved(QPointF pos);
  // The field hears the pointer at a point of the client area.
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
  // The recording watched jumps back: it is played again from its start on a
  // fresh game, which the window shows from now on.
  Game& Rewound();
  // The title tells where the recording watched stands, and its speed.
  void ShowPlaybackTitle();
  // Enter while a recording plays: the player plays on from this moment.
  void TakeOver();
  // A run in play pauses when another program comes to the front.
  void FollowTheDesktop();

  std::unique_ptr<GameServices> services_;
  Game* game_ = nullptr;  // services_'
  // Set when the window plays a recording; gone before the game it plays on.
  std::unique_ptr<PlaybackDriver> playback_;
  QtClockDriver* driver_ = nullptr;
  RepaintPacer* pacer_ = nullptr;
  PlayfieldView* view_ = nullptr;
  StatusBarView* status_ = nullptr;
  std::array<StyledButton*, 4> buttons_{};
  Scene scene_;  // what the game shows, refilled at every Sync
  QPointer<QWidget> escMenu_;
  bool virtualClock_ = false;
  bool away_ = false;       // another program is in front and the run has not yet paused for it
  bool takenOver_ = false;  // the player took over the run of a recording watched
  bool shutDown_ = false;
  bool savedAtShutDown_ = false;
  bool firstPaintReported_ = false;
};

}  // namespace vorlen
