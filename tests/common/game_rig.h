// A game on a virtual clock with the recording desktop of fakes.h, reading and
// writing its settings in a given folder and measuring its labels with a given
// measurer: the model's tests pass the design sizes, the desktop's tests the
// real fonts.
#pragma once

#include <filesystem>

#include "common/fakes.h"
#include "common/game_probe.h"
#include "common/rig.h"

namespace vorlen::testing {

struct GameRig : Rig<RecordingCursor, RecordingSound, RecordingWindows> {
  GameRig(const std::filesystem::path& folder, const TextMeasurer& measurer, uint64_t seed = 12345)
      : Rig(folder, measurer, seed) {}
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
