#include "settings/config_location.h"

#include <unistd.h>

#include <system_error>

#include "settings/config.h"

#ifndef VORLEN_DATA_FROM_BIN
#define VORLEN_DATA_FROM_BIN "../share/vorlen"
#endif

namespace vorlen {

namespace fs = std::filesystem;

namespace {
constexpr const char* kConfigFile = "Config.ini";
}  // namespace

fs::path InstalledDataFolder(const fs::path& programFolder) {
  // The build sets the path from its install folders (bin and share/vorlen by
  // default; games and share/games/vorlen for the Debian package).
  return (programFolder / VORLEN_DATA_FROM_BIN).lexically_normal();
}

bool RunsInstalled(const fs::path& programFolder) {
  std::error_code ec;
  return fs::is_directory(InstalledDataFolder(programFolder), ec);
}

fs::path DataFolderFor(const fs::path& programFolder) {
  return RunsInstalled(programFolder) ? InstalledDataFolder(programFolder) : programFolder;
}

fs::path ChooseConfigPath(const fs::path& programFolder, bool besideProgram,
                          const ConfigEnvironment& env) {
  if (besideProgram) return programFolder / kConfigFile;
  fs::path base;
  if (fs::path xdg = env.xdgConfigHome; xdg.is_absolute())
    base = xdg;
  else if (fs::path home = env.home; home.is_absolute())
    base = home / ".config";
  else
    return programFolder / kConfigFile;
  return base / "vorlen" / kConfigFile;
}

bool FolderWritable(const fs::path& folder) {
  // access() rather than the permission bits: it answers for this process,
  // root and read-only file systems included.
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path ConfigPathFor(const fs::path& programFolder) {
  // An installed game keeps its settings per player, whoever may write its folder.
  const bool beside = !RunsInstalled(programFolder) && FolderWritable(programFolder);
  return ChooseConfigPath(programFolder, beside, CurrentConfigEnvironment());
}

fs::path ConfigSourceFor(const fs::path& savePath, const fs::path& programFolder) {
  if (FileExists(savePath)) return savePath;
  const fs::path beside = programFolder / kConfigFile;
  return FileExists(beside) ? beside : savePath;
}

}  // namespace vorlen
