// The cost of starting a sound: PlaySound only hands a loaded sound to the
// mixer, inside the 10 ms tick. Runs on SDL's dummy audio driver, so no sound
// card is needed; the mixing work happens on SDL's own thread either way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/qt/sdl_sound.h"

namespace {

std::filesystem::path GameFolder() {
  // The benchmark lies in build/bench; the sounds in build/sounds.
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

void BM_PlaySound(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  vorlen::SdlSound sound(GameFolder());
  sound.Open();
  if (!sound.Loaded(vorlen::Sound::kPaddle)) st.SkipWithError("the sounds are not built");
  int n = 1;
  for (auto _ : st) {
    sound.Play(static_cast<vorlen::Sound>(n));
    n = n % vorlen::kSoundCount + 1;
  }
}
BENCHMARK(BM_PlaySound);

}  // namespace

BENCHMARK_MAIN();
