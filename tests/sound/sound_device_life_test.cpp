// The sound device's life (open, rest after silence, woken by a sound, lost
// with the sound server and back) on a binding of the test's own: no sound
// server, no SDL. The clock is the test's, and the device's slow work (closing
// and opening it) runs only when the test lets it, on the test's own thread,
// so every step is seen between two others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/mixer_binding.h"
#include "platform/qt/sdl_sound.h"
#include "platform/qt/sound_files.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;

constexpr Sound kSoundA = Sound::kPaddle;
constexpr Sound kSoundB = Sound::kWall;
constexpr Sound kNoFile = Sound::kBrickRemoved;  // as every sound but A and B

size_t IndexOf(Sound sound) {
  return *SoundIndex(sound);
}

// What the fake binding's device does, for the test to look at and steer.
struct Device {
  bool open = false;
  bool openFails = false;         // the sound server is gone
  bool lossReported = false;      // SDL's news: the output device went away
  std::optional<size_t> playing;  // the sound on the channel; the test ends it
  std::vector<bool> made;         // by the last opening
  int openings = 0;               // tries, failed ones too
  int closings = 0;
};

class FakeBinding final : public MixerBinding {
 public:
  explicit FakeBinding(Device& device) : d_(device) {}
  bool Start(std::string&) override { return true; }
  void Quit() override {}
  const char* Driver() const override { return "fake"; }
  bool Open(const SoundFiles& files, std::string& failure) override {
    ++d_.openings;
    if (d_.openFails) {
      failure = "no sound server";
      return false;
    }
    d_.open = true;
    d_.made.clear();
    for (const auto& file : files) d_.made.push_back(!file.empty());
    return true;
  }
  void Close() override {
    EXPECT_TRUE(d_.open) << "closed a device that was not open";
    ++d_.closings;
    d_.open = false;
    d_.playing.reset();
  }
  bool Made(size_t index) const override { return d_.open && d_.made[index]; }
  void Play(size_t index) override {
    EXPECT_TRUE(d_.open) << "played on a closed device";
    d_.playing = index;
  }
  void Halt() override { d_.playing.reset(); }
  bool Playing() const override { return d_.playing.has_value(); }
  bool TakeLoss() override { return std::exchange(d_.lossReported, false); }

 private:
  Device& d_;
};

// The device's slow work, held until the test runs it.
class HeldWork final : public SdlSound::Worker {
 public:
  explicit HeldWork(std::function<void()>*& held) : held_(held) { held_ = &work_; }
  ~HeldWork() override { held_ = nullptr; }
  void Run(std::function<void()> work) override {
    Finish();
    work_ = std::move(work);
  }
  void Finish() override {
    if (work_) std::exchange(work_, nullptr)();
  }

 private:
  std::function<void()>*& held_;
  std::function<void()> work_;
};

class SoundDeviceLife : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorlen_life_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "sounds");
    // Only A and B have files; the fake binding makes a sound of any bytes.
    for (Sound s : {kSoundA, kSoundB})
      std::ofstream(dir_ / std::string(kSoundFiles[IndexOf(s)])) << "RIFF";
    sound_ = std::make_unique<SdlSound>(
        dir_, std::make_unique<FakeBinding>(device_), [this] { return now_; },
        std::make_unique<HeldWork>(held_));
    sound_->SetRestTimer([this](int64_t ms) { asked_.push_back(ms); });
    sound_->Open();
    ASSERT_TRUE(device_.open);
  }
  void TearDown() override {
    sound_.reset();
    fs::remove_all(dir_);
  }

  // True while work for the device waits to run.
  bool WorkHeld() const { return held_ != nullptr && *held_ != nullptr; }
  // Lets the device's held work run.
  void RunHeldWork() { sound_->WaitForDevice(); }
  // Time passes until the rest timer fires.
  void RestTimerFires() {
    ASSERT_FALSE(asked_.empty());
    now_ += asked_.back();
    sound_->Rest();
  }
  // The device closed for a rest: the wait after the last sound, and nothing playing.
  void BringToRest() {
    RestTimerFires();
    ASSERT_TRUE(WorkHeld());
    RunHeldWork();
    ASSERT_TRUE(sound_->Resting());
  }

  fs::path dir_;
  Device device_;
  int64_t now_ = 1000;
  std::vector<int64_t> asked_;
  std::function<void()>* held_ = nullptr;
  std::unique_ptr<SdlSound> sound_;
};

TEST_F(SoundDeviceLife, PlaysOnTheOpenDeviceAndANumberNamingNoSoundOnlyStops) {
  sound_->Play(kSoundA);
  EXPECT_EQ(device_.playing, IndexOf(kSoundA));
  // Each of these silences the channel and plays nothing.
  for (Sound s : {kNoFile, static_cast<Sound>(0), static_cast<Sound>(kSoundCount + 1),
                  static_cast<Sound>(-1)}) {
    sound_->Play(kSoundA);
    sound_->Play(s);
    EXPECT_FALSE(device_.playing.has_value()) << static_cast<int>(s);
    EXPECT_FALSE(sound_->Loaded(s)) << static_cast<int>(s);
  }
  EXPECT_FALSE(WorkHeld());
}

TEST_F(SoundDeviceLife, RestsAfterTheSilenceAndNotUnderASound) {
  ASSERT_EQ(asked_, std::vector<int64_t>{SdlSound::kRestAfterMs});
  // A sound asked for puts the rest off by the whole wait.
  now_ += SdlSound::kRestAfterMs / 2;
  sound_->Play(kSoundA);
  now_ += SdlSound::kRestAfterMs / 2;
  sound_->Rest();
  EXPECT_FALSE(WorkHeld()) << "rested before the wait after the last sound";
  EXPECT_EQ(asked_.back(), SdlSound::kRestAfterMs / 2);
  // The wait is over while the sound still plays: looked at again later.
  RestTimerFires();
  EXPECT_FALSE(WorkHeld()) << "rested under a playing sound";
  EXPECT_LT(asked_.back(), SdlSound::kRestAfterMs);
  device_.playing.reset();
  RestTimerFires();
  // Closing is work for the player's thread; until it ends the device is busy.
  ASSERT_TRUE(WorkHeld());
  EXPECT_TRUE(device_.open);
  EXPECT_FALSE(sound_->Resting());
  RunHeldWork();
  EXPECT_FALSE(device_.open);
  EXPECT_TRUE(sound_->Resting());
  EXPECT_FALSE(sound_->Loaded(kSoundA));
}

TEST_F(SoundDeviceLife, ASoundWaitsForTheDeviceToWakeAndPlaysOnceItIsOpen) {
  BringToRest();
  // Neither a stop nor a sound without a file wakes it.
  sound_->Stop();
  sound_->Play(kNoFile);
  sound_->Play(static_cast<Sound>(0));
  EXPECT_FALSE(WorkHeld());
  EXPECT_TRUE(sound_->Resting());
  sound_->Play(kSoundB);
  ASSERT_TRUE(WorkHeld()) << "the sound did not wake the device";
  EXPECT_FALSE(device_.playing.has_value());
  // Asked for while it opens: the latest sound is the one heard.
  sound_->Play(kSoundA);
  RunHeldWork();
  EXPECT_TRUE(device_.open);
  EXPECT_EQ(device_.playing, IndexOf(kSoundA));
}

TEST_F(SoundDeviceLife, ASoundAskedForAsTheDeviceGoesToRestWakesIt) {
  RestTimerFires();
  ASSERT_TRUE(WorkHeld());
  sound_->Play(kSoundB);  // the device is closing
  RunHeldWork();
  EXPECT_TRUE(device_.open);
  EXPECT_EQ(device_.playing, IndexOf(kSoundB));
  EXPECT_EQ(device_.closings, 1);
}

TEST_F(SoundDeviceLife, ASoundThatWaitedTooLongForTheDeviceIsNotPlayedLate) {
  BringToRest();
  sound_->Play(kSoundB);
  now_ += 101;  // the sound server took its time
  RunHeldWork();
  EXPECT_TRUE(device_.open);
  EXPECT_FALSE(device_.playing.has_value());
}

TEST_F(SoundDeviceLife, AServerThatGoesAndComesBack) {
  ::testing::internal::CaptureStderr();
  sound_->Play(kSoundA);
  device_.lossReported = true;
  device_.openFails = true;
  // The next sound hears of the loss: silent, and the device is closed off its thread.
  sound_->Play(kSoundB);
  ASSERT_TRUE(WorkHeld());
  sound_->Play(kSoundB);  // while it closes: silent, and no try to open
  RunHeldWork();
  EXPECT_FALSE(device_.open);
  EXPECT_FALSE(sound_->Resting());
  EXPECT_FALSE(sound_->Loaded(kSoundB));
  const int openings = device_.openings;
  // No try sooner than the interval after the loss.
  now_ += SdlSound::kReopenIntervalMs - 1;
  sound_->Play(kSoundB);
  EXPECT_FALSE(WorkHeld());
  // A try that fails: the server is still gone; silent, and said nothing.
  now_ += 1;
  sound_->Play(kSoundB);
  RunHeldWork();
  EXPECT_EQ(device_.openings, openings + 1);
  EXPECT_FALSE(device_.open);
  now_ += SdlSound::kReopenIntervalMs - 1;
  sound_->Play(kSoundB);
  EXPECT_FALSE(WorkHeld()) << "tried again sooner than the interval after a failed try";
  // The server is back: the sound that opens the device is heard.
  device_.openFails = false;
  now_ += 1;
  sound_->Play(kSoundB);
  ASSERT_TRUE(WorkHeld());
  RunHeldWork();
  EXPECT_TRUE(device_.open);
  EXPECT_EQ(device_.playing, IndexOf(kSoundB));
  sound_->Play(kSoundA);
  EXPECT_EQ(device_.playing, IndexOf(kSoundA));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2)
      << "one line for the loss, one for the return: " << err;
}

// A device that will not open when a sound wakes it from its rest is lost, as
// one gone in play.
TEST_F(SoundDeviceLife, ADeviceThatWillNotWakeIsLost) {
  ::testing::internal::CaptureStderr();
  BringToRest();
  device_.openFails = true;
  sound_->Play(kSoundA);
  RunHeldWork();
  EXPECT_FALSE(sound_->Resting());
  EXPECT_FALSE(device_.open);
  device_.openFails = false;
  now_ += SdlSound::kReopenIntervalMs - 1;
  sound_->Play(kSoundA);
  EXPECT_FALSE(WorkHeld()) << "tried again sooner than the interval";
  now_ += 1;
  sound_->Play(kSoundA);
  RunHeldWork();
  EXPECT_EQ(device_.playing, IndexOf(kSoundA));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

}  // namespace
}  // namespace vorlen
