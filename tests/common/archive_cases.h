// The recordings every version of the game keeps in tests/archive/<version>/:
// one run for each case below, recorded from scripted player inputs by the
// writer in tests/unit/golden_trace_test.cpp (VORLEN_WRITE_ARCHIVE=1), and
// checked on every build by tests/unit/archive_test.cpp. A version's folder
// may hold more runs than these; it never holds fewer.
#pragma once

#include <algorithm>
#include <cmath>

#include "recording/recording.h"

namespace vorlen::testing {

struct ArchiveCase {
  const char* name;  // the file's name, without ".vorlen-replay"
  RunEnd end;        // how its run ends
  // What the file itself shows of what the run is about.
  bool (*shows)(const Recording&);
};

inline bool HasInput(const Recording& r, bool (*what)(const PlayerInput&)) {
  return std::any_of(r.events.begin(), r.events.end(), [&](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Kind::kInput && what(e.input);
  });
}

// The draw that lets a power-up of `kind` (1..6) fall from a brick.
inline double DropDraw(int kind) {
  return (kind - 0.5) / 50;
}

inline bool HourRanOut(const Recording& r) {
  return r.endMs && *r.endMs >= 60 * 60 * 1000;
}

inline constexpr ArchiveCase kArchiveCases[] = {
    {"victory_all_levels", RunEnd::kVictory,
     [](const Recording& r) { return r.startLevel == 1 && r.result.level == 15; }},
    // Every ball lost: the status bar's count of balls left after the one in
    // play stands at -1.
    {"game_over", RunEnd::kGameOver, [](const Recording& r) { return r.result.lives == -1; }},
    // The hour runs out while the ball-lost sequence runs, and while the
    // level-passed one does.
    {"over_time_in_ball_lost", RunEnd::kOverTime, HourRanOut},
    {"over_time_in_level_passed", RunEnd::kOverTime, HourRanOut},
    // Each of the six power-ups falls twice, from the draws the script chose:
    // caught, then missed.
    {"power_ups_caught_and_missed", RunEnd::kClosed,
     [](const Recording& r) {
       for (int kind = 1; kind <= 6; ++kind)
         if (std::count(r.draws.begin(), r.draws.end(), DropDraw(kind)) < 2) return false;
       return true;
     }},
    {"hard_mode", RunEnd::kGameOver, [](const Recording& r) { return r.settings.gameMode == 1; }},
    // The settings dialog's "确定" in the middle of the run: the ball's
    // colour, the paddle's style and the sound changed.
    {"settings_changed_mid_run", RunEnd::kLeft,
     [](const Recording& r) {
       const Settings first = r.settings;
       return HasInput(r,
                       [](const PlayerInput& in) {
                         return in.kind == PlayerInput::Kind::kSettings &&
                                in.settings.soundEffect == 0;
                       }) &&
              first.soundEffect == 1;
     }},
    // A busy desktop's clock: ticks run late, in batches.
    {"late_ticks_of_a_busy_desktop", RunEnd::kLeft,
     [](const Recording& r) {
       return std::count_if(r.events.begin(), r.events.end(), [](const ReplayEvent& e) {
                return e.kind == ReplayEvent::Kind::kLateTicks;
              }) > 100;
     }},
    // The window closed while a sequence runs: the ball-lost one, and the
    // level-passed one before the next level is laid out.
    {"closed_in_ball_lost", RunEnd::kClosed, [](const Recording& r) { return r.result.lives < 5; }},
    {"closed_in_level_passed", RunEnd::kClosed,
     [](const Recording& r) { return r.result.level == 1 && r.result.score > 0; }},
    // The game-over run watched and taken over at 12 s, then played on for
    // 30 s: a run like any other, which holds what was watched.
    {"taken_over_from_a_replay", RunEnd::kClosed,
     [](const Recording& r) { return r.endMs && *r.endMs >= 42'000; }},
};

}  // namespace vorlen::testing
