// vorlen-recording-hashes: plays recordings on the model alone, as
// `vorlen --check` does, and prints one line per file with what this build of
// the model saw: the checkpoints played, whether they match the recording's,
// what the run came to and one hash over every checkpoint as played. Built
// with another compiler, optimisation level or processor, the model must
// print the same lines (tests/cross/compilers.sh compares them).
//
//   vorlen-recording-hashes [--each] FILE_OR_FOLDER...
//
// A folder stands for every *.vorlen-replay under it, in name order. --each
// also prints every checkpoint as played, to find where two builds part.
// The status is 0 when every recording checks clean (a file cut off clean as
// far as it goes), 1 when one differs and 2 when one cannot be read.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "recording/replay.h"
#include "recording/replay_text.h"

namespace {

namespace fs = std::filesystem;
using namespace vorlen;

constexpr std::string_view kExtension = ".vorlen-replay";

// FNV-1a over the checkpoints' lines as a recording writes them: every value
// a checkpoint holds, in order.
uint64_t HashOf(const std::vector<Checkpoint>& played) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const Checkpoint& c : played) {
    for (const char ch : CheckpointText(c) + '\n') {
      h ^= static_cast<unsigned char>(ch);
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

std::string Hex(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string Seen(const Checkpoint& c) {
  return "level " + std::to_string(c.level) + " score " + std::to_string(c.score) + " lives " +
         std::to_string(c.lives) + " clock " + c.clock + " seen " + Hex(c.hash);
}

// The files a command-line argument names: itself, or every recording under
// the folder it names, in name order.
std::vector<fs::path> FilesOf(const fs::path& given) {
  std::error_code why;
  if (!fs::is_directory(given, why)) return {given};
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(given, why), end; !why && it != end; it.increment(why)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(kExtension) && it->is_regular_file(why)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Checks one file and prints its line; the status it adds to the program's.
int CheckOne(const fs::path& file, const fs::path& settingsFolder, bool each) {
  const std::string name = file.generic_string();
  Recording recording;
  std::string why;
  if (!ReadRecordingFile(file, recording, why)) {
    std::printf("%s: cannot be read: %s\n", name.c_str(), why.c_str());
    return 2;
  }
  const CheckReport report = CheckRecording(recording, settingsFolder);
  const RunResult& r = report.result;
  const bool cutOff = recording.cutOff.has_value();
  std::string verdict = cutOff ? "clean as far as it goes" : "clean";
  int status = 0;
  if (report.difference) {
    const auto& [recorded, played] = *report.difference;
    verdict = "differs at " + std::to_string(recorded.ms) + " ms (recorded " + Seen(recorded) +
              "; played " + Seen(played) + ")";
    status = 1;
  } else if (!report.resultMatches) {
    verdict = "its end differs (recorded " + std::string(RunEndWords(recording.result.end)) +
              " level " + std::to_string(recording.result.level) + " score " +
              std::to_string(recording.result.score) + ")";
    status = 1;
  }
  const std::string end = cutOff ? "cut off" : "ended " + std::string(RunEndWords(r.end));
  std::printf("%s: %zu checkpoints, %s, %s, level %d score %lld lives %d clock %s, played %s\n",
              name.c_str(), report.played.size(), verdict.c_str(), end.c_str(), r.level,
              static_cast<long long>(r.score), r.lives, r.clock.c_str(),
              Hex(HashOf(report.played)).c_str());
  if (each)
    for (const Checkpoint& c : report.played) std::printf("  %s\n", CheckpointText(c).c_str());
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool each = false;
  std::vector<fs::path> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--each")
      each = true;
    else
      given.emplace_back(arg);
  }
  if (given.empty()) {
    std::fprintf(stderr, "usage: vorlen-recording-hashes [--each] FILE_OR_FOLDER...\n");
    return 2;
  }
  // The check's game reads its settings from a folder of its own that holds
  // none: the defaults, then each recording's own put in force.
  std::string folder = (fs::temp_directory_path() / "vorlen-hashes-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("vorlen-recording-hashes: cannot make a settings folder");
    return 2;
  }
  int status = 0;
  size_t checked = 0;
  for (const fs::path& g : given) {
    for (const fs::path& file : FilesOf(g)) {
      status = std::max(status, CheckOne(file, folder, each));
      ++checked;
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (checked == 0) {
    std::fprintf(stderr, "vorlen-recording-hashes: no recordings found\n");
    return 2;
  }
  return status;
}
