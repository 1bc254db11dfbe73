// The player's inputs as a recording holds them, and a shelf that keeps each
// recorded run as a string: for tests that record runs and play them again.
#pragma once

#include <string>
#include <vector>

#include "core/player_input.h"
#include "recording/recorder.h"
#include "recording/recording.h"

namespace vorlen::testing {

inline PlayerInput PointerIn(float x) {
  return PlayerInput::Pointer(x);
}
inline PlayerInput KeyIn(GameKey key) {
  return PlayerInput::Key(key);
}
inline PlayerInput LaunchIn() {
  return PlayerInput::Of(PlayerInput::Kind::kLaunch);
}
inline PlayerInput ButtonIn(TitleButton button) {
  return PlayerInput::Button(button);
}
inline PlayerInput MenuIn(EscMenuChoice choice) {
  return PlayerInput::Menu(choice);
}
inline PlayerInput PromptIn(EndPromptChoice choice) {
  return PlayerInput::Prompt(choice);
}
inline PlayerInput SettingsIn(const Settings& settings) {
  return PlayerInput::Chosen(settings);
}
inline PlayerInput SettingsClosedIn() {
  return PlayerInput::Of(PlayerInput::Kind::kSettingsClosed);
}
inline PlayerInput AboutClosedIn() {
  return PlayerInput::Of(PlayerInput::Kind::kAboutClosed);
}

// Each recorded run as the text of its file.
class TextShelf final : public RunShelf {
 public:
  void Begin(const std::string& header) override { runs.push_back(header); }
  void Add(const std::string& lines) override { runs.back() += lines; }
  void End(const std::string& lines, const RunResult& result) override {
    runs.back() += lines;
    results.push_back(result);
  }
  std::vector<std::string> runs;
  std::vector<RunResult> results;
};

}  // namespace vorlen::testing
