// The player's recordings on disk: a file per run in the folder
// files/player_folders.h names, written as the run is played through
// files/run_files.h. The newest kKeptRuns are kept, and every victory. A
// folder that cannot be written says so once, in one line on standard error,
// and the game plays on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "files/run_files.h"
#include "recording/recorder.h"
#include "recording/recording.h"

namespace vorlen {

class ReplayFolder final : public RunShelf {
 public:
  // `stamp` names each new file (UTC, fixed width, so names sort by age);
  // `complain` takes the one line said when the folder cannot be written.
  explicit ReplayFolder(std::filesystem::path folder, std::function<std::string()> stamp = nullptr,
                        std::function<void(const std::string&)> complain = nullptr)
      : files_(std::move(folder), std::move(stamp), std::move(complain)) {}

  void Begin(const std::string& header) override { files_.Begin(header); }
  void Add(const std::string& lines) override { files_.Add(lines); }
  // A victory is kept whatever comes after it.
  void End(const std::string& lines, const RunResult& result) override {
    files_.End(lines, result.end == RunEnd::kVictory);
  }

  // The file of the run being recorded; empty when none is.
  const std::filesystem::path& Current() const { return files_.Current(); }

 private:
  RunFiles files_;
};

}  // namespace vorlen
