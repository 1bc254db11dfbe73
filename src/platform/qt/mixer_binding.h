// The few calls the sound device makes of SDL_mixer (and of SDL under it),
// behind an interface: SdlSound runs the device's life (opening, resting,
// lost, back) on these, and a test runs it on a binding of its own, with no
// sound server.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_table.h"

namespace vorlen {

// Each sound's file, as read from the disk; empty for a sound without one.
using SoundFiles = std::array<std::vector<unsigned char>, kSoundCount>;

// Every call from one thread at a time (SdlSound sees to it). The sounds are
// known by their place in kSoundFiles (platform/qt/sound_files.h).
class MixerBinding {
 public:
  virtual ~MixerBinding() = default;
  // Loads the library and starts SDL's audio and its device news; false,
  // with the reason in `failure`, when it cannot.
  virtual bool Start(std::string& failure) = 0;
  // Stops what Start started. Waits for SDL's watcher of sound cards (up to
  // 0.1 s) where no device ever opened: not for the game's thread then.
  virtual void Quit() = 0;
  // The audio driver SDL tried last, for the line that says why there is no
  // sound; null when it has none.
  virtual const char* Driver() const = 0;
  // Opens the device, on one channel, and makes the sounds from `files` (a
  // file that is missing or cannot be decoded leaves its sound unmade);
  // false, with SDL's reason in `failure`, when the device cannot be opened.
  virtual bool Open(const SoundFiles& files, std::string& failure) = 0;
  // Stops every sound and closes the device, the sounds made with it.
  // Waits for SDL's audio thread to end.
  virtual void Close() = 0;
  // True when sound `index` was made by the last Open.
  virtual bool Made(size_t index) const = 0;
  // Plays sound `index` on the channel, cutting off the one playing there.
  virtual void Play(size_t index) = 0;
  // Silences the channel.
  virtual void Halt() = 0;
  // True while a sound plays on the channel.
  virtual bool Playing() const = 0;
  // Takes SDL's news of its audio devices since it was last asked; true when
  // it said an output device was lost (the device opens one output only, so
  // that is its own).
  virtual bool TakeLoss() = 0;
};

// The binding to SDL_mixer loaded at run time from `library` (as the
// dynamic loader names it).
std::unique_ptr<MixerBinding> NewSdlMixerBinding(const char* library);
// True while an SDL_mixer audio device is open in this process (`library`
// already loaded).
bool SdlMixerAudioOpen(const char* library);

}  // namespace vorlen
