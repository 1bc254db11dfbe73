// libFuzzer target for the reader of recorded runs: any bytes at all are read
// without a crash, a hang or a large allocation, and a recording it accepts
// plays through its check. (fuzz/build.sh builds it; the tests replay the
// corpus in fuzz/corpus/replay through fuzz/replay_main.cpp.)
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "recording/replay.h"
#include "recording/replay_text.h"

namespace {

// The program folder of the checks' game: an empty folder of the fuzzer's
// own, so that no settings file is read, removed when the fuzzer ends.
class SettingsFolder {
 public:
  SettingsFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorlen-fuzz-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~SettingsFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vorlen::Recording recording;
  std::string why;
  if (!vorlen::ParseRecording(text, recording, why)) {
    if (why.empty() || why.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
  }
  // Played through only while that stays quick for the fuzzer: up to two
  // minutes of the run's clock (a run of an hour takes a good part of a second).
  // A file cut off plays to the latest moment it names, a draw's as well as an input's.
  const int64_t last = recording.endMs.value_or(recording.cutOff ? recording.cutOff->ms : 0);
  static const SettingsFolder settings;
  if (last <= 120'000) vorlen::CheckRecording(recording, settings.Path());
  return 0;
}
