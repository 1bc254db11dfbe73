// Plays the game's sound effects through SDL_mixer: all eleven are loaded
// once at start-up, and each plays on the same single mixer channel, so a new
// sound cuts off the one playing, as the game expects.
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
  // Opens the audio device and loads <dataFolder>/sounds/*.wav (the data
  // folder is the program's own in the build folder, share/vorlen when
  // installed). Without an audio device the game stays silent (one line on
  // stderr says why); a missing or damaged file silences only its own sound.
  explicit SdlSound(const std::filesystem::path& dataFolder);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Never waits and never reads a file: the sound is already in memory.
  void Play(int n) override;
  void Stop() override;

  // True when sound n (1..11) was loaded and can play.
  bool Loaded(int n) const;
  // True while an SDL_mixer audio device is open in this process.
  static bool AudioOpen();

 private:
  bool subsystemUp_ = false;
  bool audioOpen_ = false;
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
  std::thread closer_;  // closes SDL's audio part when no device opened
};

}  // namespace vorlen
