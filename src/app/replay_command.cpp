/*
 * Carries out the command-line work on recorded runs: checking one file against the game's rules,
 * listing a folder's runs newest first with a check of each, and reading a file for playback. Read
 * is the path both the check and playback take to load a file. It warns on stderr, without
 * refusing, when the file names another game version. CheckCommand and RecordingLine both run
 * CheckRecording, and for a cut-off file they show the replay's own result, since the file holds
 * no end of its own.
 */
#include "app/replay_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/player_folders.h"
#include "recording/replay.h"
#include "recording/replay_text.h"

namespace vorlen {

namespace {

std::string Describe(const Checkpoint& c) {
  char hash[20];
  // The hash is printed as 16 zero-padded hex digits; the 20-byte buffer holds them and the
  // terminator.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(c.hash));
  return "level " + std::to_string(c.level) + ", score " + std::to_string(c.score) + ", lives " +
         std::to_string(c.lives) + ", clock " + c.clock + " (seen " + hash + ")";
}

// What the run came to; in a file cut off, only as far as it goes: how the
// run ended is not in the file.
std::string Describe(const RunResult& r, bool cutOff) {
  // For a cut-off file, "cut off" stands where the run's end would be named.
  return "level " + std::to_string(r.level) + ", score " + std::to_string(r.score) + ", lives " +
         std::to_string(r.lives) + ", clock " + r.clock +
         (cutOff ? std::string(", cut off") : std::string(", ended: ") + RunEndWords(r.end));
}

// False when the file cannot be read, with the reason on stderr; a version mismatch only warns.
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

// Verdicts are checked in order: a differing checkpoint comes before a differing end, and both
// come before a cut-off file's partial match. The first that holds decides among kCheckDiffers,
// kCheckCutOff and kCheckMatches, and an unreadable file gives kCheckUnreadable.
int CheckCommand(const char* path, const std::filesystem::path& programFolder) {
  Recording recording;
  if (!Read(path, recording)) return kCheckUnreadable;
  const CheckReport report = CheckRecording(recording, programFolder);
  const bool cutOff = recording.cutOff.has_value();
  std::printf("%s\n", Describe(report.result, cutOff).c_str());
  if (cutOff) std::printf("%s\n", CutOffText(*recording.cutOff).c_str());
  if (report.difference) {
    // The pair holds the recorded checkpoint first and the one played second; the time shown is
    // the recorded one's.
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

namespace {

constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kRunExtension = ".vorlen-replay";

// A run file's name without its victory mark, the moment it began first and
// its number in that second after it, for putting the newest first.
std::pair<std::string, int> Age(std::string name) {
  // Callers pass only names that end in the extension, so this cut is in range.
  name = name.substr(0, name.size() - kRunExtension.size());
  const std::string victory = "-victory";
  // A won run's mark is dropped, so it sorts among the others by its stamp and number alone.
  if (name.size() > victory.size() && name.ends_with(victory))
    name.resize(name.size() - victory.size());
  // "run-20261213-213000" and, for a second run begun in that second, "-2".
  const size_t stampEnd = kRunPrefix.size() + 15;
  int number = 1;
  if (name.size() > stampEnd + 1 && name[stampEnd] == '-')
    number = std::atoi(name.c_str() + stampEnd + 1);
  // The min keeps a name shorter than a full stamp from reading past its end.
  return {name.substr(0, std::min(stampEnd, name.size())), number};
}

// A run's length on its clock, "MM:SS".
std::string Length(int64_t ms) {
  char text[24];
  // Minutes are not wrapped: 3,723,000 ms gives "62:03".
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60));
  return text;
}

std::string RecordingLine(const std::filesystem::path& file,
                          const std::filesystem::path& programFolder) {
  const std::string name = file.filename().string();
  Recording recording;
  std::string why;
  // An unreadable file still gets a line, with the reason, so one bad file does not stop the
  // listing.
  if (!ReadRecordingFile(file, recording, why)) return name + ", cannot be read: " + why;
  const CheckReport report = CheckRecording(recording, programFolder);
  const bool cutOff = recording.cutOff.has_value();
  // A cut-off file holds no result of its own, so the replay's stands in for it.
  const RunResult& r = cutOff ? report.result : recording.result;
  std::string line =
      name + ", recorded " + recording.recordedAt + ", " +
      (cutOff ? std::string("cut off") : "ended: " + std::string(RunEndWords(r.end))) + ", level " +
      std::to_string(r.level) + ", score " + std::to_string(r.score) + ", lives " +
      std::to_string(r.lives) + ", length " +
      Length(cutOff ? recording.cutOff->ms : recording.endMs.value_or(0)) + ", ";
  if (report.difference)
    line += "differs at " + std::to_string(report.difference->first.ms) + " ms";
  else if (!report.resultMatches)
    line += "its end differs";
  else
    line += cutOff ? "checks clean as far as it goes" : "checks clean";
  return line;
}

}  // namespace

int RecordingsCommand(const std::filesystem::path& folder,
                      const std::filesystem::path& programFolder) {
  std::vector<std::filesystem::path> files;
  std::error_code why;
  // The error_code form never throws: an error ends the scan, and a missing folder lists as empty.
  for (std::filesystem::directory_iterator it(folder, why), end; !why && it != end;
       it.increment(why)) {
    const std::string name = it->path().filename().string();
    // The length check requires something between prefix and extension.
    if (name.starts_with(kRunPrefix) && name.ends_with(kRunExtension) &&
        name.size() > kRunPrefix.size() + kRunExtension.size())
      files.push_back(it->path());
  }
  if (files.empty()) {
    std::printf("no recordings yet in %s\n", folder.c_str());
    return 0;
  }
  // Pairs compare by stamp first, then by number; sorting in descending order puts the newest
  // first.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return Age(a.filename().string()) > Age(b.filename().string());
  });
  for (const std::filesystem::path& file : files)
    std::printf("%s\n", RecordingLine(file, programFolder).c_str());
  return 0;
}

bool ReadForPlayback(const char* path, Recording& recording) {
  return Read(path, recording);
}

// The recording is only pointed to, so it must outlive the window that uses these options.
GameWindow::Options WindowOptions(const Recording* playback) {
  GameWindow::Options options;
  options.playback = playback;
  // A run taken over from a recording watched is recorded there too.
  options.replays = PlayerReplayFolder();
  return options;
}

}  // namespace vorlen
