#include "settings/settings_store.h"

#include <system_error>

#include "settings/config_location.h"

namespace vorlen {

std::filesystem::path SettingsStore::Path() const {
  // Chosen once, at the first use (the load at start-up), so the save at the
  // end goes to the file the settings were read from.
  if (path_.empty()) path_ = ConfigPathFor(programFolder_);
  return path_;
}

void SettingsStore::Load(Settings& settings) const {
  ReadConfig(ConfigSourceFor(Path(), programFolder_), settings);
}

void SettingsStore::Save(const Settings& settings) const {
  const std::filesystem::path path = Path();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  WriteConfig(path, settings);
}

}  // namespace vorlen
