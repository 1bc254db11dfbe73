// The model tests' fixture: a game on the model's rig, loaded, its state at hand.
#pragma once

#include <gtest/gtest.h>

#include "common/game_rig.h"

namespace vorlen::testing {

struct GameTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  GameState& s = Probe(game).state();
  void SetUp() override { game.StartUp(); }
};

}  // namespace vorlen::testing
