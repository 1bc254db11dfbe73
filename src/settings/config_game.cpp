// Loading the settings at start-up and saving them when the window unloads.
#include "core/game.h"
#include "settings/config.h"

namespace vorlen {

std::filesystem::path Game::ConfigPath() const { return services.programFolder / "Config.ini"; }

void Game::LoadConfig() {
  Settings s{state.ballColor, state.boardStyle, state.soundEffect, state.gameMode};
  ReadConfig(ConfigPath(), s);
  state.ballColor = s.ballColor;
  state.boardStyle = s.boardStyle;
  state.soundEffect = s.soundEffect;
  state.gameMode = s.gameMode;
  ball.Picture = IMball.at(state.ballColor).Picture;
  ImgBD.Picture = BIM.at(state.boardStyle).Picture;
}

void Game::SaveConfig() {
  WriteConfig(ConfigPath(), {state.ballColor, state.boardStyle, state.soundEffect, state.gameMode});
}

}  // namespace vorlen
