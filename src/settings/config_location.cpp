#include "settings/config_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vorlen {

namespace fs = std::filesystem;

fs::path ChooseConfigPath(const fs::path& programFolder, bool folderWritable,
                          const ConfigEnvironment& env) {
  if (folderWritable) return programFolder / "Config.ini";
  fs::path base;
  if (fs::path xdg = env.xdgConfigHome; xdg.is_absolute())
    base = xdg;
  else if (fs::path home = env.home; home.is_absolute())
    base = home / ".config";
  else
    return programFolder / "Config.ini";
  return base / "vorlen" / "Config.ini";
}

bool FolderWritable(const fs::path& folder) {
  // access() rather than the permission bits: it answers for this process,
  // root and read-only file systems included.
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

ConfigEnvironment CurrentConfigEnvironment() {
  ConfigEnvironment env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) env.xdgConfigHome = xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    env.home = home;
  } else {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      env.home = found->pw_dir;
  }
  return env;
}

fs::path ConfigPathFor(const fs::path& programFolder) {
  return ChooseConfigPath(programFolder, FolderWritable(programFolder), CurrentConfigEnvironment());
}

}  // namespace vorlen
