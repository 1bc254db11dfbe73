// Stand-ins for the desktop: fixed text sizes, and recorders for the pointer,
// sound and pop-up windows that refuse what the desktop refuses.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/game_probe.h"
#include "core/game.h"

// For cases about files and folders this process may not write: root writes
// wherever it likes, so as root such a case is skipped here, and the ctest
// entry unit.read_only runs it again as an unprivileged user (and fails when
// it cannot).
#define VORLEN_SKIP_AS_ROOT()                                                                   \
  do {                                                                                          \
    if (geteuid() == 0)                                                                         \
      GTEST_SKIP() << "root writes anywhere; unit.read_only runs this as an unprivileged user"; \
  } while (false)

namespace vorlen::testing {

// Labels measure as they were designed: 600 high for the large captions,
// 540 for the pause caption, 240 for the extra-ball notice; 200 twips a character wide.
class DesignMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font& font, const std::string& text) const override {
    float height = font.size >= 26 ? 600 : font.size >= 24 ? 540 : 240;
    return {200.0f * static_cast<float>(text.size()), height};
  }
};

struct PixelPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The pointer as the desktop treats it. A band is held only while the game
// window is in front; one asked for while another window is in front is
// remembered and put in place the moment the game window comes back in front,
// unless it was released meanwhile. Another window coming in front lets the
// pointer go. While a band is held the pointer stays inside it, also when it
// is put somewhere else.
class RecordingCursor final : public CursorService {
 public:
  void Confine(const PixelRect& r) override {
    ++confineCalls;
    if (inFront_)
      Hold(r);
    else
      wanted_ = r;
  }
  void Release() override {
    band_.reset();
    wanted_.reset();
  }
  void SetPosition(int32_t x, int32_t y) override {
    positions.push_back({x, y});
    position_ = Inside({x, y});
  }
  bool GameWindowInFront() const override { return inFront_; }
  void UseGamePointer(bool game) override { gamePointer = game; }

  // Another window comes in front of the game window: the pointer goes free.
  void SendBehind() {
    inFront_ = false;
    band_.reset();
  }
  // The game window is in front again: a band asked for meanwhile is held.
  void BringToFront() {
    inFront_ = true;
    if (wanted_) Hold(*wanted_);
    wanted_.reset();
  }

  bool Held() const { return band_.has_value(); }
  // The band the pointer is held in (empty while it is free).
  PixelRect Band() const { return band_.value_or(PixelRect{}); }
  PixelPoint Position() const { return position_; }

  int confineCalls = 0;
  bool gamePointer = false;
  std::vector<PixelPoint> positions;  // every place the game put the pointer

 private:
  void Hold(const PixelRect& r) {
    band_ = r;
    position_ = Inside(position_);  // a grab pulls the pointer into the band
  }
  PixelPoint Inside(PixelPoint p) const {
    if (!band_) return p;
    return {std::clamp(p.x, band_->left, std::max(band_->left, band_->right - 1)),
            std::clamp(p.y, band_->top, std::max(band_->top, band_->bottom - 1))};
  }

  bool inFront_ = true;
  std::optional<PixelRect> band_;
  std::optional<PixelRect> wanted_;
  PixelPoint position_;
};

class RecordingSound final : public SoundService {
 public:
  void Play(Sound sound) override { played.push_back(static_cast<int>(sound)); }
  void Stop() override { played.push_back(0); }
  std::vector<int> played;
};

// The pop-up windows. A pop-up that opens comes in front of the game window;
// the game window comes back in front only when the test says the desktop
// activated it again (RecordingCursor::BringToFront).
class RecordingWindows final : public WindowService {
 public:
  explicit RecordingWindows(RecordingCursor* desktop = nullptr) : desktop_(desktop) {}
  void ShowEscMenu() override { Show("menu"); }
  void ShowEndPrompt() override { Show("prompt"); }
  void ShowSettings() override { Show("settings"); }
  void ShowAbout() override { Show("about"); }
  void CloseMainWindow() override { shown.push_back("close"); }
  void Refresh() override { ++refreshes; }
  std::vector<std::string> shown;
  int refreshes = 0;

 private:
  // The game lets the pointer go and shows the default pointer before any
  // pop-up opens: a pop-up over a held pointer could not be reached.
  void Show(const char* form) {
    if (desktop_ != nullptr && (desktop_->Held() || desktop_->gamePointer))
      ADD_FAILURE() << "the " << form << " opened over the game's "
                    << (desktop_->Held() ? "held pointer" : "pointer picture");
    shown.push_back(form);
    if (desktop_ != nullptr) desktop_->SendBehind();
  }
  RecordingCursor* desktop_;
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
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file's whole bytes, written or read back.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable (or, given nullopt, unsets it) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The game holds these settings, and its ball and paddle show them.
inline void ExpectSettingsShown(const Game& game, int colour, int style, int sound, int mode) {
  EXPECT_EQ(game.CurrentSettings().ballColor, colour);
  EXPECT_EQ(game.CurrentSettings().boardStyle, style);
  EXPECT_EQ(game.CurrentSettings().soundEffect, sound);
  EXPECT_EQ(game.CurrentSettings().gameMode, mode);
  EXPECT_EQ(Probe(game).ball().Sprite().picture, game.pictures().balls.at(colour));
  EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(style));
}

}  // namespace vorlen::testing
