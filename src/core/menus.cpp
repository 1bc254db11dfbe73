// The title screen's buttons, the Esc menu and the end-of-run prompt.
#include "core/game.h"

namespace vorlen {

// The title buttons are the main window's: a pop-up window over it holds every click.
void Game::StartButton_Click() {
  if (startButton.Enabled && !AnyFormOpen()) StartLevel(state.level);
}

void Game::SettingsButton_Click() {
  if (AnyFormOpen()) return;
  settingsOpen_ = true;
  services.forms.ShowSettings();
}

void Game::AboutButton_Click() {
  if (AnyFormOpen()) return;
  aboutOpen_ = true;
  services.forms.ShowAbout();
}

void Game::ExitButton_Click() {
  if (!AnyFormOpen()) services.forms.CloseMainWindow();
}

void Game::OpenEscMenu() {
  pointerBandTimer.SetEnabled(false);
  SuspendForMenu();
  escMenuOpen_ = true;
  services.forms.ShowEscMenu();
}

void Game::EscMenu_Restart() {
  if (!EscMenuTakesInput()) return;
  escMenuOpen_ = false;
  if (!state.gameOver && !state.levelCleared) ClearBricks();
  StartLevel(1);
}

void Game::EscMenu_Return() {
  if (!EscMenuTakesInput()) return;
  escMenuOpen_ = false;
  ReturnToTitle();
}

void Game::EscMenu_Cancel() {
  if (!EscMenuTakesInput()) return;
  escMenuOpen_ = false;
  pointerBandTimer.SetEnabled(true);
  ResumeFromMenu();
}

void Game::EscMenu_Settings() {
  if (!EscMenuTakesInput()) return;
  settingsOpen_ = true;
  services.forms.ShowSettings();
}

void Game::OpenEndPrompt() {
  pointerBandTimer.SetEnabled(false);
  SetGameCursor(-1);
  ReleaseCursor();
  endPromptOpen_ = true;
  services.forms.ShowEndPrompt();
}

void Game::EndPrompt_Continue() {
  if (!endPromptOpen_) return;
  endPromptOpen_ = false;
  StartLevel(1);
}

void Game::EndPrompt_Return() {
  if (!endPromptOpen_) return;
  endPromptOpen_ = false;
  ReturnToTitle();
}

}  // namespace vorlen
