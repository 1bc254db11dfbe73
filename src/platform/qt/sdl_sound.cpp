#include "platform/qt/sdl_sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace vorlen {
namespace {

// The sound asked for while a lost device was being opened again still plays
// once it is open when that took no longer than this; later it would come late.
constexpr int64_t kWaitingSoundMs = 100;
// Sound files larger than this are taken for damaged ones.
constexpr off_t kLargestSoundFile = 16 << 20;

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

// The device's slow work on a thread of its own, one piece after the other.
class ThreadWorker final : public SdlSound::Worker {
 public:
  ~ThreadWorker() override { Finish(); }
  void Run(std::function<void()> work) override {
    Finish();
    thread_ = std::thread(std::move(work));
  }
  void Finish() override {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The value waiting_ keeps for the sound at `index`: 0 for none.
int Slot(std::optional<size_t> index) {
  return index ? static_cast<int>(*index) + 1 : 0;
}

}  // namespace

SdlSound::SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary, Clock clock)
    : SdlSound(std::move(dataFolder), NewSdlMixerBinding(mixerLibrary), std::move(clock)) {}

SdlSound::SdlSound(std::filesystem::path dataFolder, std::unique_ptr<MixerBinding> binding,
                   Clock clock, std::unique_ptr<Worker> worker)
    : dataFolder_(std::move(dataFolder)),
      mixer_(std::move(binding)),
      clock_(clock ? std::move(clock) : Clock(MonotonicMs)),
      worker_(worker ? std::move(worker) : std::make_unique<ThreadWorker>()),
      trace_(std::getenv("VORLEN_TRACE_SOUND") != nullptr) {}

void SdlSound::Open() {
  if (opened_) return;
  opened_ = true;
  std::string failure;
  bool open = false;
  {
    QuietStderr quiet;
    if (mixer_->Start(failure)) {
      subsystemUp_ = true;
      for (size_t i = 0; i < files_.size(); ++i)
        files_[i] = ReadSoundFile(dataFolder_ / std::string(kSoundFiles[i]));
      open = mixer_->Open(files_, failure);
      // Which of SDL's drivers failed says where the sound was looked for
      // (no sound server found: ALSA, with no sound card either).
      const char* driver = mixer_->Driver();
      if (!open && driver) failure += std::string(" (SDL audio driver ") + driver + ")";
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
    InBackground([this] { mixer_->Quit(); });
  }
}

SdlSound::~SdlSound() {
  WaitForDevice();
  if (device_.load() == Device::kOpen) mixer_->Close();
  if (subsystemUp_) mixer_->Quit();
}

void SdlSound::WaitForDevice() {
  worker_->Finish();
}

void SdlSound::InBackground(std::function<void()> work) {
  worker_->Run(std::move(work));
}

bool SdlSound::WatchDevice(std::optional<size_t> index) {
  const Device device = device_.load(std::memory_order_acquire);
  if (device == Device::kOpen) {
    // SDL says when it lost an open device (the sound server went away).
    if (!mixer_->TakeLoss()) return false;
    std::fprintf(stderr,
                 "vorlen: the sound device went away; it is opened again when a sound plays\n");
    if (trace_) Trace("lost");
    lastTryMs_.store(clock_());
    closingLost_.store(true);
    device_.store(Device::kBusy);
    // Closing waits for SDL's audio thread to end: off the game's thread.
    InBackground([this] {
      mixer_->Close();
      waiting_.store(0);
      closingLost_.store(false);
      device_.store(Device::kLost, std::memory_order_release);
    });
    return false;
  }
  if (device == Device::kBusy) {
    // Heard if the device the player's thread is opening is there at once
    // (or opens again at once after a rest); a lost one is only closed.
    Wait(index);
    // Come to rest just now, before the player's thread saw the sound.
    if (device_.load() != Device::kResting) return !closingLost_.load();
    return HasFile(index) && StartOpening(index, false);
  }
  // Only a sound there is wakes it: nothing plays on a resting device, so
  // there is nothing to stop either.
  if (device == Device::kResting) return HasFile(index) && StartOpening(index, false);
  if (device != Device::kLost || clock_() - lastTryMs_.load() < kReopenIntervalMs) return false;
  return StartOpening(index, true);
}

bool SdlSound::HasFile(std::optional<size_t> index) const {
  return index && !files_[*index].empty();
}

void SdlSound::Wait(std::optional<size_t> index) {
  waiting_.store(Slot(index));
  waitingSince_.store(clock_());
  waitingWallNs_.store(Nanoseconds(WallClock()));
}

bool SdlSound::StartOpening(std::optional<size_t> index, bool afterLoss) {
  lastTryMs_.store(clock_());
  Wait(index);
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
  mixer_->TakeLoss();
  std::string failure;
  if (!mixer_->Open(files_, failure)) {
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
  if (waiting != 0 && mixer_->Made(static_cast<size_t>(waiting - 1)) &&
      clock_() - waitingSince_.load() <= kWaitingSoundMs) {
    mixer_->Play(static_cast<size_t>(waiting - 1));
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
  if (mixer_->Playing()) {
    ArmRest(kWaitingSoundMs);
    return;
  }
  device_.store(Device::kBusy);
  InBackground([this] {
    mixer_->Close();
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

void SdlSound::Play(Sound sound) {
  const auto entered = std::chrono::steady_clock::now();
  // The sound's file, or none for a number that names no sound.
  const std::optional<size_t> index = SoundIndex(sound);
  Open();
  // A sound handed to the player's thread plays there once the device is open.
  const bool handedOver = WatchDevice(index);
  const char* outcome = handedOver ? "waiting" : "silent";
  timespec at = WallClock();
  if (device_.load(std::memory_order_acquire) != Device::kNone) {
    restDueMs_ = clock_() + kRestAfterMs;
    ArmRest(kRestAfterMs);
  }
  if (!handedOver && device_.load(std::memory_order_acquire) == Device::kOpen) {
    if (!index || !mixer_->Made(*index)) {
      // Like a call without a file name: stop whatever plays and play nothing.
      mixer_->Halt();
    } else {
      // Taking the channel halts the sound it was playing.
      at = WallClock();
      mixer_->Play(*index);
      outcome = "played";
    }
  }
  if (trace_) {
    using namespace std::chrono;
    Trace(outcome, Slot(index), at,
          duration_cast<microseconds>(steady_clock::now() - entered).count());
  }
}

void SdlSound::Stop() {
  Open();
  // A sound waiting for the device to open is let go too.
  WatchDevice(std::nullopt);
  if (device_.load(std::memory_order_acquire) == Device::kOpen) mixer_->Halt();
}

bool SdlSound::Loaded(Sound sound) const {
  const std::optional<size_t> index = SoundIndex(sound);
  return index && device_.load(std::memory_order_acquire) == Device::kOpen && mixer_->Made(*index);
}

bool SdlSound::AudioOpen() {
  return SdlMixerAudioOpen(kMixerLibrary);
}

}  // namespace vorlen
