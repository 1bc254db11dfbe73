// Every sound of the game goes through the sound player, which plays it only
// while the player's settings have the sound on.
#pragma once

#include <cstdint>

#include "audio/sound_table.h"
#include "platform/services.h"
#include "settings/config.h"

namespace vorlen {

class SoundPlayer {
 public:
  SoundPlayer(SoundService& output, const Settings& settings)
      : output_(output), settings_(settings) {}

  // Plays `sound` when the sound is on.
  void Play(Sound sound) { Play(static_cast<int16_t>(sound)); }
  // A number outside 1..11 names no file: the sound in progress stops.
  void Play(int16_t n);

 private:
  SoundService& output_;
  const Settings& settings_;
};

}  // namespace vorlen
