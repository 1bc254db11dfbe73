// Any bytes at all as Config.ini: the settings read from them are always in
// range, and saving them and reading the save back gives the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/config.h"

namespace {

void Fail(const char* what, const vorlen::Settings& s) {
  std::fprintf(stderr, "%s: ballColor=%d boardStyle=%d soundeffect=%d gamemode=%d\n", what,
               s.ballColor, s.boardStyle, s.soundEffect, s.gameMode);
  std::abort();
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vorlen::Settings;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // As at start-up: every setting 0 before the file is read.
  Settings s;
  vorlen::ParseConfig(bytes, s);
  if (!InRange(s.ballColor, 1, 6) || !InRange(s.boardStyle, 1, 10) ||
      !InRange(s.soundEffect, 0, 1) || !InRange(s.gameMode, 0, 1))
    Fail("out of range", s);

  // The next start reads exactly what this one saves.
  Settings again;
  vorlen::ParseConfig(vorlen::ConfigText(s), again);
  if (!(again == s)) Fail("changed by a save and a read", again);

  // Only the paddle style can be left as it was; the other three come from
  // the file alone, whatever the game held before.
  Settings before{4, 7, 1, 1};
  vorlen::ParseConfig(bytes, before);
  if (before.ballColor != s.ballColor || before.soundEffect != s.soundEffect ||
      before.gameMode != s.gameMode)
    Fail("depends on the settings held before", before);
  if (before.boardStyle != s.boardStyle && !(before.boardStyle == 7 && s.boardStyle == 1))
    Fail("paddle style from nowhere", before);
  return 0;
}
