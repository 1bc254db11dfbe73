// Loading the settings at start-up and saving them when the window unloads.
#include <system_error>

#include "core/game.h"
#include "settings/config.h"
#include "settings/config_location.h"

namespace vorlen {

std::filesystem::path Game::ConfigPath() const {
  // Chosen once, at the first use (the load at start-up), so the save at the
  // end goes to the file the settings were read from.
  if (configPath_.empty()) configPath_ = ConfigPathFor(services.programFolder);
  return configPath_;
}

void Game::LoadConfig() {
  Settings s{state.ballColor, state.boardStyle, state.soundEffect, state.gameMode};
  // A player's first start reads the file beside the program, if any.
  ReadConfig(ConfigSourceFor(ConfigPath(), services.programFolder), s);
  state.ballColor = s.ballColor;
  state.boardStyle = s.boardStyle;
  state.soundEffect = s.soundEffect;
  state.gameMode = s.gameMode;
  ball.Picture = ballPictures.at(state.ballColor).Picture;
  paddle.Picture = paddlePictures.at(state.boardStyle).Picture;
}

void Game::SaveConfig() {
  const std::filesystem::path path = ConfigPath();
  // The player's configuration folder may not exist yet.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  WriteConfig(path, {state.ballColor, state.boardStyle, state.soundEffect, state.gameMode});
}

}  // namespace vorlen
