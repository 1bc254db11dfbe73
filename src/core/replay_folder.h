// The player's recordings: a file per run in $XDG_DATA_HOME/vorlen/replays
// (~/.local/share/vorlen/replays by default), written as the run is played.
// The newest kKeptRuns are kept, and every victory. A folder that cannot be
// written says so once, in one line on standard error, and the game plays on.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/replay.h"

namespace vorlen {

inline constexpr int kKeptRuns = 20;

// The folder the player's recordings go to, from the environment.
std::filesystem::path PlayerReplayFolder();

// The moment now in UTC: "2026-12-13T21:30:00Z".
std::string UtcNow();

class ReplayFolder final : public RunShelf {
 public:
  // `stamp` names each new file (UTC, fixed width, so names sort by age);
  // `complain` takes the one line said when the folder cannot be written.
  explicit ReplayFolder(std::filesystem::path folder, std::function<std::string()> stamp = nullptr,
                        std::function<void(const std::string&)> complain = nullptr);
  ~ReplayFolder() override;
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  void Begin(const std::string& header) override;
  void Add(const std::string& lines) override;
  void End(const std::string& lines, const RunResult& result) override;

  // The file of the run being recorded; empty when none is.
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
