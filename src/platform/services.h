// What the game asks of the desktop, as interfaces: the mouse pointer and its
// confinement, sound playback and the windows (the pop-ups among them). The
// Qt layer implements them for real; tests use recording fakes.
#pragma once

#include <cstdint>
#include <string>

namespace vorlen {

// The game's sounds (audio/sound_table.h, above this layer, names them).
enum class Sound : int16_t;

// A rectangle of screen pixels; right and bottom are exclusive.
struct PixelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class CursorService {
 public:
  virtual ~CursorService() = default;
  // Holds the pointer inside `rect` (screen pixels).
  virtual void Confine(const PixelRect& rect) = 0;
  // Frees the pointer again.
  virtual void Release() = 0;
  // Puts the pointer at a screen position.
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  // True when the game window is the active window on the desktop.
  virtual bool GameWindowInFront() const = 0;
  // true: the game's own pointer picture; false: the default pointer.
  virtual void UseGamePointer(bool game) = 0;
};

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts `sound` and returns at once, cutting off any sound that is
  // playing. A sound that could not be loaded, or a number that names no
  // sound, plays nothing and stops the one playing.
  virtual void Play(Sound sound) = 0;
  // Stops the sound that is playing, if any.
  virtual void Stop() = 0;
};

// The game's windows: the pop-ups, opened without waiting (Show returns at
// once and the pop-up calls back into the game when the player clicks its
// buttons), and the main window's close and repaint.
class WindowService {
 public:
  virtual ~WindowService() = default;
  virtual void ShowEscMenu() = 0;
  virtual void ShowEndPrompt() = 0;
  virtual void ShowSettings() = 0;
  virtual void ShowAbout() = 0;
  // Closes the main window: the game shuts down and the program ends.
  virtual void CloseMainWindow() = 0;
  // Repaints the main window now.
  virtual void Refresh() = 0;
};

// Services that do nothing, for a game without a desktop.
class NullCursor final : public CursorService {
 public:
  void Confine(const PixelRect&) override {}
  void Release() override {}
  void SetPosition(int32_t, int32_t) override {}
  bool GameWindowInFront() const override { return true; }
  void UseGamePointer(bool) override {}
};

class NullSound final : public SoundService {
 public:
  void Play(Sound) override {}
  void Stop() override {}
};

class NullWindows final : public WindowService {
 public:
  void ShowEscMenu() override {}
  void ShowEndPrompt() override {}
  void ShowSettings() override {}
  void ShowAbout() override {}
  void CloseMainWindow() override {}
  void Refresh() override {}
};

}  // namespace vorlen
