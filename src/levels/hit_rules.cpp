// The hit rules are one table. Each row states which bricks it applies to
// (levels, kind, armour, counter, rows) and what happens; the first row that
// matches the brick decides.
#include "levels/hit_rules.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace vorlen {
namespace {

// A set of small numbers (levels 1..15, kinds 1..19, rows 1..12) as bits.
using NumberSet = uint32_t;

constexpr NumberSet Set(std::initializer_list<int> numbers) {
  NumberSet set = 0;
  for (int n : numbers) set |= NumberSet{1} << n;
  return set;
}

constexpr NumberSet Range(int first, int last) {
  NumberSet set = 0;
  for (int n = first; n <= last; ++n) set |= NumberSet{1} << n;
  return set;
}

constexpr bool Contains(NumberSet set, int n) {
  return n >= 0 && n < 32 && (set >> n) & 1;
}

constexpr NumberSet kAny = 0;  // a kind or row condition that holds for every brick

enum class Armour : uint8_t { kAny, kArmoured, kPlain };

enum class Counter : uint8_t {
  kAny,           // counter not looked at
  kNone,          // no counter
  kPresent,       // any counter
  kEquals,        // the counter stands at `hits`
  kRequiredHits,  // the counter stands at RequiredHits(level, col)
};

struct Rule {
  // Conditions.
  NumberSet levels;
  NumberSet kinds = kAny;
  Armour armour = Armour::kAny;
  Counter counter = Counter::kAny;
  int16_t hits = 0;
  NumberSet rows = kAny;
  // Outcome. The sound is `altSound` when the brick's kind is in `altSoundKinds`.
  HitAction action = HitAction::kRemove;
  int8_t newKind = 0;
  BrickSound sound = BrickSound::kBrickRemoved;
  BrickSound altSound = BrickSound::kBrickRemoved;  // only for the kinds in altSoundKinds
  NumberSet altSoundKinds = 0;
};

constexpr NumberSet kPlainGroup = Set({1, 2, 3, 4, 5, 11, 12});
constexpr NumberSet kCounterGroup = Range(6, 9);
constexpr NumberSet kLastGroup = Range(13, 15);

constexpr HitAction kRemove = HitAction::kRemove;
constexpr HitAction kCrack = HitAction::kCrack;
constexpr HitAction kCount = HitAction::kCount;
constexpr Armour kArmoured = Armour::kArmoured;
constexpr Armour kPlain = Armour::kPlain;
using enum BrickSound;

// clang-format off
constexpr auto kRules = std::to_array<Rule>({
    // Levels 1 to 5, 11 and 12: the counter is not looked at.
    {.levels = kPlainGroup, .armour = kPlain, .action = kRemove, .sound = kBrickRemoved,
     .altSound = kSoftBrickRemoved, .altSoundKinds = Set({1, 2, 5})},
    {.levels = Set({4, 5}), .armour = kArmoured, .action = kCrack, .newKind = 9,
     .sound = kBrickHit},
    {.levels = Set({12}), .armour = kArmoured, .action = kCrack, .newKind = 16, .sound = kBrickHit},
    {.levels = Set({1, 2, 3, 11}), .armour = kArmoured, .action = kCrack, .sound = kBrickHit},

    // Levels 6 to 9, bricks without a counter.
    {.levels = kCounterGroup, .armour = kPlain, .counter = Counter::kNone, .action = kRemove,
     .sound = kBrickRemoved},
    {.levels = Set({9}), .armour = kArmoured, .counter = Counter::kNone, .action = kCrack,
     .newKind = 12, .sound = kBrickHit},
    {.levels = Set({6, 7, 8}), .armour = kArmoured, .counter = Counter::kNone, .action = kCrack,
     .newKind = 9, .sound = kBrickHit},

    // Levels 6 to 9, counter bricks: armour is not looked at.
    {.levels = Set({6}), .counter = Counter::kEquals, .hits = 3, .action = kRemove,
     .sound = kBrickRemoved,
     .altSound = kGlassBrickRemoved, .altSoundKinds = Set({6})},
    {.levels = Set({6}), .counter = Counter::kPresent, .action = kCount, .sound = kBrickHit},
    {.levels = Set({7}), .counter = Counter::kEquals, .hits = 6, .action = kRemove,
     .sound = kBrickRemoved,
     .altSound = kGlassBrickRemoved, .altSoundKinds = Set({11})},
    {.levels = Set({7}), .counter = Counter::kEquals, .hits = 3, .action = kCount, .newKind = 11,
     .sound = kBrickHit},
    {.levels = Set({7}), .counter = Counter::kPresent, .action = kCount, .sound = kBrickHit},
    {.levels = Set({8}), .counter = Counter::kEquals, .hits = 4, .action = kRemove,
     .sound = kBrickRemoved,
     .altSound = kGlassBrickRemoved, .altSoundKinds = Set({13})},
    {.levels = Set({8}), .counter = Counter::kPresent, .action = kCount, .sound = kBrickHit},
    {.levels = Set({9}), .kinds = Set({13}), .counter = Counter::kEquals, .hits = 6,
     .action = kRemove, .sound = kGlassBrickRemoved},
    {.levels = Set({9}), .kinds = Set({13}), .counter = Counter::kPresent, .action = kCount,
     .sound = kBrickHit},
    {.levels = Set({9}), .counter = Counter::kEquals, .hits = 3, .action = kRemove,
     .sound = kBrickRemoved},
    {.levels = Set({9}), .kinds = Set({8}), .counter = Counter::kPresent, .action = kCount,
     .newKind = 9, .sound = kBrickHit},
    {.levels = Set({9}), .kinds = Set({9}), .counter = Counter::kPresent, .action = kCount,
     .newKind = 12, .sound = kBrickHit},
    {.levels = Set({9}), .counter = Counter::kPresent, .action = kCount, .sound = kBrickHit},

    // Level 10: the kind is looked at first; "any other counter" includes none.
    {.levels = Set({10}), .kinds = Set({13}), .counter = Counter::kEquals, .hits = 5,
     .action = kRemove, .sound = kGlassBrickRemoved},
    {.levels = Set({10}), .kinds = Set({13}), .action = kCount, .sound = kBrickHit},
    {.levels = Set({10}), .kinds = Set({14}), .counter = Counter::kEquals, .hits = 7,
     .action = kRemove, .sound = kTankBrickRemoved},
    {.levels = Set({10}), .kinds = Set({14}), .action = kCount, .sound = kTankBrickHit},
    {.levels = Set({10}), .kinds = Set({8}), .counter = Counter::kEquals, .hits = 3,
     .action = kRemove, .sound = kBrickRemoved},
    {.levels = Set({10}), .kinds = Set({8}), .counter = Counter::kEquals, .hits = 1,
     .action = kCount, .newKind = 9, .sound = kBrickHit},
    {.levels = Set({10}), .kinds = Set({8}), .action = kCount, .sound = kBrickHit},
    {.levels = Set({10}), .armour = kPlain, .action = kRemove, .sound = kBrickRemoved},
    {.levels = Set({10}), .armour = kArmoured, .action = kCrack, .newKind = 12, .sound = kBrickHit},

    // Levels 13 to 15, counter bricks: armour is not looked at.
    {.levels = kLastGroup, .counter = Counter::kRequiredHits, .action = kRemove,
     .sound = kBrickRemoved},
    {.levels = kLastGroup, .kinds = Set({18}), .counter = Counter::kEquals, .hits = 3,
     .action = kCount, .newKind = 19, .sound = kBrickHit},
    {.levels = kLastGroup, .counter = Counter::kPresent, .action = kCount, .sound = kBrickHit},

    // Levels 13 to 15, bricks without a counter: the top rows (and level 14's
    // rows 9 to 11) go at the first hit even when armoured.
    {.levels = kLastGroup, .armour = kPlain, .counter = Counter::kNone, .action = kRemove,
     .sound = kBrickRemoved, .altSound = kSoftBrickRemoved, .altSoundKinds = Set({19})},
    {.levels = kLastGroup, .counter = Counter::kNone, .rows = Range(1, 3), .action = kRemove,
     .sound = kBrickRemoved, .altSound = kSoftBrickRemoved, .altSoundKinds = Set({19})},
    {.levels = Set({14}), .counter = Counter::kNone, .rows = Range(9, 11), .action = kRemove,
     .sound = kBrickRemoved, .altSound = kSoftBrickRemoved, .altSoundKinds = Set({19})},
    {.levels = Set({13, 15}), .armour = kArmoured, .counter = Counter::kNone, .action = kCrack,
     .newKind = 16, .sound = kBrickHit},
    {.levels = Set({14}), .armour = kArmoured, .counter = Counter::kNone, .action = kCrack,
     .newKind = 19, .sound = kBrickHit},
});
// clang-format on

bool Matches(const Rule& rule, const BrickHit& hit, int level) {
  if (!Contains(rule.levels, level)) return false;
  if (rule.kinds != kAny && !Contains(rule.kinds, hit.kind)) return false;
  if (rule.rows != kAny && !Contains(rule.rows, hit.row)) return false;
  switch (rule.armour) {
    case Armour::kAny:
      break;
    case Armour::kArmoured:
      if (!hit.armoured) return false;
      break;
    case Armour::kPlain:
      if (hit.armoured) return false;
      break;
  }
  switch (rule.counter) {
    case Counter::kAny:
      return true;
    case Counter::kNone:
      return hit.hits == 0;
    case Counter::kPresent:
      return hit.hits != 0;
    case Counter::kEquals:
      return hit.hits == rule.hits;
    case Counter::kRequiredHits:
      return hit.hits == RequiredHits(level, hit.col);
  }
  return false;
}

}  // namespace

int RequiredHits(int level, int col) {
  return level == 13 || col == 1 || col == 8 ? 4 : 5;
}

HitOutcome ApplyHitRule(const BrickHit& hit) {
  const int level = hit.level <= 1 ? 1 : hit.level;
  for (const Rule& rule : kRules) {
    if (!Matches(rule, hit, level)) continue;
    const BrickSound sound = Contains(rule.altSoundKinds, hit.kind) ? rule.altSound : rule.sound;
    return {rule.action, rule.newKind, sound};
  }
  // No level above 15 has bricks; should one be hit anyway, it simply goes.
  return {HitAction::kRemove, 0, BrickSound::kBrickRemoved};
}

}  // namespace vorlen
