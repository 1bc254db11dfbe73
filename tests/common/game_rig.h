// A game on a virtual clock with the recording desktop of fakes.h, reading and
// writing its settings in a given folder and measuring its labels with a given
// measurer: the model's tests pass the design sizes, the desktop's tests the
// real fonts.
#pragma once

#include <filesystem>

#include "common/fakes.h"
#include "common/game_probe.h"

namespace vorlen::testing {

struct GameRig {
  GameRig(const std::filesystem::path& folder, const TextMeasurer& measurer, uint64_t seed = 12345)
      : random(seed), game{Services{scheduler, random, measurer, cursor, sound, forms, folder}} {}
  GameRig(const GameRig&) = delete;
  GameRig& operator=(const GameRig&) = delete;

  // The start of a run as the player makes it, from the title screen after
  // Load(): "开始游戏", then the 2 s blink. Level 1 is laid out, the paddle
  // (Left 4850, Top 7500, 1300 wide) follows the mouse and carries the ball.
  void StartAndWaitOutTheBlink() {
    game.Click(TitleButton::kStart);
    scheduler.AdvanceBy(2000);
  }

  Scheduler scheduler;
  SeededRandom random;
  RecordingCursor cursor;
  RecordingSound sound;
  RecordingForms forms{&cursor};
  Game game;
};

// The folder and measurer of the model's tests, ahead of the rig that uses them.
struct OwnFolderAndDesignSizes {
  TempFolder folder;
  DesignMeasurer measurer;
};

// The model's rig: a temporary program folder and the design text sizes.
// Load() is left to the test.
struct TestRig : OwnFolderAndDesignSizes, GameRig {
  TestRig() : GameRig(folder.Path(), measurer) {}
};

}  // namespace vorlen::testing
