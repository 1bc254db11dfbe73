#include "app/replay_command.h"

#include <cstdio>
#include <string>

#include "files/player_folders.h"
#include "recording/replay.h"
#include "recording/replay_text.h"

namespace vorlen {

namespace {

std::string Describe(const Checkpoint& c) {
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(c.hash));
  return "level " + std::to_string(c.level) + ", score " + std::to_string(c.score) + ", lives " +
         std::to_string(c.lives) + ", clock " + c.clock + " (seen " + hash + ")";
}

std::string Describe(const RunResult& r) {
  return "level " + std::to_string(r.level) + ", score " + std::to_string(r.score) + ", lives " +
         std::to_string(r.lives) + ", clock " + r.clock + ", ended: " + RunEndWords(r.end);
}

bool Read(const char* path, Recording& recording) {
  std::string why;
  if (ReadRecordingFile(path, recording, why)) {
    if (recording.gameVersion != VORLEN_VERSION)
      std::fprintf(stderr,
                   "vorlen: %s was recorded by vorlen %s; this is vorlen %s, whose rules play it "
                   "and may see it differ\n",
                   path, recording.gameVersion.c_str(), VORLEN_VERSION);
    return true;
  }
  std::fprintf(stderr, "vorlen: cannot read the recording %s: %s\n", path, why.c_str());
  return false;
}

}  // namespace

int CheckCommand(const char* path, const std::filesystem::path& programFolder) {
  Recording recording;
  if (!Read(path, recording)) return kCheckUnreadable;
  const CheckReport report = CheckRecording(recording, programFolder);
  std::printf("%s\n", Describe(report.result).c_str());
  if (report.difference) {
    const auto& [recorded, played] = *report.difference;
    std::printf("first difference at %lld ms: recorded %s; played %s\n",
                static_cast<long long>(recorded.ms), Describe(recorded).c_str(),
                Describe(played).c_str());
    return kCheckDiffers;
  }
  if (!recording.endMs)
    std::printf("the recording stops before its run's end (the game did not close it)\n");
  if (!report.resultMatches) {
    std::printf("the end differs: recorded %s\n", Describe(recording.result).c_str());
    return kCheckDiffers;
  }
  std::printf("every checkpoint matches (%d)\n", report.checkpoints);
  return kCheckMatches;
}

bool ReadForPlayback(const char* path, Recording& recording) {
  return Read(path, recording);
}

GameWindow::Options WindowOptions(const Recording* playback) {
  GameWindow::Options options;
  if (playback != nullptr)
    options.playback = playback;
  else
    options.replays = PlayerReplayFolder();
  return options;
}

}  // namespace vorlen
