// Where the player's settings are kept: read at start-up, saved when the
// window closes, both from the one file chosen at the first use.
#pragma once

#include <filesystem>

#include "settings/config.h"

namespace vorlen {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path programFolder)
      : programFolder_(std::move(programFolder)) {}

  // The file the settings are saved to, chosen once at the first call.
  std::filesystem::path Path() const;
  // Reads the settings into `settings`; a player's first start reads the file
  // beside the program, if any.
  void Load(Settings& settings) const;
  // Writes the settings, making the player's configuration folder if need be.
  // A save that fails says so on standard error, naming the file and the
  // reason, and returns false; the old file, if any, is left whole.
  bool Save(const Settings& settings) const;

 private:
  std::filesystem::path programFolder_;
  mutable std::filesystem::path path_;
};

}  // namespace vorlen
