// Where the player's settings are kept: read at start-up, saved when the
// window closes, both from the one file chosen at the first use.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "settings/config.h"

namespace vorlen {

class SettingsStore {
 public:
  // How long a save waits for another game's save in the same folder to end.
  static constexpr std::chrono::milliseconds kLockWait{2000};

  explicit SettingsStore(std::filesystem::path programFolder)
      : programFolder_(std::move(programFolder)) {}

  // The file the settings are saved to, chosen once at the first call.
  std::filesystem::path Path() const;
  // Reads the settings into `settings`, and remembers them as the file's; a
  // player's first start reads the file beside the program, if any.
  void Load(Settings& settings);
  // Writes the settings, making the player's configuration folder if need be.
  // Another copy of the game may have saved since this one read the file: the
  // settings changed since the load (or since the last save) are written as
  // `settings` has them, the others as the file holds them now. A file that
  // is missing or cannot be read then (and a store that loaded nothing)
  // takes `settings` whole. One save at a time per folder (a lock on it);
  // the file is replaced as a whole. A save that fails says so on standard
  // error, naming the file and the reason, and returns false; the old file,
  // if any, is left whole.
  bool Save(const Settings& settings);

 private:
  std::filesystem::path programFolder_;
  mutable std::filesystem::path path_;
  // What the file held for this game: read at start, or last saved.
  std::optional<Settings> known_;
};

}  // namespace vorlen
