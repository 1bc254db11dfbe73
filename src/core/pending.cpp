// Procedures whose behaviour is not built yet. Each does nothing until its
// subject lands; this file shrinks as they do.
#include "core/game.h"

namespace vorlen {

void Game::MaybeDropPowerUp() {}
void Game::ResetEffects() {}
void Game::StartGrowPaddle() {}
void Game::StartShrinkPaddle() {}
void Game::TMFun_Tick() {}
void Game::TMAddLong_Tick() {}
void Game::TMShort_Tick() {}
void Game::TMAddLife_Tick() {}

}  // namespace vorlen
