#include "app/replay_command.h"

#include <algorithm>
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

// What the run came to; in a file cut off, only as far as it goes: how the
// run ended is not in the file.
std::string Describe(const RunResult& r, bool cutOff) {
  return "level " + std::to_string(r.level) + ", score " + std::to_string(r.score) + ", lives " +
         std::to_string(r.lives) + ", clock " + r.clock +
         (cutOff ? std::string(", cut off") : std::string(", ended: ") + RunEndWords(r.end));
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
  const bool cutOff = recording.cutOff.has_value();
  std::printf("%s\n", Describe(report.result, cutOff).c_str());
  if (cutOff) std::printf("%s\n", CutOffText(*recording.cutOff).c_str());
  if (report.difference) {
    const auto& [recorded, played] = *report.difference;
    std::printf("first difference at %lld ms: recorded %s; played %s\n",
                static_cast<long long>(recorded.ms), Describe(recorded).c_str(),
                Describe(played).c_str());
    return kCheckDiffers;
  }
  if (!report.resultMatches) {
    std::printf("the end differs: recorded %s\n", Describe(recording.result, false).c_str());
    return kCheckDiffers;
  }
  if (cutOff) {
    // The run may have been looked at once more at the cut's moment than the
    // file had room to say: only the looks the file holds were compared.
    const size_t compared =
        std::min(static_cast<size_t>(report.checkpoints), recording.checkpoints.size());
    std::printf("every checkpoint up to the cut matches (%zu)\n", compared);
    return kCheckCutOff;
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
