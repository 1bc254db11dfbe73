#include "levels/hit_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/brick_sounds.h"
#include "levels/layouts.h"

namespace vorlen {
namespace {

// A brick on the field between hits, changed the way the brick hit does it.
struct LiveBrick {
  int kind;
  bool armoured;
  int hits;  // the hit counter; 0 = none
};

LiveBrick Lay(const LaidBrick& laid) {
  return {laid.kind, laid.armoured, laid.counter ? 1 : 0};
}

struct Life {
  std::vector<int> kindAtHit;  // the brick's picture when each hit lands
  std::vector<int> sounds;     // the sound of each hit
  bool removed = false;
};

// Hits a brick until it goes, or at most `maxHits` times.
Life HitUntilRemoved(int level, int row, int col, LiveBrick brick, int maxHits = 20) {
  Life life;
  for (int hit = 0; hit < maxHits; ++hit) {
    life.kindAtHit.push_back(brick.kind);
    const HitOutcome out = ApplyHitRule({level, row, col, brick.kind, brick.armoured, brick.hits});
    life.sounds.push_back(static_cast<int>(SoundOf(out.sound)));
    if (out.action == HitAction::kRemove) {
      life.removed = true;
      break;
    }
    if (out.newKind != 0) brick.kind = out.newKind;
    if (out.action == HitAction::kCrack) brick.armoured = false;
    if (out.action == HitAction::kCount) ++brick.hits;  // the counter goes from n to n + 1
  }
  return life;
}

struct LifeCase {
  std::vector<int> levels;
  int kind;
  bool armoured;
  bool counter;
  std::vector<int> rows;  // empty: any row
  std::vector<int> cols;  // empty: any column
  std::vector<int> kindAtHit;
  std::vector<int> sounds;
};

bool Listed(const std::vector<int>& list, int n) {
  return list.empty() || std::find(list.begin(), list.end(), n) != list.end();
}

// The life of every sort of brick that the levels lay: the picture it shows at
// each hit (so the number of hits) and the sound of each hit.
const LifeCase kLives[] = {
    {{1, 3, 4}, 1, false, false, {}, {}, {1}, {6}},
    {{2}, 2, false, false, {}, {}, {2}, {6}},
    {{5}, 5, false, false, {}, {}, {5}, {6}},
    {{3}, 3, true, false, {}, {}, {3, 3}, {4, 3}},
    {{4, 5, 6, 7, 8}, 8, true, false, {}, {}, {8, 9}, {4, 3}},
    {{6, 8}, 9, false, false, {}, {}, {9}, {3}},
    {{6}, 6, false, true, {}, {}, {6, 6, 6}, {4, 4, 9}},
    {{7}, 10, false, true, {}, {}, {10, 10, 10, 11, 11, 11}, {4, 4, 4, 4, 4, 9}},
    {{8}, 13, false, true, {}, {}, {13, 13, 13, 13}, {4, 4, 4, 9}},
    {{9}, 8, false, true, {}, {}, {8, 9, 12}, {4, 4, 3}},
    {{9}, 13, false, true, {}, {}, {13, 13, 13, 13, 13, 13}, {4, 4, 4, 4, 4, 9}},
    {{9, 10}, 9, true, false, {}, {}, {9, 12}, {4, 3}},
    {{10}, 13, false, true, {}, {}, {13, 13, 13, 13, 13}, {4, 4, 4, 4, 9}},
    {{10}, 14, false, true, {}, {}, {14, 14, 14, 14, 14, 14, 14}, {10, 10, 10, 10, 10, 10, 11}},
    {{10}, 8, true, true, {}, {}, {8, 9, 12}, {4, 4, 3}},
    {{11, 12, 13}, 16, false, false, {}, {}, {16}, {3}},
    {{12}, 15, true, false, {}, {}, {15, 16}, {4, 3}},
    {{13}, 17, false, true, {}, {}, {17, 17, 17, 17}, {4, 4, 4, 3}},
    {{13}, 15, true, false, {1}, {}, {15}, {3}},
    {{13}, 15, true, false, {8, 11}, {}, {15, 16}, {4, 3}},
    {{14}, 18, true, false, {1, 2, 3, 9, 10, 11}, {}, {18}, {3}},
    {{14}, 18, true, false, {5, 6, 7}, {}, {18, 19}, {4, 6}},
    {{15}, 17, false, true, {}, {3, 4, 5, 6}, {17, 17, 17, 17, 17}, {4, 4, 4, 4, 3}},
    {{15}, 18, false, true, {}, {1, 8}, {18, 18, 18, 19}, {4, 4, 4, 3}},
    {{15}, 15, true, false, {2}, {}, {15}, {3}},
    {{15}, 15, true, false, {4, 5, 6, 7, 8, 9, 10}, {}, {15, 16}, {4, 3}},
};

TEST(HitRules, GiveEachLaidBrickItsLife) {
  for (const LifeCase& c : kLives) {
    for (int level : c.levels) {
      const LevelLayout& layout = *LayoutFor(level);
      int found = 0;
      for (int r = 1; r <= layout.rowCount; ++r) {
        for (int col = 1; col <= kGridColumns; ++col) {
          const LaidBrick& laid = layout.At(r, col);
          if (laid.kind != c.kind || laid.armoured != c.armoured || laid.counter != c.counter ||
              !Listed(c.rows, r) || !Listed(c.cols, col)) {
            continue;
          }
          ++found;
          SCOPED_TRACE(testing::Message() << "level " << level << " row " << r << " column " << col
                                          << " kind " << c.kind);
          const Life life = HitUntilRemoved(level, r, col, Lay(laid));
          EXPECT_TRUE(life.removed);
          EXPECT_EQ(life.kindAtHit, c.kindAtHit);
          EXPECT_EQ(life.sounds, c.sounds);
        }
      }
      EXPECT_GT(found, 0) << "level " << level << " lays no brick of kind " << c.kind;
    }
  }
}

TEST(HitRules, EveryLaidBrickCanBeRemoved) {
  for (int level = 1; level <= kLevelCount; ++level) {
    const LevelLayout& layout = *LayoutFor(level);
    for (int r = 1; r <= layout.rowCount; ++r) {
      for (int col = 1; col <= kGridColumns; ++col) {
        const LaidBrick& laid = layout.At(r, col);
        if (laid.kind == 0) continue;
        const Life life = HitUntilRemoved(level, r, col, Lay(laid));
        EXPECT_TRUE(life.removed) << "level " << level << " row " << r << " column " << col;
      }
    }
  }
}

struct RuleCase {
  BrickHit hit;
  HitAction action;
  int newKind;
  int sound;
};

TEST(HitRules, DecideSingleHits) {
  using enum HitAction;
  const RuleCase cases[] = {
      // Levels of 1 or less play by level 1's rules.
      {{0, 1, 1, 1, false, 0}, kRemove, 0, 6},
      {{-3, 1, 1, 3, true, 0}, kCrack, 0, 4},
      // The removal sound goes by the kind at the hit.
      {{2, 1, 1, 5, false, 0}, kRemove, 0, 6},
      {{5, 1, 1, 9, false, 0}, kRemove, 0, 3},
      {{12, 1, 1, 15, true, 0}, kCrack, 16, 4},
      {{11, 1, 1, 16, true, 0}, kCrack, 0, 4},
      // Levels 1 to 5 do not look at the counter.
      {{4, 1, 1, 1, false, 3}, kRemove, 0, 6},
      // Counter bricks of levels 6 to 9 ignore armour; the counter must stand
      // exactly at the mark, neither below nor above it.
      {{6, 1, 1, 8, true, 3}, kRemove, 0, 3},
      {{6, 1, 1, 6, false, 2}, kCount, 0, 4},
      {{6, 1, 1, 6, false, 4}, kCount, 0, 4},
      {{7, 1, 2, 10, false, 3}, kCount, 11, 4},
      {{7, 1, 2, 10, false, 6}, kRemove, 0, 3},
      {{8, 1, 1, 9, false, 4}, kRemove, 0, 3},
      {{9, 1, 1, 13, false, 6}, kRemove, 0, 9},
      {{9, 1, 1, 13, false, 3}, kCount, 0, 4},
      {{9, 1, 2, 8, false, 3}, kRemove, 0, 3},
      {{9, 1, 2, 12, false, 2}, kCount, 0, 4},
      {{9, 1, 3, 9, true, 0}, kCrack, 12, 4},
      {{8, 1, 3, 8, true, 0}, kCrack, 9, 4},
      // Level 10 looks at the kind before the counter or the armour.
      {{10, 2, 2, 8, true, 0}, kCount, 0, 4},
      {{10, 2, 2, 8, true, 2}, kCount, 0, 4},
      {{10, 1, 4, 14, false, 6}, kCount, 0, 10},
      {{10, 1, 4, 14, false, 7}, kRemove, 0, 11},
      {{10, 1, 2, 12, false, 2}, kRemove, 0, 3},
      // Levels 13 to 15: the counter needed depends on the level and the column.
      {{13, 10, 2, 17, false, 4}, kRemove, 0, 3},
      {{15, 2, 3, 17, false, 4}, kCount, 0, 4},
      {{15, 2, 3, 17, false, 5}, kRemove, 0, 3},
      {{15, 1, 8, 18, false, 4}, kRemove, 0, 3},
      {{13, 10, 1, 18, true, 3}, kCount, 19, 4},
      // Armour counts only outside the top rows (and level 14's rows 9 to 11).
      {{14, 9, 1, 18, true, 0}, kRemove, 0, 3},
      {{14, 9, 1, 19, true, 0}, kRemove, 0, 6},
      {{14, 12, 1, 18, true, 0}, kCrack, 19, 4},
      {{14, 8, 1, 18, true, 0}, kCrack, 19, 4},
      {{13, 9, 1, 15, true, 0}, kCrack, 16, 4},
      {{15, 3, 1, 15, true, 0}, kRemove, 0, 3},
      {{15, 4, 2, 15, true, 0}, kCrack, 16, 4},
  };
  for (const RuleCase& c : cases) {
    const BrickHit& h = c.hit;
    SCOPED_TRACE(testing::Message()
                 << "level " << h.level << " row " << h.row << " column " << h.col << " kind "
                 << h.kind << " armoured " << h.armoured << " counter " << h.hits);
    const HitOutcome out = ApplyHitRule(h);
    EXPECT_EQ(out.action, c.action);
    EXPECT_EQ(out.newKind, c.newKind);
    EXPECT_EQ(static_cast<int>(SoundOf(out.sound)), c.sound);
  }
}

TEST(HitRules, RequiredHitsAreFourInLevelThirteenAndTheEdgeColumns) {
  EXPECT_EQ(RequiredHits(13, 4), 4);
  EXPECT_EQ(RequiredHits(14, 1), 4);
  EXPECT_EQ(RequiredHits(15, 8), 4);
  EXPECT_EQ(RequiredHits(14, 7), 5);
  EXPECT_EQ(RequiredHits(15, 2), 5);
}

}  // namespace
}  // namespace vorlen
