// The sound each brick hit of the hit rules plays.
#pragma once

#include <array>
#include <cstddef>

#include "audio/sound_table.h"
#include "levels/hit_rules.h"

namespace vorlen {

// By BrickSound, in its order.
inline constexpr std::array<Sound, 6> kBrickSounds = {
    Sound::kBrickRemoved,      Sound::kBrickHit,     Sound::kSoftBrickRemoved,
    Sound::kGlassBrickRemoved, Sound::kTankBrickHit, Sound::kTankBrickRemoved,
};

constexpr Sound SoundOf(BrickSound sound) {
  return kBrickSounds[static_cast<size_t>(sound)];
}

}  // namespace vorlen
