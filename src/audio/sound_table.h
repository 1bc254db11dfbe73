// The eleven sound effects by number, and the wave file each plays, relative
// to the program's folder.
#pragma once

#include <array>
#include <string_view>

namespace vorlen {

inline constexpr int kSoundCount = 11;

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

}  // namespace vorlen
