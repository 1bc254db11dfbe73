// The command line's recordings: --check FILE (checked with no display at
// all) and --replay FILE (read before any window system is opened).
#pragma once

#include <filesystem>
#include <optional>

#include "app/game_window.h"
#include "recording/recording.h"

namespace vorlen {

// The statuses of --check.
inline constexpr int kCheckMatches = 0;
inline constexpr int kCheckDiffers = 1;
inline constexpr int kCheckUnreadable = 2;
// Checked clean as far as it goes, but cut off before its run's end. (3 and
// 4 are the game's own for a display that cannot be opened or goes away.)
inline constexpr int kCheckCutOff = 5;

// Checks the recording at `path` as fast as the model goes and prints what
// its run came to and the first checkpoint that differs, if any, or where a
// file cut off stops. Returns the status to exit with. The check's game keeps its settings as a
// game run from `programFolder` does (it reads them, then puts the recording's in force).
int CheckCommand(const char* path, const std::filesystem::path& programFolder);

// Lists the recordings in `folder` for --recordings, newest first, one line
// each: its file's name, when it was recorded, how its run ended (or that
// the file is cut off), the level, score, lives and length, and whether it
// checks clean; "no recordings yet in FOLDER" when there are none. Returns
// the status to exit with (0).
int RecordingsCommand(const std::filesystem::path& folder,
                      const std::filesystem::path& programFolder);

// Reads the recording at `path` for --replay; false, having said why in one
// line on standard error, when it cannot be read.
bool ReadForPlayback(const char* path, Recording& recording);

// The window's options: a recording played, or every run recorded in the
// player's folder.
GameWindow::Options WindowOptions(const Recording* playback);

}  // namespace vorlen
