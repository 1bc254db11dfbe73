// The title screen's buttons, the Esc menu and the end-of-run prompt.
#include "core/game.h"

namespace vorlen {

// The title buttons are the main window's: a pop-up window over it holds every click.
void Game::Click(TitleButton button) {
  if (AnyPopupOpen()) return;
  switch (button) {
    case TitleButton::kStart:
      StartButtonClick();
      break;
    case TitleButton::kSettings:
      settingsOpen_ = true;
      services_.windows.ShowSettings();
      break;
    case TitleButton::kAbout:
      aboutOpen_ = true;
      services_.windows.ShowAbout();
      break;
    case TitleButton::kExit:
      services_.windows.CloseMainWindow();
      break;
  }
}

void Game::StartButtonClick() {
  if (state_.phase.Now() == Phase::kTitle && !AnyPopupOpen()) StartLevel(state_.level);
}

void Game::OpenEscMenu() {
  pointerBandTimer_.SetEnabled(false);
  SuspendForMenu();
  state_.phase.EnterEscMenu();
  services_.windows.ShowEscMenu();
}

void Game::Choose(EscMenuChoice choice) {
  if (!EscMenuTakesInput()) return;
  switch (choice) {
    case EscMenuChoice::kRestart:  // the level's bricks go, and level 1 is laid out
      ClearBricks();
      StartLevel(1);
      break;
    case EscMenuChoice::kReturn:
      ReturnToTitle();
      break;
    case EscMenuChoice::kCancel:
      state_.phase.LeaveEscMenu();
      pointerBandTimer_.SetEnabled(true);
      ResumeFromMenu();
      break;
    case EscMenuChoice::kSettings:  // the menu stays open under the dialog
      settingsOpen_ = true;
      services_.windows.ShowSettings();
      break;
  }
}

void Game::OpenEndPrompt() {
  pointerBandTimer_.SetEnabled(false);
  SetGameCursor(false);
  ReleaseCursor();
  state_.phase.EnterEndPrompt();
  services_.windows.ShowEndPrompt();
}

void Game::Choose(EndPromptChoice choice) {
  if (state_.phase.Now() != Phase::kEndPrompt) return;
  if (choice == EndPromptChoice::kContinue)
    StartLevel(1);
  else
    ReturnToTitle();
}

}  // namespace vorlen
