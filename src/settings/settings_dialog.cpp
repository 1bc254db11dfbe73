#include "settings/settings_dialog.h"

namespace vorlen {

SettingsChoice PresetFrom(const Game& game) {
  const GameState& s = game.state;
  SettingsChoice c;
  // Selecting the colour option records it as the chosen colour; a colour
  // outside the bank selects no option at all.
  c.chosenColor = (s.ballColor >= 1 && s.ballColor <= kBallColours) ? s.ballColor : 0;
  c.listIndex = (s.boardStyle >= 1 && s.boardStyle <= kPaddleStyles) ? s.boardStyle - 1 : 0;
  c.soundOn = s.soundEffect == 1;
  c.hardMode = s.gameMode != 0;
  c.modeEnabled = !s.gameStarted;
  return c;
}

void ApplySettings(Game& game, const SettingsChoice& choice) {
  GameState& s = game.state;
  if (choice.chosenColor != 0) s.ballColor = choice.chosenColor;
  if (auto it = game.ballPictures.find(s.ballColor); it != game.ballPictures.end())
    game.ball.Picture = it->second.Picture;
  s.boardStyle = static_cast<int16_t>(choice.listIndex + 1);
  if (auto it = game.paddlePictures.find(s.boardStyle); it != game.paddlePictures.end())
    game.paddle.Picture = it->second.Picture;
  s.soundEffect = choice.soundOn ? 1 : 0;
  if (!s.gameStarted) s.gameMode = choice.hardMode ? 1 : 0;
}

}  // namespace vorlen
