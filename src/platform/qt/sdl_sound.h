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
//
// Nothing plays most of the time (the title screen, the pause, a pop-up, a
// player who turned the sound off), and an open device keeps a stream going
// in the sound server, which then mixes silence and never lets its output
// rest. So the device rests: once kRestAfterMs have passed since the last
// sound was asked for and the channel is silent, it is closed on the
// player's thread, and the next sound opens it again there and plays once it
// is open. The window gives the player its timer for that (SetRestTimer).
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
  // The device rests this long after the last sound was asked for (and once
  // that sound has ended): long enough that a rally of rebounds keeps it open,
  // short enough that the pause or a pop-up finds it closed.
  static constexpr int64_t kRestAfterMs = 2000;
  // Milliseconds on a clock that never goes back (the monotonic clock unless a
  // test gives its own); called from the game's thread and from the player's own.
  using Clock = std::function<int64_t()>;
  // Asks for Rest() to be called on the game's thread in the given
  // milliseconds (a single-shot timer of the window's).
  using RestTimer = std::function<void(int64_t ms)>;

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

  // Lets the device rest when nothing has played for a while (without a
  // timer it stays open while the player lives).
  void SetRestTimer(RestTimer timer) { restTimer_ = std::move(timer); }
  // The rest timer's call: closes the device, off the game's thread, when
  // kRestAfterMs have passed since the last sound was asked for and nothing
  // plays; asks for another call when that time is still to come.
  void Rest();
  // True while the device rests: closed until the next sound.
  bool Resting() const;

  // True when sound n (1..11) was loaded and can play (false before Open, and
  // while the device is lost or rests).
  bool Loaded(int n) const;
  // True while an SDL_mixer audio device is open in this process.
  static bool AudioOpen();
  // Waits until a lost device has been closed, or a try at opening it again
  // has ended.
  void WaitForDevice();

 private:
  enum class Device { kNone, kOpen, kBusy, kLost, kResting };

  // Opens the audio device and makes the sounds from the files' bytes;
  // false, with SDL's reason in `failure`, when the device cannot be opened.
  bool OpenDevice(std::string& failure);
  void CloseDevice();
  // Notices a device SDL has lost and starts closing it; starts opening it
  // again when it rests, or when it is lost and a try is due. True when sound
  // n was handed to the player's thread, to play once the device is open.
  bool WatchDevice(int n);
  // Keeps sound n to play once the device is open.
  void Wait(int n);
  // True when sound n has a file (read by Open) that may play.
  bool HasFile(int n) const;
  // Opens the device again on the player's thread, then plays sound n if that
  // was at once; `afterLoss` says whether it was lost or only rested. True:
  // the sound was handed over.
  bool StartOpening(int n, bool afterLoss);
  // On the player's thread: opens the closed device and plays the sound
  // waiting for it; kOpen when that worked, kLost (and one line) otherwise.
  void OpenAgain(bool afterLoss);
  // Asks for a call of Rest() in `ms`, unless one is due already.
  void ArmRest(int64_t ms);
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
  // to be opened again; kResting: closed while nothing plays, opened again by
  // the next sound; kNone: never had a device, silent for good.
  std::atomic<Device> device_{Device::kNone};
  std::atomic<int64_t> lastTryMs_{0};  // when the device was last lost or tried again
  // The sound asked for while the device is being opened again, and when (on
  // the clock and the wall clock): it plays once the device is back if that
  // is at once.
  std::atomic<int> waiting_{0};
  std::atomic<int64_t> waitingSince_{0};
  std::atomic<int64_t> waitingWallNs_{0};
  std::atomic<bool> closingLost_{false};  // kBusy closes a lost device
  RestTimer restTimer_;
  bool restArmed_ = false;                                       // a call of Rest() is due
  int64_t restDueMs_ = 0;                                        // the device may rest from then on
  std::array<std::vector<unsigned char>, kSoundCount> files_{};  // each sound's file, read once
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
  std::thread worker_;
};

}  // namespace vorlen
