// Plays the game's sound effects through SDL_mixer: all eleven are loaded
// once, and each plays on the same single mixer channel, so a new sound cuts
// off the one playing, as the game expects.
//
// Nothing of it is done while the window is being put up: SDL_mixer (with the
// many libraries it pulls in) is loaded at run time, and the audio device is
// opened and the sounds read by Open, which the window calls in an idle moment
// after its first paint. A sound asked for before that opens them first, so it
// still plays.
//
// The device can go away in play (the sound server stopped or restarted): SDL
// says so with an SDL_AUDIODEVICEREMOVED event, which the next sound asked for
// notices. The device is then closed, and opened again when a sound is asked
// for, at most once every kReopenIntervalMs while that fails; both are done on
// a thread of their own, so the game never waits for the sound server. In the
// meantime the game plays silently.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "audio/sound_table.h"
#include "platform/services.h"

struct Mix_Chunk;

namespace vorlen {

// SDL's audio device is process-wide: keep at most one SdlSound alive.
class SdlSound final : public SoundService {
 public:
  // The library the sounds play through, as the dynamic loader names it.
  static constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
  // While a lost device cannot be opened again, one try at most in this time.
  static constexpr int64_t kReopenIntervalMs = 500;
  // Milliseconds on a clock that never goes back (the monotonic clock unless a
  // test gives its own); called from the game's thread and from the player's own.
  using Clock = std::function<int64_t()>;

  // Remembers where the sounds are (<dataFolder>/sounds/*.wav; the data folder
  // is the program's own in the build folder, share/vorlen when installed) and
  // which library plays them; opens nothing yet.
  explicit SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary = kMixerLibrary,
                    Clock clock = nullptr);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Loads the library, opens the audio device and reads every sound, the
  // first time; later calls do nothing. Without the library or an audio
  // device the game stays silent (one line on stderr says why); a missing or
  // damaged file silences only its own sound.
  void Open();

  // Opens first when Open has not run yet; after that never waits and never
  // reads a file: the sounds are already in memory.
  void Play(int n) override;
  void Stop() override;

  // True when sound n (1..11) was loaded and can play (false before Open, and
  // while the device is lost).
  bool Loaded(int n) const;
  // True while an SDL_mixer audio device is open in this process.
  static bool AudioOpen();
  // Waits until a lost device has been closed, or a try at opening it again
  // has ended.
  void WaitForDevice();

 private:
  enum class Device { kNone, kOpen, kBusy, kLost };

  // Opens the audio device and makes the sounds from the files' bytes;
  // false, with SDL's reason in `failure`, when the device cannot be opened.
  bool OpenDevice(std::string& failure);
  void CloseDevice();
  // Notices a device SDL has lost and starts closing it; starts opening it
  // again when it is lost and a try is due.
  void WatchDevice(int n);
  // Runs `work` on the player's own thread, once the previous work has ended.
  void InBackground(std::function<void()> work);

  std::filesystem::path dataFolder_;
  const char* mixerLibrary_;
  Clock clock_;
  bool trace_ = false;   // VORLEN_TRACE_SOUND: each sound and device change on stderr
  bool opened_ = false;  // Open has run, whatever came of it
  bool subsystemUp_ = false;
  // kOpen: the game's thread plays; kBusy: the player's thread closes or opens
  // the device and nothing else touches the mixer or the chunks; kLost: closed,
  // to be opened again; kNone: never had a device, silent for good.
  std::atomic<Device> device_{Device::kNone};
  int64_t lastTryMs_ = 0;  // when the device was last lost or tried again
  // The sound asked for while the device is being opened again, and when: it
  // plays once the device is back if that is at once.
  std::atomic<int> waiting_{0};
  std::atomic<int64_t> waitingSince_{0};
  std::array<std::vector<unsigned char>, kSoundCount> files_{};  // each sound's file, read once
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
  std::thread worker_;
};

}  // namespace vorlen
