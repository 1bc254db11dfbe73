// Where the game's files are. A game run from its build folder (or any folder
// holding the program and its `sounds`) keeps everything beside the program:
// its sounds and, when that folder can be written, Config.ini. An installed
// game (<prefix>/bin/vorlen with its data in <prefix>/share/vorlen, or the
// Debian package's /usr/games/vorlen with /usr/share/games/vorlen) reads its
// sounds from the data folder and keeps Config.ini in the player's own
// configuration folder ($XDG_CONFIG_HOME/vorlen, or ~/.config/vorlen).
#pragma once

#include <filesystem>

#include "files/player_folders.h"

namespace vorlen {

// The data folder of a game installed with its program in `programFolder`
// (<prefix>/share/vorlen for <prefix>/bin, as the build's install folders
// say), whether it exists or not.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// True when the program runs from an installation: its data folder is there.
bool RunsInstalled(const std::filesystem::path& programFolder);

// The folder whose `sounds` folder holds the game's sounds: the data folder of
// an installed game, else the program's own folder.
std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder);

// The settings file for a program in `programFolder`. Pure: the caller says
// whether the file may be kept beside the program (a game not installed, in a
// folder it can write) and what the environment holds. Otherwise it goes in
// the player's configuration folder; an $XDG_CONFIG_HOME that is not an
// absolute path is ignored. With neither a usable $XDG_CONFIG_HOME nor a home
// folder the file stays beside the program.
std::filesystem::path ChooseConfigPath(const std::filesystem::path& programFolder,
                                       bool besideProgram, const ConfigEnvironment& env);

// True when this process may create files in `folder`.
bool FolderWritable(const std::filesystem::path& folder);

// ChooseConfigPath with this process's view of the program's place, its
// folder and the environment: where the settings are saved.
std::filesystem::path ConfigPathFor(const std::filesystem::path& programFolder);

// The file the settings are read from at start: `savePath` itself; or, while
// that file does not exist yet, Config.ini beside the program when there is
// one there (put by the player or a packager, or kept by an older version).
std::filesystem::path ConfigSourceFor(const std::filesystem::path& savePath,
                                      const std::filesystem::path& programFolder);

}  // namespace vorlen
