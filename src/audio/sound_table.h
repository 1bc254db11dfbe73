// The eleven sound effects by number, and the wave file each plays, relative
// to the program's folder.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlen {

inline constexpr int kSoundCount = 11;

// The sounds by what they mark; each one's value is its number in kSoundFiles.
enum class Sound : int16_t {
  kPaddle = 1,         // the launch, a rebound off the paddle
  kWall,               // a rebound off a wall or the ceiling
  kBrickRemoved,       // a brick goes
  kBrickHit,           // a brick's armour cracks, or its counter counts
  kPowerUpDrop,        // a power-up starts to fall
  kSoftBrickRemoved,   // a wood, woven, slate or teal brick goes
  kPowerUpCaught,      // the paddle catches a power-up
  kBallLost,           // the ball falls past the paddle
  kGlassBrickRemoved,  // a counter brick of the glass kinds goes
  kTankBrickHit,       // a tank brick of level 10 counts a hit
  kTankBrickRemoved,   // a tank brick of level 10 goes
};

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
