// Two copies of the game run from the same folder: each writes back the
// settings it changed and keeps the others as Config.ini holds them when it
// saves, one save at a time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "common/game_rig.h"
#include "settings/config.h"
#include "settings/settings_store.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

Settings OnFile(const fs::path& path) {
  Settings s;
  ReadConfig(path, s);
  return s;
}

// A game's store that has read the folder's Config.ini at start.
struct Started {
  explicit Started(const fs::path& folder) : store(folder) { store.Load(read); }
  SettingsStore store;
  Settings read;
};

// A folder whose Config.ini holds ball colour 3, paddle style 5, the sound on
// and the simple mode.
class TwoStores : public ::testing::Test {
 protected:
  static constexpr Settings kAtStart{3, 5, 1, 0};
  fs::path Path() const { return folder.Path() / "Config.ini"; }
  void Reset() const {
    fs::remove(Path());
    ASSERT_TRUE(WriteConfig(Path(), kAtStart));
  }

  TempFolder folder;
};

TEST_F(TwoStores, EachSaveKeepsWhatTheOtherChanged) {
  struct Case {
    const char* what;
    Settings a, b;      // what each game has when it saves: A first, then B
    Settings expected;  // the file after both
  } cases[] = {
      {"A the ball colour, B the paddle style", {4, 5, 1, 0}, {3, 6, 1, 0}, {4, 6, 1, 0}},
      {"A the sound and mode, B the colour", {3, 5, 0, 1}, {1, 5, 1, 0}, {1, 5, 0, 1}},
      {"both the colour: the later save's", {4, 5, 1, 0}, {6, 5, 1, 0}, {6, 5, 1, 0}},
      {"B changed the colour and back", {4, 5, 1, 0}, {3, 7, 1, 0}, {4, 7, 1, 0}},
      {"neither changed anything", kAtStart, kAtStart, kAtStart},
      {"B all four", {4, 5, 1, 0}, {1, 10, 0, 1}, {1, 10, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Started a(folder.Path()), b(folder.Path());
    ASSERT_TRUE(a.store.Save(c.a));
    EXPECT_EQ(OnFile(Path()), c.a);
    ASSERT_TRUE(b.store.Save(c.b));
    EXPECT_EQ(OnFile(Path()), c.expected);
  }
}

// A later save counts the changes from the last one: what the other game
// wrote in between stays, and so does this game's own earlier change.
TEST_F(TwoStores, ALaterSaveCountsFromTheLastOne) {
  Reset();
  Started a(folder.Path()), b(folder.Path());
  ASSERT_TRUE(a.store.Save({4, 5, 1, 0}));
  ASSERT_TRUE(b.store.Save({3, 6, 1, 0}));
  ASSERT_TRUE(a.store.Save({4, 5, 1, 0}));  // nothing new
  EXPECT_EQ(OnFile(Path()), (Settings{4, 6, 1, 0}));
  ASSERT_TRUE(a.store.Save({4, 5, 0, 0}));  // the sound off
  EXPECT_EQ(OnFile(Path()), (Settings{4, 6, 0, 0}));
  ASSERT_TRUE(b.store.Save({3, 6, 1, 1}));  // the hard mode; B never changed the sound
  EXPECT_EQ(OnFile(Path()), (Settings{4, 6, 0, 1}));
}

// What is in the file's place when the game saves. A file gone or unreadable
// (too long to be settings) takes the game's own settings whole, as every save
// did before; text that reads, however damaged, reads as it would at start;
// a named pipe is left alone and the save fails, as before.
TEST_F(TwoStores, WhatIsThereAtTheSave) {
  const Settings mine{4, 5, 1, 0};  // the colour changed
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> meanwhile;
    bool saved;
    Settings expected;
  } cases[] = {
      {"removed", [](const fs::path& p) { fs::remove(p); }, true, mine},
      {"too long to be settings",
       [](const fs::path& p) {
         ASSERT_TRUE(WriteConfig(p, {1, 9, 0, 1}));
         fs::resize_file(p, 100'000);
       },
       true, mine},
      {"damaged text",
       [](const fs::path& p) { WriteFile(p, "\x01\xff garbage"); },
       true,
       {4, 1, 0, 0}},
      {"written by hand with LF",
       [](const fs::path& p) {
         WriteFile(p, "[Config]\nballColor=1\nboardStyle=9\nsoundeffect=0\ngamemode=1\n");
       },
       true,
       {4, 9, 0, 1}},
      {"a named pipe",
       [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
       },
       false,
       {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Started game(folder.Path());
    c.meanwhile(Path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.store.Save(mine), c.saved);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(OnFile(Path()), c.expected);
  }
}

// Two games saving at the same moment: each reads the file only once the
// other has replaced it, so both changes are there whoever goes first.
TEST_F(TwoStores, SavesAtTheSameMomentKeepBothChanges) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Reset();
    Started a(folder.Path()), b(folder.Path());
    std::atomic<int> ready{0};
    auto saveWhenBothReady = [&ready](SettingsStore& store, Settings s) {
      ++ready;
      while (ready.load() < 2) {
      }
      return store.Save(s);
    };
    bool savedA = false;
    std::thread other([&] { savedA = saveWhenBothReady(a.store, {4, 5, 1, 0}); });
    EXPECT_TRUE(saveWhenBothReady(b.store, {3, 6, 1, 0}));
    other.join();
    EXPECT_TRUE(savedA);
    ASSERT_EQ(OnFile(Path()), (Settings{4, 6, 1, 0}));
  }
}

// The lock is one game's at a time, waited for within a bound, and let go with its holder.
TEST(SettingsFolderLock, OneHolderAtATimeAndABoundedWait) {
  TempFolder folder;
  std::optional<SettingsFolderLock> first(std::in_place, folder.Path(),
                                          std::chrono::milliseconds(0));
  ASSERT_TRUE(first->Held());
  const SettingsFolderLock second(folder.Path(), std::chrono::milliseconds(20));
  EXPECT_FALSE(second.Held());
  first.reset();
  const SettingsFolderLock third(folder.Path(), std::chrono::milliseconds(0));
  EXPECT_TRUE(third.Held());
  // No file of its own is left in the folder.
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  // A folder that is not there: no lock, and no wait.
  EXPECT_FALSE(SettingsFolderLock(folder.Path() / "none", std::chrono::hours(1)).Held());
}

// With standard input closed, the folder opens on descriptor 0: the lock is
// still taken, and still let go with its holder.
TEST(SettingsFolderLock, HeldAndLetGoOnDescriptorZero) {
  TempFolder folder;
  const int input = dup(STDIN_FILENO);
  ASSERT_GE(input, 0);
  close(STDIN_FILENO);
  bool held = false, heldAgain = false;
  {
    const SettingsFolderLock lock(folder.Path(), std::chrono::milliseconds(0));
    held = lock.Held();
  }
  {
    const SettingsFolderLock again(folder.Path(), std::chrono::milliseconds(0));
    heldAgain = again.Held();
  }
  dup2(input, STDIN_FILENO);
  close(input);
  EXPECT_TRUE(held) << "the lock taken on descriptor 0";
  EXPECT_TRUE(heldAgain) << "the lock on descriptor 0 let go with its holder";
}

// Two whole games from one folder, changing the look in play with the arrow
// keys and in the settings dialog, then closed one after the other.
TEST(TwoGames, BothChangesReachTheFile) {
  TempFolder folder;
  testing::DesignMeasurer measurer;
  WriteConfig(folder.Path() / "Config.ini", {3, 5, 1, 0});
  testing::GameRig a(folder.Path(), measurer), b(folder.Path(), measurer);
  a.game.StartUp();
  b.game.StartUp();
  a.StartAndWaitOutTheBlink();
  b.StartAndWaitOutTheBlink();
  a.game.KeyDown(GameKey::kDown);   // colour 4
  b.game.KeyDown(GameKey::kRight);  // style 6
  b.game.KeyDown(GameKey::kUp);     // colour 2 ...
  b.game.KeyDown(GameKey::kDown);   // ... and back to 3: unchanged
  // "确定" in B's dialog writes all four back, the sound now off.
  Settings chosen = b.game.CurrentSettings();
  chosen.soundEffect = 0;
  b.game.ChangeSettings(chosen);
  ASSERT_TRUE(a.game.ShutDown());
  ASSERT_TRUE(b.game.ShutDown());
  EXPECT_EQ(OnFile(folder.Path() / "Config.ini"), (Settings{4, 6, 0, 0}));
}

}  // namespace
}  // namespace vorlen
