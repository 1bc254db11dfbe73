/*
 * Passes each sound to the output service only while the sound setting is nonzero.
 */
#include "audio/sound_player.h"

namespace vorlen {

void SoundPlayer::Play(Sound sound) {
  // The setting is held by reference, so a changed setting takes effect at the next sound.
  if (soundSetting_ != 0) output_.Play(sound);
}

}  // namespace vorlen
