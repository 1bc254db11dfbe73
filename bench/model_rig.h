// A game with no desktop, for the model's benchmarks: a virtual clock, fixed
// draws, text of fixed size and services that do nothing. The program folder
// holds no Config.ini, so the settings are the defaults (sound on, simple mode)
// and nothing is written.
#pragma once

#include <filesystem>
#include <string>

#include "common/game_probe.h"
#include "core/game.h"

namespace vorlen {

class FixedMeasurer final : public TextMeasurer {
 public:
  TextSize Measure(const Font&, const std::string& text) const override {
    return {200.0f * static_cast<float>(text.size()), 600};
  }
};

struct ModelRig {
  Scheduler scheduler;
  SeededRandom random{2024};
  FixedMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  NullForms forms;
  Game game{Services{scheduler, random, measurer, cursor, sound, forms,
                     std::filesystem::temp_directory_path() / "vorlen-bench-no-config"}};

  ModelRig() { game.Load(); }
};

}  // namespace vorlen
