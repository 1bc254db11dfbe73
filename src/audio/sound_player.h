// Every sound of the game goes through the sound player, which plays it only
// while the player's sound setting is on.
#pragma once

#include <cstdint>

#include "audio/sound_table.h"
#include "platform/services.h"

namespace vorlen {

class SoundPlayer {
 public:
  // `soundSetting` is the settings' sound switch (0 off, 1 on), read at every sound.
  SoundPlayer(SoundService& output, const int16_t& soundSetting)
      : output_(output), soundSetting_(soundSetting) {}

  // Plays `sound` when the sound is on. What a number outside the table does
  // (it stops the sound in progress) is the sound service's to decide.
  void Play(Sound sound);

 private:
  SoundService& output_;
  const int16_t& soundSetting_;
};

}  // namespace vorlen
