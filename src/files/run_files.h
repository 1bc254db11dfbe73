// A folder of run files: one file per run, named by the moment it began
// ("run-20261213-213000.vorlen-replay"), written as the run is played. The
// newest kKeptRuns are kept, and every file kept for good (marked
// "-victory"). A folder that cannot be written says so once, in one line,
// and the caller goes on without its files. What the files hold is the
// caller's: this knows only their names and how they are written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace vorlen {

inline constexpr int kKeptRuns = 20;

// The moment now in UTC: "2026-12-13T21:30:00Z".
std::string UtcNow();

class RunFiles {
 public:
  // `stamp` names each new file (UTC, fixed width, so names sort by age);
  // `complain` takes the one line said when the folder cannot be written.
  explicit RunFiles(std::filesystem::path folder, std::function<std::string()> stamp = nullptr,
                    std::function<void(const std::string&)> complain = nullptr);
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // A new file, its first text `text`.
  void Begin(const std::string& text);
  // More text at the end of the current file.
  void Add(const std::string& text);
  // The last text of the current file, which is then closed; `keep` keeps it
  // for good, whatever comes after it. The oldest others beyond kKeptRuns go.
  void End(const std::string& text, bool keep);

  // The file being written; empty when none is.
  const std::filesystem::path& Current() const { return path_; }

 private:
  void Write(const std::string& text);
  void Fail(const std::string& what, const std::error_code& why);
  void Prune();

  std::filesystem::path folder_;
  std::function<std::string()> stamp_;
  std::function<void(const std::string&)> complain_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool said_ = false;
};

}  // namespace vorlen
