// Config.ini: the four player settings, five lines of text in the file that
// settings/config_location.h chooses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlen {

// The ball colours and paddle styles there are pictures for, each from 1.
inline constexpr int kBallColours = 6;
inline constexpr int kPaddleStyles = 10;

struct Settings {
  int16_t ballColor = 0;   // 1..kBallColours
  int16_t boardStyle = 0;  // 1..kPaddleStyles
  int16_t soundEffect = 0;
  int16_t gameMode = 0;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// True when `path` names an existing entry that is not a folder.
bool FileExists(const std::filesystem::path& path);

// Reads the settings from `path` into `settings` and brings them into range.
// Fields not given by the file keep the values they had. A missing file turns
// the sound on, and so does a folder, named pipe or device in its place (never
// waited on); a file that cannot be read, or is longer than a few KiB, counts
// as an empty one.
void ReadConfig(const std::filesystem::path& path, Settings& settings);

// The settings read from the bytes of an existing Config.ini, brought into
// range: what ReadConfig does once it has the file's text. Any bytes at all
// are accepted.
void ParseConfig(std::string_view bytes, Settings& settings);

// The five CR LF lines WriteConfig puts in the file.
std::string ConfigText(const Settings& settings);

// Writes the five lines over a regular file or where there is none; anything
// else of that name is left alone and the save fails. The old file stays whole until the new text
// is complete; a read-only file is replaced; a failure leaves the old file and returns false. A
// save that succeeds also removes the temporary files
// (".Config.ini.XXXXXX") older than a minute that a killed game left beside it.
// When the save fails and `why` is given, it is set to the reason.
bool WriteConfig(const std::filesystem::path& path, const Settings& settings,
                 std::error_code* why = nullptr);

}  // namespace vorlen
