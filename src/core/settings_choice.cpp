#include "core/settings_choice.h"

namespace vorlen {

SettingsChoice PresetFrom(const Game& game) {
  const Settings& s = game.CurrentSettings();
  SettingsChoice c;
  // Selecting the colour option records it as the chosen colour; a colour
  // outside the bank selects no option at all.
  c.chosenColor = (s.ballColor >= 1 && s.ballColor <= kBallColours) ? s.ballColor : 0;
  c.listIndex = (s.boardStyle >= 1 && s.boardStyle <= kPaddleStyles) ? s.boardStyle - 1 : 0;
  c.soundOn = s.soundEffect == 1;
  c.hardMode = s.gameMode != 0;
  c.modeEnabled = game.CurrentPhase() == Phase::kTitle;
  return c;
}

Settings SettingsFrom(const Game& game, const SettingsChoice& choice) {
  Settings s = game.CurrentSettings();
  if (choice.chosenColor != 0) s.ballColor = choice.chosenColor;
  s.boardStyle = static_cast<int16_t>(choice.listIndex + 1);
  s.soundEffect = choice.soundOn ? 1 : 0;
  s.gameMode = choice.hardMode ? 1 : 0;
  return s;
}

void ApplySettings(Game& game, const SettingsChoice& choice) {
  game.ChangeSettings(SettingsFrom(game, choice));
}

}  // namespace vorlen
