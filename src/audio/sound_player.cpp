#include "audio/sound_player.h"

namespace vorlen {

void SoundPlayer::Play(int16_t n) {
  if (soundSetting_ == 0) return;
  if (n >= 1 && n <= kSoundCount)
    output_.Play(n);
  else
    output_.Stop();
}

}  // namespace vorlen
