// Every sound of the game goes through PlaySound.
#include "audio/sound_table.h"
#include "core/game.h"

namespace vorlen {

void Game::PlaySound(int16_t n) {
  if (state.soundEffect == 0) return;
  // A number outside the table names no file: the sound in progress stops.
  if (n >= 1 && n <= kSoundCount)
    services.sound.Play(n);
  else
    services.sound.Stop();
}

}  // namespace vorlen
