#include "settings/settings_store.h"

#include <cstdio>
#include <system_error>

#include "settings/config_location.h"

namespace vorlen {

std::filesystem::path SettingsStore::Path() const {
  // Chosen once, at the first use (the load at start-up), so the save at the
  // end goes to the file the settings were read from.
  if (path_.empty()) path_ = ConfigPathFor(programFolder_);
  return path_;
}

void SettingsStore::Load(Settings& settings) {
  ReadConfig(ConfigSourceFor(Path(), programFolder_), settings);
  known_ = settings;
}

bool SettingsStore::Save(const Settings& settings) {
  const std::filesystem::path path = Path();
  std::error_code folderError;
  std::filesystem::create_directories(path.parent_path(), folderError);
  // Read, merge and write under the lock, so that a game saving at the same
  // moment reads the file only once this one has replaced it.
  const SettingsFolderLock lock(path.parent_path(), kLockWait);
  Settings onFile;
  const Settings toWrite = known_ && ReadExistingConfig(path, onFile)
                               ? KeepOthersChanges(*known_, settings, onFile)
                               : settings;
  std::error_code why;
  if (WriteConfig(path, toWrite, &why)) {
    // What this game has now is what it last saved: a setting another game
    // wrote stays unchanged for this one until it changes it itself.
    known_ = settings;
    return true;
  }
  // A folder that could not be made says more than the file that then could not be.
  if (folderError) why = folderError;
  std::fprintf(stderr, "vorlen: the settings could not be saved to %s: %s\n", path.c_str(),
               why.message().c_str());
  return false;
}

}  // namespace vorlen
