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
//
// The calls into SDL_mixer go through a MixerBinding (mixer_binding.h); the
// slow work (closing and opening the device) through a Worker, a thread of
// its own unless a test runs that work by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/sound_table.h"
#include "platform/qt/mixer_binding.h"
#include "platform/qt/sound_files.h"
#include "platform/services.h"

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
  // Where the slow work on the device runs, one piece after the other.
  class Worker {
   public:
    virtual ~Worker() = default;
    // Runs `work` once the work handed over before it has ended.
    virtual void Run(std::function<void()> work) = 0;
    // Waits until the work handed over has ended.
    virtual void Finish() = 0;
  };

  // Remembers where the sounds are (<dataFolder>/sounds/*.wav; the data folder
  // is the program's own in the build folder, share/vorlen when installed) and
  // which library plays them; opens nothing yet.
  explicit SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary = kMixerLibrary,
                    Clock clock = nullptr);
  // The same on the given binding, clock and worker (a thread of its own when null).
  SdlSound(std::filesystem::path dataFolder, std::unique_ptr<MixerBinding> binding, Clock clock,
           std::unique_ptr<Worker> worker = nullptr);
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
  void Play(Sound sound) override;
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

  // True when `sound` was loaded and can play (false before Open, and while
  // the device is lost or rests, and for a number that names no sound).
  bool Loaded(Sound sound) const;
  // True while an SDL_mixer audio device is open in this process.
  static bool AudioOpen();
  // Waits until the work handed to the worker has ended: a lost device
  // closed, a rest begun, a try at opening it again made.
  void WaitForDevice();

 private:
  enum class Device { kNone, kOpen, kBusy, kLost, kResting };

  // Notices a device SDL has lost and starts closing it; starts opening it
  // again when it rests, or when it is lost and a try is due. True when the
  // sound at `index` (none: Stop) was handed to the player's thread, to play
  // once the device is open.
  bool WatchDevice(std::optional<size_t> index);
  // Keeps the sound at `index` to play once the device is open.
  void Wait(std::optional<size_t> index);
  // True when the sound at `index` has a file (read by Open) that may play.
  bool HasFile(std::optional<size_t> index) const;
  // Opens the device again on the player's thread, then plays the sound at
  // `index` if that was at once; `afterLoss` says whether it was lost or only
  // rested. True: the sound was handed over.
  bool StartOpening(std::optional<size_t> index, bool afterLoss);
  // On the player's thread: opens the closed device and plays the sound
  // waiting for it; kOpen when that worked, kLost (and one line) otherwise.
  void OpenAgain(bool afterLoss);
  // Asks for a call of Rest() in `ms`, unless one is due already.
  void ArmRest(int64_t ms);
  // Runs `work` on the player's own thread, once the previous work has ended.
  void InBackground(std::function<void()> work);

  std::filesystem::path dataFolder_;
  std::unique_ptr<MixerBinding> mixer_;
  Clock clock_;
  std::unique_ptr<Worker> worker_;
  bool trace_ = false;   // VORLEN_TRACE_SOUND: each sound and device change on stderr
  bool opened_ = false;  // Open has run, whatever came of it
  bool subsystemUp_ = false;
  // kOpen: the game's thread plays; kBusy: the player's thread closes or opens
  // the device and nothing else touches the mixer or the chunks; kLost: closed,
  // to be opened again; kResting: closed while nothing plays, opened again by
  // the next sound; kNone: never had a device, silent for good.
  std::atomic<Device> device_{Device::kNone};
  std::atomic<int64_t> lastTryMs_{0};  // when the device was last lost or tried again
  // The sound asked for while the device is being opened again (its place in
  // kSoundFiles plus one; 0: none), and when (on the clock and the wall
  // clock): it plays once the device is back if that is at once.
  std::atomic<int> waiting_{0};
  std::atomic<int64_t> waitingSince_{0};
  std::atomic<int64_t> waitingWallNs_{0};
  std::atomic<bool> closingLost_{false};  // kBusy closes a lost device
  RestTimer restTimer_;
  bool restArmed_ = false;  // a call of Rest() is due
  int64_t restDueMs_ = 0;   // the device may rest from then on
  SoundFiles files_{};      // each sound's file, read once
};

}  // namespace vorlen
