// Stand-ins for the desktop: fixed text sizes, and recorders for the pointer,
// sound and pop-up windows, plus a game built on them with a virtual clock.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game.h"

namespace vorlen::testing {

// Labels measure as they were designed: 600 high for the large captions,
// 540 for the pause caption, 240 for the extra-ball notice; 200 twips a character wide.
class DesignMeasurer final : public TextMeasurer {
 public:
  TextSize Measure(const Font& font, const std::string& text) const override {
    float height = font.size >= 26 ? 600 : font.size >= 24 ? 540 : 240;
    return {200.0f * static_cast<float>(text.size()), height};
  }
};

class RecordingCursor final : public CursorService {
 public:
  void Confine(const PixelRect& r) override {
    confined = r;
    isConfined = true;
    ++confineCalls;
  }
  void Release() override { isConfined = false; }
  void SetPosition(int32_t x, int32_t y) override { positions.push_back({x, y, x + 1, y + 1}); }
  bool GameWindowInFront() const override { return inFront; }
  void UseGamePointer(bool game) override { gamePointer = game; }

  PixelRect confined;
  bool isConfined = false;
  int confineCalls = 0;
  bool inFront = true;
  bool gamePointer = false;
  std::vector<PixelRect> positions;
};

class RecordingSound final : public SoundService {
 public:
  void Play(int n) override { played.push_back(n); }
  void Stop() override { played.push_back(0); }
  std::vector<int> played;
};

class RecordingForms final : public FormHost {
 public:
  void ShowEscMenu() override { shown.push_back("menu"); }
  void ShowEndPrompt() override { shown.push_back("prompt"); }
  void ShowSettings() override { shown.push_back("settings"); }
  void ShowAbout() override { shown.push_back("about"); }
  void CloseMainWindow() override { shown.push_back("close"); }
  void Refresh() override { ++refreshes; }
  std::vector<std::string> shown;
  int refreshes = 0;
};

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorlen-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A game on a virtual clock with recording services. Load() is left to the test.
struct TestRig {
  TempFolder folder;
  Scheduler scheduler;
  SeededRandom random{12345};
  DesignMeasurer measurer;
  RecordingCursor cursor;
  RecordingSound sound;
  RecordingForms forms;
  Game game{Services{scheduler, random, measurer, cursor, sound, forms, folder.Path()}};
};

}  // namespace vorlen::testing
