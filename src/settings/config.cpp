#include "settings/config.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/numeric.h"

namespace vorlen {

namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

namespace {

// The first five lines of the text. A line ends at CR LF, at LF alone or at
// CR alone; lines the text does not have are empty.
std::array<std::string_view, 5> FiveLines(std::string_view text) {
  std::array<std::string_view, 5> lines;
  size_t pos = 0;
  for (auto& line : lines) {
    if (pos >= text.size()) break;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

// Five settings lines need a few dozen bytes; blanks around the numbers
// leave plenty of room within this. A longer file is not a settings file.
constexpr size_t kMaxConfigBytes = 4096;

// What opening Config.ini found.
enum class FileRead { kMissing, kDamaged, kRead };

// Reads a regular file of at most kMaxConfigBytes into `bytes`. A folder, a
// named pipe, a device or a socket named Config.ini counts as missing: it is
// opened without waiting for a writer or taking a terminal, and looked at
// before anything is read from it. A regular file that cannot be opened or
// read, or is too long, is damaged.
FileRead ReadSmallRegularFile(const fs::path& path, std::string& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? FileRead::kDamaged
                                                               : FileRead::kMissing;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileRead::kMissing;
  }
  // One byte more than allowed tells a file that is too long.
  char buffer[kMaxConfigBytes + 1];
  size_t done = 0;
  bool ok = true;
  while (done < sizeof buffer) {
    const ssize_t n = read(fd, buffer + done, sizeof buffer - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok || done > kMaxConfigBytes) return FileRead::kDamaged;
  bytes.assign(buffer, done);
  return FileRead::kRead;
}

// The last character of a line as a digit; anything else, and an empty line, is 0.
int16_t LastDigit(std::string_view line) {
  if (line.empty()) return 0;
  char c = line.back();
  return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : 0;
}

template <typename T>
void Clamp(T& value, int low, int high, T fallback) {
  if (value < low || value > high) value = fallback;
}

void ClampAll(Settings& s) {
  Clamp<int16_t>(s.ballColor, 1, kBallColours, 1);
  Clamp<int16_t>(s.boardStyle, 1, kPaddleStyles, 1);
  Clamp<int16_t>(s.soundEffect, 0, 1, 1);
  Clamp<int16_t>(s.gameMode, 0, 1, 1);
}

}  // namespace

void ParseConfig(std::string_view bytes, Settings& s) {
  const auto lines = FiveLines(bytes);
  s.ballColor = LastDigit(lines[1]);
  const std::string_view style = lines[2];
  const size_t eq = style.find('=');
  if (auto v = ParseInteger16(eq == std::string_view::npos ? style : style.substr(eq + 1)))
    s.boardStyle = *v;
  s.soundEffect = LastDigit(lines[3]);
  s.gameMode = LastDigit(lines[4]);
  ClampAll(s);
}

void ReadConfig(const fs::path& path, Settings& s) {
  // No attribute reset is needed to read here: a read-only file reads as
  // it is, and the save replaces it whatever its permissions.
  std::string bytes;
  switch (ReadSmallRegularFile(path, bytes)) {
    case FileRead::kMissing:
      s.soundEffect = 1;
      ClampAll(s);
      return;
    case FileRead::kDamaged:  // reads as five empty lines
      ParseConfig({}, s);
      return;
    case FileRead::kRead:
      ParseConfig(bytes, s);
      return;
  }
}

bool ReadExistingConfig(const fs::path& path, Settings& settings) {
  std::string bytes;
  if (ReadSmallRegularFile(path, bytes) != FileRead::kRead) return false;
  Settings onFile;  // as a game just started has them: all 0
  ParseConfig(bytes, onFile);
  settings = onFile;
  return true;
}

Settings KeepOthersChanges(const Settings& known, const Settings& mine, const Settings& onFile) {
  const auto pick = [](int16_t known, int16_t mine, int16_t onFile) {
    return mine != known ? mine : onFile;
  };
  return {pick(known.ballColor, mine.ballColor, onFile.ballColor),
          pick(known.boardStyle, mine.boardStyle, onFile.boardStyle),
          pick(known.soundEffect, mine.soundEffect, onFile.soundEffect),
          pick(known.gameMode, mine.gameMode, onFile.gameMode)};
}

std::string ConfigText(const Settings& s) {
  return "[Config]\r\nballColor=" + std::to_string(s.ballColor) +
         "\r\nboardStyle=" + std::to_string(s.boardStyle) +
         "\r\nsoundeffect=" + std::to_string(s.soundEffect) +
         "\r\ngamemode=" + std::to_string(s.gameMode) + "\r\n";
}

namespace {

constexpr std::string_view kTempPrefix = ".Config.ini.";
constexpr size_t kTempNameLength = kTempPrefix.size() + 6;  // mkstemp's XXXXXX

// Removes the temporary files that saves cut off by a killed or crashed game
// left beside Config.ini. A save finishes within milliseconds, so a temporary
// file older than a minute belongs to no save still running.
void RemoveStaleTemps(const fs::path& folder) {
  std::error_code ec;
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != kTempNameLength || !name.starts_with(kTempPrefix)) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
    const auto written = fs::last_write_time(it->path(), fileEc);
    if (!fileEc && written < staleBefore) fs::remove(it->path(), fileEc);
  }
}

}  // namespace

bool WriteConfig(const fs::path& path, const Settings& s, std::error_code* why) {
  const auto fail = [why](std::error_code reason) {
    if (why) *why = reason;
    return false;
  };
  // Only a settings file of our own, or none, is replaced: a folder, a named
  // pipe or a device of that name is left alone.
  std::error_code ec;
  const fs::file_status existing = fs::status(path, ec);
  if (fs::is_directory(existing)) return fail(std::make_error_code(std::errc::is_a_directory));
  if (fs::exists(existing) && !fs::is_regular_file(existing))
    return fail(std::make_error_code(std::errc::file_exists));

  const std::string text = ConfigText(s);

  // Write beside the file and rename over it, so the old settings stay whole
  // until the new ones are complete on disk.
  std::string tmpl = (path.parent_path() / (std::string(kTempPrefix) + "XXXXXX")).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return fail(std::error_code(errno, std::generic_category()));
  fchmod(fd, 0644);
  int error = 0;
  for (size_t done = 0; !error && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      error = errno;
    else if (n == 0)
      error = EIO;
    else
      done += static_cast<size_t>(n);
  }
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(tmpl.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    unlink(tmpl.c_str());
    return fail(std::error_code(error, std::generic_category()));
  }
  RemoveStaleTemps(path.parent_path());
  return true;
}

SettingsFolderLock::SettingsFolderLock(const fs::path& folder, std::chrono::milliseconds wait) {
  fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // A save holds the lock for the few milliseconds of one small write; the
  // wait is polled so that it has an end.
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

SettingsFolderLock::~SettingsFolderLock() {
  if (fd_ >= 0) close(fd_);  // lets the lock go
}

}  // namespace vorlen
