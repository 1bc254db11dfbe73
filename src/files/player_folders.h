// The player's own folders, as the environment names them: the configuration
// home that Config.ini goes to (settings/config_location.h chooses within it)
// and the data home that the recordings of the runs go to.
#pragma once

#include <filesystem>
#include <string>

namespace vorlen {

// The parts of the environment the settings file's place depends on.
struct ConfigEnvironment {
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME; empty when unset
  std::string home;           // the player's home folder; empty when unknown
};

// $XDG_CONFIG_HOME and the home folder ($HOME, or the password database's) of this process.
ConfigEnvironment CurrentConfigEnvironment();

// The folder the player's recordings go to: $XDG_DATA_HOME/vorlen/replays
// (~/.local/share/vorlen/replays by default).
std::filesystem::path PlayerReplayFolder();

}  // namespace vorlen
