// Plays the game's sound effects through SDL_mixer: all eleven are loaded
// once, and each plays on the same single mixer channel, so a new sound cuts
// off the one playing, as the game expects.
//
// Nothing of it is done while the window is being put up: SDL_mixer (with the
// many libraries it pulls in) is loaded at run time, and the audio device is
// opened and the sounds read by Open, which the window calls in an idle moment
// after its first paint. A sound asked for before that opens them first, so it
// still plays.
#pragma once

#include <array>
#include <filesystem>
#include <thread>

#include "audio/sound_table.h"
#include "platform/services.h"

struct Mix_Chunk;

namespace vorlen {

// SDL's audio device is process-wide: keep at most one SdlSound alive.
class SdlSound final : public SoundService {
 public:
  // The library the sounds play through, as the dynamic loader names it.
  static constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

  // Remembers where the sounds are (<dataFolder>/sounds/*.wav; the data folder
  // is the program's own in the build folder, share/vorlen when installed) and
  // which library plays them; opens nothing yet.
  explicit SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary = kMixerLibrary);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Loads the library, opens the audio device and loads every sound, the
  // first time; later calls do nothing. Without the library or an audio
  // device the game stays silent (one line on stderr says why); a missing or
  // damaged file silences only its own sound.
  void Open();

  // Opens first when Open has not run yet; after that never waits and never
  // reads a file: the sound is already in memory.
  void Play(int n) override;
  void Stop() override;

  // True when sound n (1..11) was loaded and can play (false before Open).
  bool Loaded(int n) const;
  // True while an SDL_mixer audio device is open in this process.
  static bool AudioOpen();

 private:
  std::filesystem::path dataFolder_;
  const char* mixerLibrary_;
  bool opened_ = false;  // Open has run, whatever came of it
  bool subsystemUp_ = false;
  bool audioOpen_ = false;
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
  std::thread closer_;  // closes SDL's audio part when no device opened
};

}  // namespace vorlen
