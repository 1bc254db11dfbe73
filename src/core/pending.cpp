// Procedures whose behaviour is not built yet. Each does nothing until its
// subject lands; this file shrinks as they do.
#include "core/game.h"

namespace vorlen {

bool Game::BrickStep() {
  return false;
}
void Game::StartLevel(int16_t) {}
void Game::Timer2_Tick() {}
void Game::Launch() {}
void Game::NextTest() {}
void Game::TMNext_Tick() {}
void Game::GameNext() {}
void Game::TMsleep_Tick() {}
void Game::RestBallOnPaddle() {}
void Game::ShowLevelAndLives() {}
void Game::ShowScore() {}
void Game::ShowClock() {}
void Game::ClearStatus() {}
void Game::TMUseTime_Tick() {}
void Game::PauseGame() {}
void Game::ResumeGame() {}
void Game::SuspendForMenu() {}
void Game::ResumeFromMenu() {}
void Game::ReturnToTitle() {}
void Game::KeyDown(int) {}
void Game::Picture1_KeyDown(int) {}
void Game::BuildLevel(int16_t) {}
void Game::ClearBricks() {}
void Game::MaybeDropPowerUp() {}
void Game::ResetEffects() {}
void Game::StartGrowPaddle() {}
void Game::StartShrinkPaddle() {}
void Game::TMFun_Tick() {}
void Game::TMAddLong_Tick() {}
void Game::TMShort_Tick() {}
void Game::TMAddLife_Tick() {}
void Game::StartButton_Click() {}
void Game::SettingsButton_Click() {}
void Game::AboutButton_Click() {}
void Game::ExitButton_Click() {
  services.forms.CloseMainWindow();
}
void Game::OpenEscMenu() {}
void Game::EscMenu_Restart() {}
void Game::EscMenu_Return() {}
void Game::EscMenu_Cancel() {}
void Game::EscMenu_Settings() {}
void Game::OpenEndPrompt() {}
void Game::EndPrompt_Continue() {}
void Game::EndPrompt_Return() {}

}  // namespace vorlen
