// The wave file each of the game's sounds plays, relative to the data folder,
// and the one check of whether a number names a sound. Plain C++: the build's
// sound synthesiser (tools/gen_sounds.cpp) writes the files under these names.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "audio/sound_table.h"

namespace vorlen {

// kSoundFiles[n - 1] is the file of sound n.
inline constexpr std::array<std::string_view, kSoundCount> kSoundFiles = {
    "sounds/Boing.wav",     // 1 launch, paddle rebound
    "sounds/Bassdrum.wav",  // 2 wall or ceiling rebound
    "sounds/Wowpulse.wav",  // 3 brick removed
    "sounds/Effect.wav",    // 4 brick cracked or counted
    "sounds/Bang.wav",      // 5 power-up starts to fall
    "sounds/Swordswi.wav",  // 6 wood, woven, slate or teal brick removed
    "sounds/Saucer.wav",    // 7 power-up caught
    "sounds/Padexplo.wav",  // 8 ball lost
    "sounds/Glass.wav",     // 9 counter brick of the glass kinds removed
    "sounds/Tank.wav",      // 10 tank brick of level 10 counted
    "sounds/Byeball.wav",   // 11 tank brick of level 10 removed
};

// The place of `sound` in kSoundFiles; none for a number outside 1..11,
// which names no file (it stops the sound playing, and plays nothing).
constexpr std::optional<size_t> SoundIndex(Sound sound) {
  const int n = static_cast<int>(sound);
  if (n < 1 || n > kSoundCount) return std::nullopt;
  return static_cast<size_t>(n - 1);
}

}  // namespace vorlen
