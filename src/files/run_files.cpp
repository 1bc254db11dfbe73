/*
 * Creates, fills and closes one recording file per run, then thins the folder out. Begin opens a
 * new file and writes its first text, Add appends to it, and End writes the last text, closes the
 * file, may rename it and prunes. fd_ is -1 whenever no file is open, and Add and End then write
 * nothing. Every failure goes through Fail, which closes the file so later writes stop.
 */
#include "files/run_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace vorlen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "run-";
constexpr const char* kExtension = ".vorlen-replay";
constexpr const char* kVictoryMark = "-victory";

std::string UtcText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[40];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string UtcNow() {
  return UtcText("%Y-%m-%dT%H:%M:%SZ");
}

RunFiles::RunFiles(fs::path folder, std::function<std::string()> stamp,
                   std::function<void(const std::string&)> complain)
    : folder_(std::move(folder)), stamp_(std::move(stamp)), complain_(std::move(complain)) {
  // The default stamp is fixed-width digits, so sorting the names as strings sorts them by time,
  // which Prune relies on.
  if (!stamp_) stamp_ = [] { return UtcText("%Y%m%d-%H%M%S"); };
  if (!complain_)
    complain_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

RunFiles::~RunFiles() {
  if (fd_ >= 0) ::close(fd_);
}

void RunFiles::Fail(const std::string& what, const std::error_code& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // said_ keeps the complaint to the first failure; later failures only close the file.
  if (said_) return;
  said_ = true;
  complain_("vorlen: cannot " + what + ": " + why.message() +
            "; the game plays on without recording its runs");
}

void RunFiles::Begin(const std::string& text) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  std::error_code why;
  fs::create_directories(folder_, why);
  if (why) return Fail("make the recordings' folder " + folder_.string(), why);
  const std::string stamp = stamp_();
  // Two runs started in one second get a number after the first.
  for (int n = 1; n < 100 && fd_ < 0; ++n) {
    std::string name = kPrefix + stamp;
    if (n > 1) name.append("-").append(std::to_string(n));
    name += kExtension;
    path_ = folder_ / name;
    // O_EXCL makes open fail with EEXIST when a name is already taken, and the loop then tries the
    // next one (run-S.vorlen-replay, then run-S-2.vorlen-replay, up to -99). O_NOFOLLOW refuses a
    // symbolic link at that name.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const std::error_code error(errno, std::generic_category());
    const fs::path tried = path_;
    path_.clear();
    return Fail("write a recording in " + folder_.string() + " (" + tried.filename().string() + ")",
                error);
  }
  Write(text);
}

void RunFiles::Write(const std::string& text) {
  size_t done = 0;
  while (fd_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 is reported as ENOSPC. An interrupted write is retried, and a short
    // one goes on from where it stopped.
    if (n <= 0)
      return Fail("write the recording " + path_.string(),
                  std::error_code(n < 0 ? errno : ENOSPC, std::generic_category()));
    done += static_cast<size_t>(n);
  }
}

void RunFiles::Add(const std::string& text) {
  Write(text);
}

void RunFiles::End(const std::string& text, bool keep) {
  Write(text);
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (keep) {
    // Kept whatever comes after it.
    std::string name = path_.filename().string();
    // The mark goes before the extension, so run-S.vorlen-replay becomes
    // run-S-victory.vorlen-replay. A failed rename is ignored and leaves the plain name, which
    // Prune may later remove.
    name.insert(name.size() - std::string(kExtension).size(), kVictoryMark);
    std::error_code ignored;
    fs::rename(path_, folder_ / name, ignored);
  }
  path_.clear();
  Prune();
}

void RunFiles::Prune() {
  std::vector<std::string> runs;
  std::error_code why;
  // A listing error ends the scan with no complaint.
  for (fs::directory_iterator it(folder_, why), end; !why && it != end; it.increment(why)) {
    const std::string name = it->path().filename().string();
    // Only run files without the victory mark are counted.
    if (name.rfind(kPrefix, 0) == 0 && EndsWith(name, kExtension) &&
        !EndsWith(name, std::string(kVictoryMark) + kExtension))
      runs.push_back(name);
  }
  if (runs.size() <= static_cast<size_t>(kKeptRuns)) return;
  std::sort(runs.begin(), runs.end());
  // Removes the oldest names until kKeptRuns remain: with 23 runs, indices 0 to 2 go.
  for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(folder_ / runs[i], why);
}

}  // namespace vorlen
