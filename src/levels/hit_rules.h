// What a hit does to a brick, level group by level group: remove it, crack its
// armour or count the hit, which picture it turns into and which sound plays.
// Pure decisions: the caller applies them to the brick.
#pragma once

#include <cstdint>

namespace vorlen {

// The sounds a hit plays, named by the rules; the game plays each as one of
// its sounds (core/brick_sounds.h).
enum class BrickSound : int8_t {
  kBrickRemoved,       // a brick goes
  kBrickHit,           // a brick's armour cracks, or its counter counts
  kSoftBrickRemoved,   // a wood, woven, slate or teal brick goes
  kGlassBrickRemoved,  // a counter brick of the glass kinds goes
  kTankBrickHit,       // a tank brick of level 10 counts a hit
  kTankBrickRemoved,   // a tank brick of level 10 goes
};

enum class HitAction {
  kRemove,  // the brick goes, one more brick cleared
  kCrack,   // the armour breaks
  kCount,   // a counter step: the counter goes from n to n + 1
};

struct HitOutcome {
  HitAction action;
  int8_t newKind;    // the kind the brick turns into first; 0 = kind unchanged
  BrickSound sound;  // the sound to play for this hit
};

// The brick as the ball meets it.
struct BrickHit {
  int level;
  int row;   // 1..12
  int col;   // 1..8
  int kind;  // the brick's kind (its picture) as it stands
  bool armoured;
  int hits;  // the hit counter, from 1 up; 0 = no counter
};

// The outcome of a hit under the rules of hit.level; a level of 1 or less plays by level 1's.
HitOutcome ApplyHitRule(const BrickHit& hit);

// Levels 13 to 15: the count at which a counter brick goes, 4 in level 13
// and in the edge columns 1 and 8, 5 elsewhere.
int RequiredHits(int level, int col);

}  // namespace vorlen
