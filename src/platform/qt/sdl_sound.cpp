#include "platform/qt/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace vorlen {
namespace {

// Every sound plays on this one channel.
constexpr int kChannel = 0;
constexpr int kRate = 44100;
// Samples per mixing buffer: about 12 ms, so a sound starts within a tick or two.
constexpr int kChunkSamples = 512;
// The sound asked for while a lost device was being opened again still plays
// once it is open when that took no longer than this; later it would come late.
constexpr int64_t kWaitingSoundMs = 100;
// Sound files larger than this are taken for damaged ones.
constexpr off_t kLargestSoundFile = 16 << 20;
// SDL's audio subsystem, and its events, which say when the device is lost.
constexpr Uint32 kSubsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;

// The few functions of SDL and SDL_mixer the player calls, looked up in the
// library loaded at run time (SDL's own through SDL_mixer's dependencies).
struct Mixer {
  decltype(&SDL_SetHint) setHint;
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_GetError) getError;
  decltype(&SDL_RWFromConstMem) rwFromConstMem;
  decltype(&SDL_PeepEvents) peepEvents;
  decltype(&SDL_GetCurrentAudioDriver) currentAudioDriver;
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadWAV_RW) loadWavRw;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_PlayChannelTimed) playChannelTimed;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_QuerySpec) querySpec;
};

template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Loads `library` (once per process: the loader keeps it) and finds the
// functions in it; false, with the reason in `failure`, when it cannot.
bool LoadMixer(const char* library, Mixer& m, std::string& failure) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    failure = why ? why : library;
    return false;
  }
  const bool found =
      Find(handle, "SDL_SetHint", m.setHint) &&
      Find(handle, "SDL_InitSubSystem", m.initSubSystem) &&
      Find(handle, "SDL_QuitSubSystem", m.quitSubSystem) &&
      Find(handle, "SDL_GetError", m.getError) &&
      Find(handle, "SDL_RWFromConstMem", m.rwFromConstMem) &&
      Find(handle, "SDL_PeepEvents", m.peepEvents) &&
      Find(handle, "SDL_GetCurrentAudioDriver", m.currentAudioDriver) &&
      Find(handle, "Mix_OpenAudio", m.openAudio) && Find(handle, "Mix_CloseAudio", m.closeAudio) &&
      Find(handle, "Mix_AllocateChannels", m.allocateChannels) &&
      Find(handle, "Mix_LoadWAV_RW", m.loadWavRw) && Find(handle, "Mix_FreeChunk", m.freeChunk) &&
      Find(handle, "Mix_PlayChannelTimed", m.playChannelTimed) &&
      Find(handle, "Mix_HaltChannel", m.haltChannel) && Find(handle, "Mix_Playing", m.playing) &&
      Find(handle, "Mix_QuerySpec", m.querySpec);
  if (!found) failure = std::string(library) + " lacks a function the game needs";
  // The library stays loaded: SDL's threads may outlive this player.
  return found;
}

// Sends the process's stderr to /dev/null while it lives. The sound libraries
// under SDL (ALSA above all) print several lines of their own when there is no
// sound card; the game says it in one line of its own.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The bytes of a regular file of sensible size; nothing for anything else (a
// missing file, a folder, a named pipe, which is never waited on).
std::vector<unsigned char> ReadSoundFile(const std::filesystem::path& path) {
  std::vector<unsigned char> bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestSoundFile) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return bytes;
}

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

timespec WallClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

int64_t Nanoseconds(timespec t) {
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}
timespec FromNanoseconds(int64_t ns) {
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// "sound <wall-clock seconds> <what> [<n> <µs>]" on stderr, for the end-to-end
// tests that line the sounds up with a recording of the sound server's
// output. A sound's time is taken just before it is handed to the mixer, or,
// for one that waited for the device to open, when the game asked for it; a
// failed try's when it began; the last number is how long the game's thread
// spent in Play.
void Trace(const char* what, int n = 0, timespec at = WallClock(), int64_t took = -1) {
  // Built whole and written in one call, so that the sound thread's lines and
  // the game's never interleave.
  char line[160];
  size_t used = static_cast<size_t>(std::snprintf(line, sizeof line, "sound %lld.%06ld %s",
                                                  static_cast<long long>(at.tv_sec),
                                                  static_cast<long>(at.tv_nsec / 1000), what));
  if (n != 0 && used < sizeof line)
    used += static_cast<size_t>(std::snprintf(line + used, sizeof line - used, " %d", n));
  if (took >= 0 && used < sizeof line)
    std::snprintf(line + used, sizeof line - used, " %lld", static_cast<long long>(took));
  std::fprintf(stderr, "%s\n", line);
}

// One set of functions for the process: there is at most one player alive,
// and every library name that loads names the one SDL_mixer.
Mixer mixer{};

}  // namespace

SdlSound::SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary, Clock clock)
    : dataFolder_(std::move(dataFolder)),
      mixerLibrary_(mixerLibrary),
      clock_(clock ? std::move(clock) : Clock(MonotonicMs)),
      trace_(std::getenv("VORLEN_TRACE_SOUND") != nullptr) {}

void SdlSound::Open() {
  if (opened_) return;
  opened_ = true;
  std::string failure;
  bool open = false;
  {
    QuietStderr quiet;
    Mixer found{};
    if (LoadMixer(mixerLibrary_, found, failure)) {
      mixer = found;
      // SDL would otherwise turn Ctrl+C into an SDL quit event that nobody reads.
      mixer.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      if (mixer.initSubSystem(kSubsystems) != 0) {
        failure = mixer.getError();
      } else {
        subsystemUp_ = true;
        for (int n = 1; n <= kSoundCount; ++n)
          files_[n - 1] = ReadSoundFile(dataFolder_ / std::string(kSoundFiles[n - 1]));
        open = OpenDevice(failure);
        // Which of SDL's drivers failed says where the sound was looked for
        // (no sound server found: ALSA, with no sound card either).
        const char* driver = mixer.currentAudioDriver();
        if (!open && driver) failure += std::string(" (SDL audio driver ") + driver + ")";
      }
    }
  }
  if (open) {
    device_.store(Device::kOpen);
    restDueMs_ = clock_() + kRestAfterMs;
    ArmRest(kRestAfterMs);
    return;
  }
  std::fprintf(stderr, "vorlen: no sound: %s\n", failure.c_str());
  if (subsystemUp_) {
    // Without a device SDL would go on looking for sound cards ten times a
    // second for the life of the game. Closing the audio part waits for that
    // watcher's next wake-up (up to 0.1 s), so it is done off the window thread;
    // nothing else of SDL is used any more.
    subsystemUp_ = false;
    InBackground([quit = mixer.quitSubSystem] { quit(kSubsystems); });
  }
}

bool SdlSound::OpenDevice(std::string& failure) {
  if (mixer.openAudio(kRate, AUDIO_S16SYS, 1, kChunkSamples) != 0) {
    failure = mixer.getError();
    return false;
  }
  mixer.allocateChannels(1);
  // Made afresh for each opening: SDL_mixer converts a sound to the format
  // the device was opened with.
  for (int n = 1; n <= kSoundCount; ++n) {
    const std::vector<unsigned char>& file = files_[n - 1];
    // A file that is missing or cannot be decoded leaves its sound silent.
    chunks_[n - 1] =
        file.empty()
            ? nullptr
            : mixer.loadWavRw(mixer.rwFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  }
  return true;
}

void SdlSound::CloseDevice() {
  mixer.haltChannel(-1);
  for (Mix_Chunk*& chunk : chunks_) {
    if (chunk) mixer.freeChunk(chunk);
    chunk = nullptr;
  }
  mixer.closeAudio();
}

SdlSound::~SdlSound() {
  WaitForDevice();
  if (device_.load() == Device::kOpen) CloseDevice();
  if (subsystemUp_) mixer.quitSubSystem(kSubsystems);
}

void SdlSound::WaitForDevice() {
  if (worker_.joinable()) worker_.join();
}

void SdlSound::InBackground(std::function<void()> work) {
  WaitForDevice();
  worker_ = std::thread(std::move(work));
}

bool SdlSound::WatchDevice(int n) {
  const Device device = device_.load(std::memory_order_acquire);
  if (device == Device::kOpen) {
    // SDL says when it lost an open device (the sound server went away): this
    // player opens one output device only, so any output device lost is its own.
    bool lost = false;
    SDL_Event event;
    while (mixer.peepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED) >
           0) {
      lost = lost || (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0);
    }
    if (!lost) return false;
    std::fprintf(stderr,
                 "vorlen: the sound device went away; it is opened again when a sound plays\n");
    if (trace_) Trace("lost");
    lastTryMs_.store(clock_());
    closingLost_.store(true);
    device_.store(Device::kBusy);
    // Closing waits for SDL's audio thread to end: off the game's thread.
    InBackground([this] {
      CloseDevice();
      waiting_.store(0);
      closingLost_.store(false);
      device_.store(Device::kLost, std::memory_order_release);
    });
    return false;
  }
  if (device == Device::kBusy) {
    // Heard if the device the player's thread is opening is there at once
    // (or opens again at once after a rest); a lost one is only closed.
    Wait(n);
    // Come to rest just now, before the player's thread saw the sound.
    if (device_.load() != Device::kResting) return !closingLost_.load();
    return HasFile(n) && StartOpening(n, false);
  }
  // Only a sound there is wakes it: nothing plays on a resting device, so
  // there is nothing to stop either.
  if (device == Device::kResting) return HasFile(n) && StartOpening(n, false);
  if (device != Device::kLost || clock_() - lastTryMs_.load() < kReopenIntervalMs) return false;
  return StartOpening(n, true);
}

bool SdlSound::HasFile(int n) const {
  return n >= 1 && n <= kSoundCount && !files_[n - 1].empty();
}

void SdlSound::Wait(int n) {
  waiting_.store(n);
  waitingSince_.store(clock_());
  waitingWallNs_.store(Nanoseconds(WallClock()));
}

bool SdlSound::StartOpening(int n, bool afterLoss) {
  lastTryMs_.store(clock_());
  Wait(n);
  // The player's thread may take a device that came to rest with a sound
  // waiting: then it opens it and plays that sound itself.
  Device expected = afterLoss ? Device::kLost : Device::kResting;
  if (!device_.compare_exchange_strong(expected, Device::kBusy)) return true;
  InBackground([this, afterLoss] { OpenAgain(afterLoss); });
  return true;
}

void SdlSound::OpenAgain(bool afterLoss) {
  const timespec tried = WallClock();
  // What SDL said of its devices while this one was closed is old news.
  SDL_Event event;
  while (mixer.peepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED) >
         0) {
  }
  std::string failure;
  if (!OpenDevice(failure)) {
    waiting_.store(0);
    lastTryMs_.store(clock_());
    if (afterLoss) {
      if (trace_) Trace("still-lost", 0, tried);
    } else {
      // The device rested and cannot open now: lost, as if it had gone in play.
      std::fprintf(stderr,
                   "vorlen: the sound device went away; it is opened again when a sound plays\n");
      if (trace_) Trace("lost", 0, tried);
    }
    device_.store(Device::kLost, std::memory_order_release);
    return;
  }
  if (afterLoss) {
    std::fprintf(stderr, "vorlen: the sound device is back\n");
    if (trace_) Trace("back");
  } else if (trace_) {
    Trace("woken");
  }
  const int waiting = waiting_.exchange(0);
  if (waiting >= 1 && waiting <= kSoundCount && chunks_[waiting - 1] &&
      clock_() - waitingSince_.load() <= kWaitingSoundMs) {
    mixer.playChannelTimed(kChannel, chunks_[waiting - 1], 0, -1);
    if (trace_) Trace("played", waiting, FromNanoseconds(waitingWallNs_.load()), 0);
  } else if (waiting != 0 && trace_) {
    Trace("too-late", waiting);
  }
  device_.store(Device::kOpen, std::memory_order_release);
}

void SdlSound::ArmRest(int64_t ms) {
  if (!restTimer_ || restArmed_) return;
  restArmed_ = true;
  restTimer_(ms);
}

void SdlSound::Rest() {
  restArmed_ = false;
  const Device device = device_.load(std::memory_order_acquire);
  // Opening again (the sound that opens it asked for the rest anew), or
  // closed already: nothing to do now.
  if (device == Device::kBusy) ArmRest(kRestAfterMs);
  if (device != Device::kOpen) return;
  const int64_t now = clock_();
  if (now < restDueMs_) {
    ArmRest(restDueMs_ - now);
    return;
  }
  // A sound longer than the rest's wait: looked at again a little later.
  if (mixer.playing(kChannel) != 0) {
    ArmRest(kWaitingSoundMs);
    return;
  }
  device_.store(Device::kBusy);
  InBackground([this] {
    CloseDevice();
    if (trace_) Trace("resting");
    device_.store(Device::kResting);
    // A sound asked for while it closed opens it again at once: here, or on
    // the game's thread if that saw it resting first.
    Device expected = Device::kResting;
    if (waiting_.load() != 0 && device_.compare_exchange_strong(expected, Device::kBusy))
      OpenAgain(false);
  });
}

bool SdlSound::Resting() const {
  return device_.load(std::memory_order_acquire) == Device::kResting;
}

void SdlSound::Play(int n) {
  const auto entered = std::chrono::steady_clock::now();
  Open();
  // A sound handed to the player's thread plays there once the device is open.
  const bool handedOver = WatchDevice(n);
  const char* outcome = handedOver ? "waiting" : "silent";
  timespec at = WallClock();
  if (device_.load(std::memory_order_acquire) != Device::kNone) {
    restDueMs_ = clock_() + kRestAfterMs;
    ArmRest(kRestAfterMs);
  }
  if (!handedOver && device_.load(std::memory_order_acquire) == Device::kOpen) {
    if (!Loaded(n)) {
      // Like a call without a file name: stop whatever plays and play nothing.
      mixer.haltChannel(kChannel);
    } else {
      // Taking the channel halts the sound it was playing.
      at = WallClock();
      mixer.playChannelTimed(kChannel, chunks_[n - 1], 0, -1);
      outcome = "played";
    }
  }
  if (trace_) {
    using namespace std::chrono;
    Trace(outcome, n, at, duration_cast<microseconds>(steady_clock::now() - entered).count());
  }
}

void SdlSound::Stop() {
  Open();
  // A sound waiting for the device to open is let go too.
  WatchDevice(0);
  if (device_.load(std::memory_order_acquire) == Device::kOpen) mixer.haltChannel(kChannel);
}

bool SdlSound::Loaded(int n) const {
  return n >= 1 && n <= kSoundCount && device_.load(std::memory_order_acquire) == Device::kOpen &&
         chunks_[n - 1] != nullptr;
}

bool SdlSound::AudioOpen() {
  // Not loaded yet: nothing can be open.
  void* library = dlopen(kMixerLibrary, RTLD_NOLOAD | RTLD_NOW);
  if (!library) return false;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  const bool open =
      Find(library, "Mix_QuerySpec", querySpec) && querySpec(&rate, &format, &channels) != 0;
  dlclose(library);  // only undoes this call's count
  return open;
}

}  // namespace vorlen
