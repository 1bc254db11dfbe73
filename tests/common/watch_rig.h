// A recording watched with no desktop: a game on a virtual clock with the
// recording's draws, which a jump back makes afresh as the window does (the
// game and its timers gone, a new one started up on the same clock).
#pragma once

#include <filesystem>
#include <memory>

#include "common/fakes.h"
#include "core/game.h"
#include "platform/scheduler.h"
#include "recording/recorder.h"
#include "recording/replay.h"

namespace vorlen::testing {

struct WatchRig {
  explicit WatchRig(SoundService* heard = nullptr) : sound(heard ? *heard : quiet) { Fresh(); }
  WatchRig(const WatchRig&) = delete;
  WatchRig& operator=(const WatchRig&) = delete;

  Game& Fresh() {
    game.reset();
    scheduler.DropTimers();
    game = std::make_unique<Game>(
        Services{scheduler, chance, measurer, cursor, sound, windows, folder.Path()});
    game->StartUp();
    ++made;
    return *game;
  }

  TempFolder folder;
  DesignMeasurer measurer;
  NullCursor cursor;
  NullSound quiet;
  SoundService& sound;
  NullWindows windows;
  Scheduler scheduler;
  // The game's chance: the recording's draws, told to a recorder once one
  // records the run taken over.
  RecordingRandom chance{std::make_unique<ReplayRandom>()};
  ReplayRandom& random = static_cast<ReplayRandom&>(chance.Inner());
  std::unique_ptr<Game> game;
  int made = 0;  // games made, the first one too
};

}  // namespace vorlen::testing
