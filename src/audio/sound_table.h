// The eleven sound effects by number. The wave file each plays is named by
// the desktop's sound code (platform/qt/sound_files.h).
#pragma once

#include <cstdint>

namespace vorlen {

inline constexpr int kSoundCount = 11;

// The sounds by what they mark; each one's value is its number, 1..kSoundCount.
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

}  // namespace vorlen
