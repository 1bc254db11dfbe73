// The main window: owns the game and its services, forwards input to it,
// drives its timers and shows it.
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "core/game.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_fonts.h"
#include "platform/random.h"
#include "platform/scheduler.h"

namespace vorlen {

class PlayfieldView;
class StatusBarView;
class StyledButton;

class GameWindow : public QWidget, private FormHost {
  Q_OBJECT
 public:
  // `cursor` and `sound` may be null: the game then runs without them.
  GameWindow(std::filesystem::path programFolder, CursorService* cursor, SoundService* sound,
             QWidget* parent = nullptr);
  ~GameWindow() override;

  Game& GetGame() { return *game_; }
  PlayfieldView* View() { return view_; }
  // Brings the window's controls in line with the game after it has handled an event.
  void Sync();

 protected:
  void keyPressEvent(QKeyEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void showEvent(QShowEvent*) override;
  bool event(QEvent*) override;

 private:
  // FormHost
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

  Scheduler scheduler_;
  ClockRandom random_;
  QtTextMeasurer measurer_;
  NullCursor nullCursor_;
  NullSound nullSound_;
  std::unique_ptr<Game> game_;
  QtClockDriver* driver_ = nullptr;
  PlayfieldView* view_ = nullptr;
  StatusBarView* status_ = nullptr;
  QWidget* titleButtons_ = nullptr;
  std::array<StyledButton*, 4> buttons_{};
  bool unloaded_ = false;
};

}  // namespace vorlen
