// A game with no desktop, for the model's benchmarks: a virtual clock, fixed
// draws, text of fixed size and services that do nothing. The program folder
// holds no Config.ini, so the settings are the defaults (sound on, simple mode)
// and nothing is written.
#pragma once

#include <filesystem>
#include <string>

#include "common/rig.h"
#include "core/game.h"

namespace vorlen {

class FixedMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font&, const std::string& text) const override {
    return {200.0f * static_cast<float>(text.size()), 600};
  }
  static const FixedMeasurer& Instance() {
    static const FixedMeasurer measurer;
    return measurer;
  }
};

// The tests' rig with services that do nothing, loaded.
struct ModelRig : testing::QuietRig {
  explicit ModelRig(const TextMeasurer& measurer = FixedMeasurer::Instance(), uint64_t seed = 2024)
      : testing::QuietRig(std::filesystem::temp_directory_path() / "vorlen-bench-no-config",
                          measurer, seed) {
    game.StartUp();
  }
};

}  // namespace vorlen
