// What the settings dialog shows and what its "确定" writes back: the choice
// the player makes in the dialog, kept apart from the widgets that show it.
#pragma once

#include <cstdint>

#include "core/game.h"

namespace vorlen {

// The controls of the settings dialog as values.
struct SettingsChoice {
  int16_t chosenColor = 0;  // the ball-colour option selected last, 1..6; 0 when none is
  int listIndex = 0;        // the selected paddle style in the list, 0..9 (style listIndex + 1)
  bool soundOn = true;      // "音效开" rather than "音效关"
  bool hardMode = false;    // "困难" rather than "简单"
  bool modeEnabled = true;  // the mode options can be used (no run is on the field)
};

// The dialog's controls as it opens: the current colour, paddle style, sound
// and mode, with the mode options locked while a run is on the field.
SettingsChoice PresetFrom(const Game& game);

// The settings the choice stands for, the game's own where it makes none.
Settings SettingsFrom(const Game& game, const SettingsChoice& choice);

// "确定": the choice becomes the game's settings, and the ball and the paddle
// take their new pictures at once. The paddle keeps its width (it may be
// lengthened by a power-up), and the mode changes only when no run is on.
void ApplySettings(Game& game, const SettingsChoice& choice);

}  // namespace vorlen
