// A game on a virtual clock with fixed draws, built from the desktop services
// given as type arguments: the tests' recording fakes (game_rig.h), or the
// services that do nothing, for the benchmarks, whose loops must not record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <type_traits>

#include "common/game_probe.h"
#include "core/game.h"

namespace vorlen::testing {

template <typename Cursor, typename Sound, typename Windows>
struct Rig {
  Rig(const std::filesystem::path& folder, const TextMeasurer& measurer, uint64_t seed)
      : random(seed),
        windows(MakeWindows(cursor)),
        game{Services{scheduler, random, measurer, cursor, sound, windows, folder}} {}
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // The start of a run as the player makes it, from the title screen after
  // Load(): "开始游戏", then the 2 s blink. Level 1 is laid out, the paddle
  // (Left 4850, Top 7500, 1300 wide) follows the mouse and carries the ball.
  void StartAndWaitOutTheBlink() {
    game.Click(TitleButton::kStart);
    scheduler.AdvanceBy(2000);
  }

  Scheduler scheduler;
  SeededRandom random;
  Cursor cursor;
  Sound sound;
  Windows windows;
  Game game;

 private:
  // Pop-ups that send the game window behind take the cursor they tell.
  static Windows MakeWindows(Cursor& cursor) {
    if constexpr (std::is_constructible_v<Windows, Cursor*>)
      return Windows(&cursor);
    else
      return Windows();
  }
};

// A game with no desktop at all.
using QuietRig = Rig<NullCursor, NullSound, NullWindows>;

}  // namespace vorlen::testing
