// Config.ini: the four player settings, five lines of text in the file that
// settings/config_location.h chooses.
#pragma once

#include <chrono>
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

// Reads the settings that an existing Config.ini holds, as ReadConfig reads
// them into settings of a game just started. False, with `settings` left
// alone, when there is no regular file of that name that can be read whole: a
// missing file, a folder, a named pipe or a device, a file that cannot be
// opened or is longer than a few KiB.
bool ReadExistingConfig(const std::filesystem::path& path, Settings& settings);

// The settings a game saves when another game may have saved since it read
// the file: each setting it changed since `known` (what the file held when
// it read it or last saved it) as it has it now (`mine`), every other as the
// file holds it now (`onFile`). A setting changed and changed back counts as
// unchanged.
Settings KeepOthersChanges(const Settings& known, const Settings& mine, const Settings& onFile);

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

// An exclusive lock on the folder that holds Config.ini (flock on the folder
// itself, so no file is left beside the settings), held by one game's save at
// a time so that two games saving at once do not read the file before the
// other has written it. The lock is waited for at most `wait`; a lock that
// cannot be taken in that time (another game stopped in the middle of its
// save) or at all (a file system without flock) is not held, and the save
// goes on without it. It is let go when the object goes, or when the
// process ends however it ends.
class SettingsFolderLock {
 public:
  SettingsFolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait);
  ~SettingsFolderLock();
  SettingsFolderLock(const SettingsFolderLock&) = delete;
  SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace vorlen
