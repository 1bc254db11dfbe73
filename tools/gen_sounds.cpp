// Writes the game's eleven sound effects into the folder given on the command
// line, under the file names of the sound table (platform/qt/sound_files.h). Run by the build.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/qt/sound_files.h"
#include "sound_synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <sounds folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  for (int n = 1; n <= vorlen::kSoundCount; ++n) {
    // The table's paths all lie in "sounds/"; keep only the file name.
    const std::filesystem::path name =
        std::filesystem::path(std::string(vorlen::kSoundFiles[n - 1])).filename();
    const auto samples = vorlen::synth::MakeSound(n);
    const auto bytes = vorlen::synth::EncodeWav(samples, vorlen::synth::kSampleRate);
    if (!vorlen::synth::WriteFile(folder / name, bytes)) {
      std::fprintf(stderr, "gen_sounds: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
