#include "platform/qt/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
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

// The few functions of SDL and SDL_mixer the player calls, looked up in the
// library loaded at run time (SDL's own through SDL_mixer's dependencies).
struct Mixer {
  decltype(&SDL_SetHint) setHint;
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_GetError) getError;
  decltype(&SDL_RWFromFile) rwFromFile;
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadWAV_RW) loadWavRw;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_PlayChannelTimed) playChannelTimed;
  decltype(&Mix_HaltChannel) haltChannel;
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
      Find(handle, "SDL_GetError", m.getError) && Find(handle, "SDL_RWFromFile", m.rwFromFile) &&
      Find(handle, "Mix_OpenAudio", m.openAudio) && Find(handle, "Mix_CloseAudio", m.closeAudio) &&
      Find(handle, "Mix_AllocateChannels", m.allocateChannels) &&
      Find(handle, "Mix_LoadWAV_RW", m.loadWavRw) && Find(handle, "Mix_FreeChunk", m.freeChunk) &&
      Find(handle, "Mix_PlayChannelTimed", m.playChannelTimed) &&
      Find(handle, "Mix_HaltChannel", m.haltChannel) && Find(handle, "Mix_QuerySpec", m.querySpec);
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

// One set of functions for the process: there is at most one player alive,
// and every library name that loads names the one SDL_mixer.
Mixer mixer{};

}  // namespace

SdlSound::SdlSound(std::filesystem::path dataFolder, const char* mixerLibrary)
    : dataFolder_(std::move(dataFolder)), mixerLibrary_(mixerLibrary) {}

void SdlSound::Open() {
  if (opened_) return;
  opened_ = true;
  std::string failure;
  {
    QuietStderr quiet;
    Mixer found{};
    if (LoadMixer(mixerLibrary_, found, failure)) {
      mixer = found;
      // SDL would otherwise turn Ctrl+C into an SDL quit event that nobody reads.
      mixer.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      if (mixer.initSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = mixer.getError();
      } else {
        subsystemUp_ = true;
        if (mixer.openAudio(kRate, AUDIO_S16SYS, 1, kChunkSamples) != 0) {
          failure = mixer.getError();
        } else {
          audioOpen_ = true;
        }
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
      closer_ = std::thread([quit = mixer.quitSubSystem] { quit(SDL_INIT_AUDIO); });
    }
    return;
  }
  mixer.allocateChannels(1);
  for (int n = 1; n <= kSoundCount; ++n) {
    const std::filesystem::path file = dataFolder_ / std::string(kSoundFiles[n - 1]);
    // A file that is missing or cannot be decoded leaves its sound silent.
    chunks_[n - 1] = mixer.loadWavRw(mixer.rwFromFile(file.c_str(), "rb"), 1);
  }
}

SdlSound::~SdlSound() {
  if (audioOpen_) {
    mixer.haltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
      if (chunk) mixer.freeChunk(chunk);
      chunk = nullptr;
    }
    mixer.closeAudio();
  }
  if (subsystemUp_) mixer.quitSubSystem(SDL_INIT_AUDIO);
  if (closer_.joinable()) closer_.join();
}

void SdlSound::Play(int n) {
  Open();
  if (!audioOpen_) return;
  if (!Loaded(n)) {
    // Like a call without a file name: stop whatever plays and play nothing.
    mixer.haltChannel(kChannel);
    return;
  }
  // Taking the channel halts the sound it was playing.
  mixer.playChannelTimed(kChannel, chunks_[n - 1], 0, -1);
}

void SdlSound::Stop() {
  Open();
  if (audioOpen_) mixer.haltChannel(kChannel);
}

bool SdlSound::Loaded(int n) const {
  return n >= 1 && n <= kSoundCount && chunks_[n - 1] != nullptr;
}

bool SdlSound::AudioOpen() {
  // Not loaded yet: nothing can be open.
  void* library = dlopen(kMixerLibrary, RTLD_NOW | RTLD_NOLOAD);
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
