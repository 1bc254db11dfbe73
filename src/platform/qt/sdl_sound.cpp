#include "platform/qt/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vorlen {
namespace {

// Every sound plays on this one channel.
constexpr int kChannel = 0;
constexpr int kRate = 44100;
// Samples per mixing buffer: about 12 ms, so a sound starts within a tick or two.
constexpr int kChunkSamples = 512;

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

}  // namespace

SdlSound::SdlSound(const std::filesystem::path& dataFolder) {
  // SDL would otherwise turn Ctrl+C into an SDL quit event that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string failure;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else {
      subsystemUp_ = true;
      if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, kChunkSamples) != 0) {
        failure = Mix_GetError();
      } else {
        audioOpen_ = true;
      }
    }
  }
  if (!audioOpen_) {
    std::fprintf(stderr, "vorlen: no sound: %s\n", failure.c_str());
    if (subsystemUp_) {
      // Without a device SDL would go on looking for sound cards ten times a
      // second for the life of the game. Closing the audio part waits for that
      // watcher's next wake-up (up to 0.1 s), so it is done off the window thread;
      // nothing else of SDL is used any more.
      subsystemUp_ = false;
      closer_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    }
    return;
  }
  Mix_AllocateChannels(1);
  for (int n = 1; n <= kSoundCount; ++n) {
    const std::filesystem::path file = dataFolder / std::string(kSoundFiles[n - 1]);
    // A file that is missing or cannot be decoded leaves its sound silent.
    chunks_[n - 1] = Mix_LoadWAV(file.c_str());
  }
}

SdlSound::~SdlSound() {
  if (audioOpen_) {
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
      chunk = nullptr;
    }
    Mix_CloseAudio();
  }
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (closer_.joinable()) closer_.join();
}

void SdlSound::Play(int n) {
  if (!audioOpen_) return;
  if (!Loaded(n)) {
    // Like a call without a file name: stop whatever plays and play nothing.
    Mix_HaltChannel(kChannel);
    return;
  }
  // Taking the channel halts the sound it was playing.
  Mix_PlayChannel(kChannel, chunks_[n - 1], 0);
}

void SdlSound::Stop() {
  if (audioOpen_) Mix_HaltChannel(kChannel);
}

bool SdlSound::Loaded(int n) const {
  return n >= 1 && n <= kSoundCount && chunks_[n - 1] != nullptr;
}

bool SdlSound::AudioOpen() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

}  // namespace vorlen
