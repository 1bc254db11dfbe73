/*
 * Reads the XDG and home variables that place the player's configuration and recordings, asking
 * the password database only when HOME is unset or empty.
 */
#include "files/player_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vorlen {

namespace fs = std::filesystem;

ConfigEnvironment CurrentConfigEnvironment() {
  ConfigEnvironment env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) env.xdgConfigHome = xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    env.home = home;
  } else {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the size has no limit, and 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      env.home = found->pw_dir;
  }
  return env;
}

fs::path PlayerReplayFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts; a relative or unset one falls back to HOME.
  if (data != nullptr && data[0] == '/') return fs::path(data) / "vorlen" / "replays";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".local" / "share" / "vorlen" / "replays";
}

}  // namespace vorlen
