// The SDL_mixer player on SDL's disk audio driver, which writes the mixed
// output to a raw file (16-bit mono samples at the rate the player opens) at
// the pace of a real sound card.
#include "platform/qt/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sound/wav_reader.h"
#include "sound_synth.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;

// Two easily told apart test sounds: A is long and holds +8000, B is short and
// holds -8000, so every sample of the output says which sound it came from.
constexpr int16_t kLevelA = 8000;
constexpr int16_t kLevelB = -8000;
constexpr size_t kLengthA = 44100;  // 1 s
constexpr size_t kLengthB = 6615;   // 0.15 s
constexpr Sound kSoundA = Sound::kPaddle;
constexpr Sound kSoundB = Sound::kWall;
constexpr Sound kDamagedSound = Sound::kBrickRemoved;  // a file that is not a wave file
constexpr Sound kNoFile = Sound::kBrickHit;            // as every other sound: no file
// A sound by number, also one that names no sound.
constexpr Sound N(int n) {
  return static_cast<Sound>(n);
}

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vorlen_sound_" + std::to_string(getpid()) + "_" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sounds");
    WriteSound(kSoundA, std::vector<int16_t>(kLengthA, kLevelA));
    WriteSound(kSoundB, std::vector<int16_t>(kLengthB, kLevelB));
    const std::vector<uint8_t> junk = {'R',  'I',  'F', 'F', 0xFF, 0xFF,
                                       0xFF, 0x7F, 'j', 'u', 'n',  'k'};
    ASSERT_TRUE(synth::WriteFile(dir_ / SoundPath(kDamagedSound), junk));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static fs::path SoundPath(Sound sound) {
    return fs::path(std::string(kSoundFiles[*SoundIndex(sound)]));
  }
  void WriteSound(Sound n, const std::vector<int16_t>& samples) {
    ASSERT_TRUE(synth::WriteFile(dir_ / SoundPath(n), synth::EncodeWav(samples, 44100)));
  }
  fs::path output() const { return dir_ / "output.raw"; }

  fs::path dir_;
};

// The samples written to the disk driver's output so far.
std::vector<int16_t> Samples(const fs::path& file) {
  const auto bytes = testing::ReadBytes(file);
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return out;
}

// The disk driver plays in real time, and later on a busy machine: a wait for
// what it has played is bounded far beyond any sound's length, and a bound
// reached is a failure, never taken for the sound played.
constexpr auto kPlayedWithin = std::chrono::seconds(60);

// Waits for the channel to fall silent.
void WaitUntilSilent() {
  using namespace std::chrono;
  const auto giveUp = steady_clock::now() + kPlayedWithin;
  while (Mix_Playing(0)) {
    ASSERT_LT(steady_clock::now(), giveUp) << "the sound did not come to its end";
    std::this_thread::sleep_for(2ms);
  }
}

// Waits until some of the sound at `level` has been written to the output.
void WaitUntilHeard(const fs::path& output, int16_t level) {
  using namespace std::chrono;
  const auto giveUp = steady_clock::now() + kPlayedWithin;
  for (;;) {
    const std::vector<int16_t> out = Samples(output);
    if (std::count(out.begin(), out.end(), level) > 0) return;
    ASSERT_LT(steady_clock::now(), giveUp) << "the sound did not reach the output";
    std::this_thread::sleep_for(2ms);
  }
}

TEST_F(SdlSoundTest, OpensOneMonoChannelAndLoadsWhatItCan) {
  SdlSound sound(dir_);
  sound.Open();
  ASSERT_TRUE(SdlSound::AudioOpen());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(format, AUDIO_S16SYS);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(Mix_AllocateChannels(-1), 1);
  EXPECT_TRUE(sound.Loaded(kSoundA));
  EXPECT_TRUE(sound.Loaded(kSoundB));
  EXPECT_FALSE(sound.Loaded(kDamagedSound));
  EXPECT_FALSE(sound.Loaded(kNoFile));
  EXPECT_FALSE(sound.Loaded(N(0)));
  EXPECT_FALSE(sound.Loaded(N(kSoundCount + 1)));
}

TEST_F(SdlSoundTest, NewSoundCutsOffThePlayingOneAndPlaysToItsEnd) {
  {
    SdlSound sound(dir_);
    sound.Open();
    ASSERT_TRUE(SdlSound::AudioOpen());
    sound.Play(kSoundA);
    // Let the start of A reach the output; A lasts a whole second.
    WaitUntilHeard(output(), kLevelA);
    sound.Play(kSoundB);
    WaitUntilSilent();
    // Give the last mixed buffers time to be written out.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<int16_t> out = Samples(output());
  const auto isA = [](int16_t x) { return x == kLevelA; };
  const auto isB = [](int16_t x) { return x == kLevelB; };
  const auto countA = static_cast<size_t>(std::count_if(out.begin(), out.end(), isA));
  const auto countB = static_cast<size_t>(std::count_if(out.begin(), out.end(), isB));
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](int16_t x) { return x != 0 && x != kLevelA && x != kLevelB; }),
            0)
      << "nothing but A, B and silence was played";
  EXPECT_GT(countA, 0u);
  EXPECT_LT(countA, kLengthA) << "A was not cut off";
  EXPECT_EQ(countB, kLengthB) << "B did not play to its end";
  // A in one stretch, then B in one stretch, never overlapping.
  const auto firstA = std::find_if(out.begin(), out.end(), isA) - out.begin();
  const auto lastA = out.rend() - std::find_if(out.rbegin(), out.rend(), isA) - 1;
  const auto firstB = std::find_if(out.begin(), out.end(), isB) - out.begin();
  const auto lastB = out.rend() - std::find_if(out.rbegin(), out.rend(), isB) - 1;
  EXPECT_EQ(static_cast<size_t>(lastA - firstA + 1), countA);
  EXPECT_EQ(static_cast<size_t>(lastB - firstB + 1), countB);
  EXPECT_LT(lastA, firstB);
}

// Each of these, while A plays, leaves the channel silent at once.
struct StopCase {
  const char* name;
  void (*act)(SdlSound&);
};

class SdlSoundStopTest : public SdlSoundTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SdlSoundStopTest, StopsThePlayingSoundAndPlaysNothing) {
  SdlSound sound(dir_);
  sound.Open();
  ASSERT_TRUE(SdlSound::AudioOpen());
  sound.Play(kSoundA);
  ASSERT_TRUE(Mix_Playing(0));
  GetParam().act(sound);
  EXPECT_FALSE(Mix_Playing(0));
}

const StopCase kStopCases[] = {
    {"Stop", [](SdlSound& s) { s.Stop(); }},
    {"NumberZero", [](SdlSound& s) { s.Play(N(0)); }},
    {"NumberTwelve", [](SdlSound& s) { s.Play(N(12)); }},
    {"NegativeNumber", [](SdlSound& s) { s.Play(N(-1)); }},
    {"DamagedFile", [](SdlSound& s) { s.Play(kDamagedSound); }},
    {"MissingFile", [](SdlSound& s) { s.Play(kNoFile); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SdlSoundStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlSoundTest, MissingSoundsFolderIsSilentAndQuiet) {
  ::testing::internal::CaptureStderr();
  {
    SdlSound sound(dir_ / "nowhere");
    sound.Open();
    EXPECT_TRUE(SdlSound::AudioOpen());
    for (int n = 0; n <= kSoundCount + 1; ++n) {
      EXPECT_FALSE(sound.Loaded(N(n))) << n;
      sound.Play(N(n));
      EXPECT_FALSE(Mix_Playing(0)) << n;
    }
    sound.Stop();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(SdlSound::AudioOpen()) << "the device is closed with the player";
}

TEST_F(SdlSoundTest, NoAudioDeviceIsSilentWithOneLineOnStderr) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  {
    SdlSound sound(dir_);
    sound.Open();
    EXPECT_FALSE(SdlSound::AudioOpen());
    EXPECT_FALSE(sound.Loaded(kSoundA));
    for (int n = 0; n <= kSoundCount + 1; ++n) sound.Play(N(n));
    sound.Stop();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The device and the files wait until the window asks for them (or a sound
// does); a sound asked for first still plays, from its start.
TEST_F(SdlSoundTest, OpensNothingUntilAskedAndASoundAskedFirstStillPlays) {
  {
    SdlSound sound(dir_);
    EXPECT_FALSE(SdlSound::AudioOpen());
    EXPECT_FALSE(sound.Loaded(kSoundB));
    sound.Play(kSoundB);
    EXPECT_TRUE(SdlSound::AudioOpen());
    EXPECT_TRUE(sound.Loaded(kSoundB));
    EXPECT_TRUE(Mix_Playing(0)) << "the first sound plays at once";
    WaitUntilSilent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<int16_t> out = Samples(output());
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), kLevelB)), kLengthB)
      << "the whole of B was heard";
}

// Opening again, and sounds played, neither reopen the device nor read the
// files again: a file changed after the first opening is not heard, and the
// device closes with the player.
TEST_F(SdlSoundTest, OpensOnce) {
  {
    SdlSound sound(dir_);
    sound.Open();
    ASSERT_TRUE(SdlSound::AudioOpen());
    WriteSound(kSoundA, std::vector<int16_t>(kLengthB, kLevelB));
    sound.Open();
    sound.Play(kSoundA);
    sound.Open();
    WaitUntilHeard(output(), kLevelA);
    sound.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(SdlSound::AudioOpen()) << "the device was opened more than once";
  const std::vector<int16_t> out = Samples(output());
  EXPECT_GT(std::count(out.begin(), out.end(), kLevelA), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), kLevelB), 0) << "a sound file was read again";
}

TEST_F(SdlSoundTest, MissingLibraryIsSilentWithOneLineOnStderr) {
  ::testing::internal::CaptureStderr();
  {
    SdlSound sound(dir_, "libvorlen-no-such-mixer.so.0");
    for (int n = 0; n <= kSoundCount + 1; ++n) sound.Play(N(n));
    sound.Stop();
    sound.Open();
    EXPECT_FALSE(sound.Loaded(kSoundA));
    EXPECT_FALSE(SdlSound::AudioOpen());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("libvorlen-no-such-mixer"), std::string::npos) << err;
}

TEST_F(SdlSoundTest, LoadsEveryGeneratedSound) {
  SdlSound sound(VORLEN_BUILD_DIR);
  sound.Open();
  ASSERT_TRUE(SdlSound::AudioOpen());
  for (int n = 1; n <= kSoundCount; ++n) EXPECT_TRUE(sound.Loaded(N(n))) << kSoundFiles[n - 1];
}

// The lines the game itself wrote (the disk driver writes two of its own on
// each opening after the first, which the game does not silence).
int GameLines(const std::string& err) {
  int lines = 0;
  for (size_t at = 0; (at = err.find("vorlen:", at)) != std::string::npos; ++at)
    lines += at == 0 || err[at - 1] == '\n';
  return lines;
}

// The device lost in play (SDL reports it as the pulse driver does when the
// sound server goes away), on a clock the test moves by hand.
class SdlSoundLostTest : public SdlSoundTest {
 protected:
  SdlSound::Clock clock() {
    return [this] { return now_.load(); };
  }
  // What SDL posts when an open output device (SDL_mixer's is number 2) stops.
  static void Report(Uint32 type, Uint8 capture = 0) {
    SDL_Event event{};
    event.type = type;
    event.adevice.which = 2;
    event.adevice.iscapture = capture;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // Plays n and waits until the work it started in the background is done.
  static void PlayAndSettle(SdlSound& sound, Sound n) {
    sound.Play(n);
    sound.WaitForDevice();
  }
  std::atomic<int64_t> now_{1000};
};

TEST_F(SdlSoundLostTest, ClosedWhenLostAndOpenedAgainBySoundAskedForAfterTheInterval) {
  ::testing::internal::CaptureStderr();
  {
    SdlSound sound(dir_, SdlSound::kMixerLibrary, clock());
    sound.Open();
    ASSERT_TRUE(SdlSound::AudioOpen());
    Report(SDL_AUDIODEVICEREMOVED);
    PlayAndSettle(sound, kSoundA);
    EXPECT_FALSE(SdlSound::AudioOpen()) << "the lost device was not closed";
    EXPECT_FALSE(sound.Loaded(kSoundA));
    now_ += SdlSound::kReopenIntervalMs - 1;
    PlayAndSettle(sound, kSoundA);
    EXPECT_FALSE(SdlSound::AudioOpen()) << "opened again sooner than the interval";
    now_ += 1;
    // The sound that opens the device again is the first one heard.
    PlayAndSettle(sound, kSoundB);
    ASSERT_TRUE(SdlSound::AudioOpen());
    EXPECT_TRUE(sound.Loaded(kSoundA));
    EXPECT_TRUE(Mix_Playing(0)) << "the sound asked for was not played once the device was back";
    WaitUntilSilent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The disk driver starts its file afresh on each opening: all of it came after.
  const std::vector<int16_t> out = Samples(output());
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), kLevelB)), kLengthB);
  EXPECT_EQ(std::count(out.begin(), out.end(), kLevelA), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GameLines(err), 2) << "one line for the loss, one for the return: " << err;
}

TEST_F(SdlSoundLostTest, ADeviceThatCannotBeOpenedIsTriedAtMostOnceAnInterval) {
  ::testing::internal::CaptureStderr();
  SdlSound sound(dir_, SdlSound::kMixerLibrary, clock());
  sound.Open();
  ASSERT_TRUE(SdlSound::AudioOpen());
  Report(SDL_AUDIODEVICEREMOVED);
  PlayAndSettle(sound, kSoundA);
  ASSERT_FALSE(SdlSound::AudioOpen());
  // A folder in place of the driver's output file: the device cannot open.
  setenv("SDL_DISKAUDIOFILE", dir_.c_str(), 1);
  now_ += SdlSound::kReopenIntervalMs;
  PlayAndSettle(sound, kSoundA);
  EXPECT_FALSE(SdlSound::AudioOpen());
  // Openable again, but the last try was less than an interval ago: every
  // sound in that time is silent, and none of them tries.
  setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
  for (int i = 0; i < 10; ++i) {
    now_ += (SdlSound::kReopenIntervalMs - 1) / 10;
    PlayAndSettle(sound, kSoundA);
    EXPECT_FALSE(SdlSound::AudioOpen()) << "tried again " << i << " steps after a failed try";
  }
  now_ += 10;
  PlayAndSettle(sound, kSoundB);
  ASSERT_TRUE(SdlSound::AudioOpen());
  EXPECT_TRUE(Mix_Playing(0));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GameLines(err), 2) << "failed tries say nothing: " << err;
}

// Other news from SDL's devices leave the device open: a device added, or an
// input device removed.
TEST_F(SdlSoundLostTest, OtherDeviceEventsLeaveTheDeviceOpen) {
  SdlSound sound(dir_, SdlSound::kMixerLibrary, clock());
  sound.Open();
  ASSERT_TRUE(SdlSound::AudioOpen());
  Report(SDL_AUDIODEVICEADDED);
  Report(SDL_AUDIODEVICEREMOVED, 1);
  PlayAndSettle(sound, kSoundB);
  ASSERT_TRUE(SdlSound::AudioOpen());
  EXPECT_TRUE(Mix_Playing(0));
}

// The device resting while nothing plays, on a clock the test moves by hand;
// the test plays the window's timer, calling Rest() when it would fire.
class SdlSoundRestTest : public SdlSoundLostTest {
 protected:
  // The player with its rest timer, which records each delay asked for.
  std::unique_ptr<SdlSound> OpenPlayer() {
    auto sound = std::make_unique<SdlSound>(dir_, SdlSound::kMixerLibrary, clock());
    sound->SetRestTimer([this](int64_t ms) { asked_.push_back(ms); });
    sound->Open();
    return sound;
  }
  // Moves the clock on and lets the timer fire; waits for what it started.
  void RestAfter(SdlSound& sound, int64_t ms) {
    now_ += ms;
    sound.Rest();
    sound.WaitForDevice();
  }
  std::vector<int64_t> asked_;
};

TEST_F(SdlSoundRestTest, RestsOnceNothingPlaysAndTheNextSoundOpensItAndIsHeardWhole) {
  ::testing::internal::CaptureStderr();
  {
    const auto sound = OpenPlayer();
    ASSERT_TRUE(SdlSound::AudioOpen());
    ASSERT_EQ(asked_, std::vector<int64_t>{SdlSound::kRestAfterMs}) << "no rest asked for at start";
    // Early: the timer is asked for again, for the time that is left.
    RestAfter(*sound, SdlSound::kRestAfterMs - 300);
    EXPECT_TRUE(SdlSound::AudioOpen());
    EXPECT_EQ(asked_.back(), 300);
    RestAfter(*sound, 300);
    EXPECT_FALSE(SdlSound::AudioOpen()) << "the device did not rest";
    EXPECT_TRUE(sound->Resting());
    EXPECT_FALSE(sound->Loaded(kSoundB));
    // The next sound opens it, and is heard from its start.
    PlayAndSettle(*sound, kSoundB);
    ASSERT_TRUE(SdlSound::AudioOpen());
    WaitUntilSilent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Rests again after the same wait from that sound on.
    RestAfter(*sound, SdlSound::kRestAfterMs);
    EXPECT_FALSE(SdlSound::AudioOpen());
  }
  // The disk driver starts its file afresh on each opening: B whole in the last one.
  const std::vector<int16_t> out = Samples(output());
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), kLevelB)), kLengthB);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GameLines(err), 0) << "resting is not news to the player: " << err;
}

// Each sound asked for puts the rest off; a sound still playing when the
// wait is over is never cut off.
TEST_F(SdlSoundRestTest, NeitherRestsSoonAfterASoundNorCutsOneOff) {
  const auto sound = OpenPlayer();
  now_ += SdlSound::kRestAfterMs - 1;
  sound->Play(kSoundB);
  RestAfter(*sound, 1);
  EXPECT_TRUE(SdlSound::AudioOpen())
      << "rested " << SdlSound::kRestAfterMs - 1 << " ms after a sound was asked for";
  // A plays for a whole second: the wait ends while it plays.
  sound->Play(kSoundA);
  RestAfter(*sound, SdlSound::kRestAfterMs);
  EXPECT_TRUE(SdlSound::AudioOpen()) << "the device rested under a playing sound";
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_LT(asked_.back(), SdlSound::kRestAfterMs) << "not looked at again soon";
  WaitUntilSilent();
  RestAfter(*sound, asked_.back());
  EXPECT_FALSE(SdlSound::AudioOpen());
}

// Nothing plays on a resting device, so nothing is there to stop: neither a
// stop nor a sound without a file opens it.
TEST_F(SdlSoundRestTest, OnlyASoundThereIsWakesIt) {
  const auto sound = OpenPlayer();
  RestAfter(*sound, SdlSound::kRestAfterMs);
  ASSERT_TRUE(sound->Resting());
  sound->Stop();
  PlayAndSettle(*sound, N(0));
  PlayAndSettle(*sound, kNoFile);
  PlayAndSettle(*sound, N(kSoundCount + 1));
  EXPECT_TRUE(sound->Resting());
  EXPECT_FALSE(SdlSound::AudioOpen());
  PlayAndSettle(*sound, kDamagedSound);  // a file, if one that cannot play
  EXPECT_TRUE(SdlSound::AudioOpen());
}

// A sound asked for just as the device goes to rest is still heard.
TEST_F(SdlSoundRestTest, ASoundAskedForAsItRestsIsHeard) {
  {
    const auto sound = OpenPlayer();
    now_ += SdlSound::kRestAfterMs;
    sound->Rest();
    PlayAndSettle(*sound, kSoundB);
    ASSERT_TRUE(SdlSound::AudioOpen());
    WaitUntilSilent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<int16_t> out = Samples(output());
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), kLevelB)), kLengthB);
}

// A device that cannot be opened when a sound wakes it is lost, as one gone
// in play: one line, and tried again at most once an interval.
TEST_F(SdlSoundRestTest, ADeviceThatCannotOpenAfterItsRestIsLost) {
  ::testing::internal::CaptureStderr();
  const auto sound = OpenPlayer();
  RestAfter(*sound, SdlSound::kRestAfterMs);
  ASSERT_TRUE(sound->Resting());
  setenv("SDL_DISKAUDIOFILE", dir_.c_str(), 1);
  PlayAndSettle(*sound, kSoundA);
  EXPECT_FALSE(SdlSound::AudioOpen());
  EXPECT_FALSE(sound->Resting());
  setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
  now_ += SdlSound::kReopenIntervalMs - 1;
  PlayAndSettle(*sound, kSoundA);
  EXPECT_FALSE(SdlSound::AudioOpen()) << "tried again sooner than the interval";
  now_ += 1;
  PlayAndSettle(*sound, kSoundB);
  EXPECT_TRUE(SdlSound::AudioOpen());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GameLines(err), 2) << "one line for the loss, one for the return: " << err;
}

}  // namespace
}  // namespace vorlen
