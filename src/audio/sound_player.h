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

  // Plays `sound` when the sound is on.
  void Play(Sound sound) { Play(static_cast<int16_t>(sound)); }
  // A number outside 1..11 names no file: the sound in progress stops.
  void Play(int16_t n);

 private:
  SoundService& output_;
  const int16_t& soundSetting_;
};

}  // namespace vorlen
