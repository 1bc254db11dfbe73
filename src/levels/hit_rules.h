// What a hit does to a brick, level group by level group: remove it, crack its
// armour or count the hit, which picture it turns into and which sound plays.
// Pure decisions: the caller applies them to the brick.
#pragma once

#include <cstdint>
#include <string_view>

#include "audio/sound_table.h"

namespace vorlen {

enum class HitAction {
  kRemove,  // the brick goes (Visible False, one more brick cleared)
  kCrack,   // the armour breaks (Enabled True)
  kCount,   // a counter step: the caller turns the counter text n into n + 1
};

struct HitOutcome {
  HitAction action;
  int8_t newKind;  // picture brickPictures(newKind) to give the brick first; 0 = picture unchanged
  Sound sound;     // the sound to play for this hit
};

// The brick as the ball meets it.
struct BrickHit {
  int level;
  int row;   // 1..12
  int col;   // 1..8
  int kind;  // the brick's current picture brickPictures(kind)
  bool armoured;
  std::string_view counter;  // the hit counter text; "" = no counter
};

// The outcome of a hit under the rules of hit.level; a level of 1 or less plays by level 1's.
HitOutcome ApplyHitRule(const BrickHit& hit);

// Levels 13 to 15: the counter text at which a counter brick goes, "4" in level 13
// and in the edge columns 1 and 8, "5" elsewhere.
std::string_view RequiredHits(int level, int col);

}  // namespace vorlen
