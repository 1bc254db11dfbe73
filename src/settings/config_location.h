// Where Config.ini is kept: beside the program when the program's folder can be
// written, otherwise in the player's own configuration folder
// ($XDG_CONFIG_HOME/vorlen, or ~/.config/vorlen), as for an installed game.
#pragma once

#include <filesystem>
#include <string>

namespace vorlen {

// The parts of the environment the choice depends on.
struct ConfigEnvironment {
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME; empty when unset
  std::string home;           // the player's home folder; empty when unknown
};

// The settings file for a program in `programFolder`. Pure: the caller says
// whether the folder can be written and what the environment holds.
// An $XDG_CONFIG_HOME that is not an absolute path is ignored. With neither a
// usable $XDG_CONFIG_HOME nor a home folder the file stays beside the program.
std::filesystem::path ChooseConfigPath(const std::filesystem::path& programFolder,
                                       bool folderWritable, const ConfigEnvironment& env);

// True when this process may create files in `folder`.
bool FolderWritable(const std::filesystem::path& folder);

// $XDG_CONFIG_HOME and the home folder ($HOME, or the password database's) of this process.
ConfigEnvironment CurrentConfigEnvironment();

// ChooseConfigPath with this process's view of the folder and the environment.
std::filesystem::path ConfigPathFor(const std::filesystem::path& programFolder);

}  // namespace vorlen
