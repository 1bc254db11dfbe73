// The binding to SDL_mixer, loaded at run time: SDL_mixer pulls in some forty
// libraries the window's start would otherwise wait for.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "platform/qt/mixer_binding.h"

namespace vorlen {
namespace {

// Every sound plays on this one channel.
constexpr int kChannel = 0;
constexpr int kRate = 44100;
// Samples per mixing buffer: about 12 ms, so a sound starts within a tick or two.
constexpr int kChunkSamples = 512;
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

class SdlMixerBinding final : public MixerBinding {
 public:
  explicit SdlMixerBinding(const char* library) : library_(library) {}

  bool Start(std::string& failure) override {
    if (!LoadMixer(library_, m_, failure)) return false;
    // SDL would otherwise turn Ctrl+C into an SDL quit event that nobody reads.
    m_.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m_.initSubSystem(kSubsystems) != 0) {
      failure = m_.getError();
      return false;
    }
    return true;
  }
  void Quit() override { m_.quitSubSystem(kSubsystems); }
  const char* Driver() const override { return m_.currentAudioDriver(); }

  bool Open(const SoundFiles& files, std::string& failure) override {
    if (m_.openAudio(kRate, AUDIO_S16SYS, 1, kChunkSamples) != 0) {
      failure = m_.getError();
      return false;
    }
    m_.allocateChannels(1);
    // Made afresh for each opening: SDL_mixer converts a sound to the format
    // the device was opened with.
    for (size_t i = 0; i < files.size(); ++i) {
      const std::vector<unsigned char>& file = files[i];
      chunks_[i] =
          file.empty()
              ? nullptr
              : m_.loadWavRw(m_.rwFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    }
    return true;
  }
  void Close() override {
    m_.haltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
      if (chunk) m_.freeChunk(chunk);
      chunk = nullptr;
    }
    m_.closeAudio();
  }
  bool Made(size_t index) const override { return chunks_[index] != nullptr; }
  void Play(size_t index) override { m_.playChannelTimed(kChannel, chunks_[index], 0, -1); }
  void Halt() override { m_.haltChannel(kChannel); }
  bool Playing() const override { return m_.playing(kChannel) != 0; }
  bool TakeLoss() override {
    bool lost = false;
    SDL_Event event;
    while (m_.peepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED) >
           0) {
      lost = lost || (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0);
    }
    return lost;
  }

 private:
  const char* library_;
  Mixer m_{};
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
};

}  // namespace

std::unique_ptr<MixerBinding> NewSdlMixerBinding(const char* library) {
  return std::make_unique<SdlMixerBinding>(library);
}

bool SdlMixerAudioOpen(const char* library) {
  // Not loaded yet: nothing can be open.
  void* handle = dlopen(library, RTLD_NOLOAD | RTLD_NOW);
  if (!handle) return false;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  const bool open =
      Find(handle, "Mix_QuerySpec", querySpec) && querySpec(&rate, &format, &channels) != 0;
  dlclose(handle);  // only undoes this call's count
  return open;
}

}  // namespace vorlen
