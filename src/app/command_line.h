// The game's command line, read before any window system is opened: the
// game's own options, and Qt's, which are handed on to Qt as they were given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlen {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool recordings = false;             // --recordings
  std::optional<std::string> display;  // --display NAME (also Qt's own -display)
  std::optional<std::string> check;    // --check FILE
  std::optional<std::string> replay;   // --replay FILE
  // The program's name and Qt's own options with their values, for QApplication.
  std::vector<std::string> qtArguments;
  // Why the command line was refused, in one line; empty when it was taken.
  std::string error;
};

// Reads `arguments` (the program's name first). Options are spelled with one
// dash or two, their values next or after "=": -platform xcb, --display=:1.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace vorlen
