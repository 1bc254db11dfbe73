/*
 * Dispatches one PlayerInput to the Game method that handles its kind, with nothing checked or
 * changed on the way.
 */
#include "core/player_input.h"

#include "core/game.h"

namespace vorlen {

void Apply(Game& game, const PlayerInput& input) {
  using Kind = PlayerInput::Kind;
  // Each kind reads only its own field: x for the pointer, settings for the dialog, and choice,
  // cast back to the matching enum, for the rest.
  switch (input.kind) {
    case Kind::kPointer:
      game.MouseMove(input.x);
      break;
    case Kind::kKey:
      game.KeyDown(static_cast<GameKey>(input.choice));
      break;
    case Kind::kLaunch:
      game.Launch();
      break;
    case Kind::kTitleButton:
      game.Click(static_cast<TitleButton>(input.choice));
      break;
    case Kind::kEscMenu:
      game.Choose(static_cast<EscMenuChoice>(input.choice));
      break;
    case Kind::kEndPrompt:
      game.Choose(static_cast<EndPromptChoice>(input.choice));
      break;
    case Kind::kSettings:
      game.ChangeSettings(input.settings);
      break;
    case Kind::kSettingsClosed:
      game.SettingsClosed();
      break;
    case Kind::kAboutClosed:
      game.AboutClosed();
      break;
  }
}

}  // namespace vorlen
