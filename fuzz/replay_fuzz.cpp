// libFuzzer target for the reader of recorded runs: any bytes at all are read
// without a crash, a hang or a large allocation, and a recording it accepts
// plays through its check. (fuzz/build.sh builds it; the tests replay the
// corpus in fuzz/corpus/replay through fuzz/replay_main.cpp.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/replay.h"
#include "core/replay_text.h"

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
  const int64_t last =
      recording.endMs.value_or(recording.events.empty() ? 0 : recording.events.back().ms);
  if (last <= 120'000) vorlen::CheckRecording(recording);
  return 0;
}
