// Settings where the program's folder really cannot be written, as for an
// installed game. Root writes wherever it likes, so these cases skip as root
// and run as an unprivileged user in the ctest entry unit.read_only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes.h"
#include "settings/config.h"
#include "settings/config_location.h"
#include "settings/settings_store.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A program folder this user cannot write and no home to keep the settings
// in: the save fails, and says where it tried and why.
TEST(ConfigLocationReadOnly, ASaveWithNowhereToGoSaysWhereAndWhy) {
  VORLEN_SKIP_AS_ROOT();
  TempFolder folder;
  const fs::path programFolder = folder.Path() / "game";
  fs::create_directory(programFolder);
  chmod(programFolder.c_str(), 0555);
  testing::ScopedEnv home("HOME", std::nullopt);
  testing::ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  SettingsStore store(programFolder);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save({2, 3, 1, 0}));
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string head =
      "vorlen: the settings could not be saved to " + store.Path().string() + ": ";
  ASSERT_EQ(said.substr(0, head.size()), head) << said;
  EXPECT_GT(said.size(), head.size() + 1) << "a reason is given";
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

TEST(ConfigLocationReadOnly, AFolderWithoutWriteAccessIsNotWritable) {
  VORLEN_SKIP_AS_ROOT();
  TempFolder folder;
  const fs::path readOnly = folder.Path() / "read-only";
  fs::create_directory(readOnly);
  ASSERT_TRUE(FolderWritable(readOnly));
  chmod(readOnly.c_str(), 0555);
  EXPECT_FALSE(FolderWritable(readOnly));
}

// A whole run with the program in a folder this user cannot write: the
// settings are saved to the player's configuration folder, which the save
// creates when it is missing, and nothing appears beside the program. Until
// the player has a file of their own, the one beside the program is read.
TEST(ConfigLocationReadOnly, GameLoadsAndSavesInTheConfigFolder) {
  VORLEN_SKIP_AS_ROOT();
  struct Case {
    const char* what;
    bool fileBeside;    // a file with ballColor 4 lies beside the program
    bool fileInConfig;  // ... or in the configuration folder
    bool configFolderExists;
    int16_t loadedBall;
  } cases[] = {
      {"file in the config folder", false, true, true, 4},
      {"file beside the program", true, false, true, 4},
      {"no config folder yet", true, false, false, 4},
      {"nothing anywhere yet", false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    const fs::path configHome = root.Path() / "config";
    testing::ScopedEnv xdg("XDG_CONFIG_HOME", configHome.string());
    const fs::path programFolder = root.Path() / "game";
    const fs::path inConfig = configHome / "vorlen" / "Config.ini";
    fs::create_directories(programFolder);
    if (c.configFolderExists) fs::create_directories(inConfig.parent_path());
    if (c.fileBeside) {
      ASSERT_TRUE(WriteConfig(programFolder / "Config.ini", {4, 6, 0, 1}));
    }
    if (c.fileInConfig) {
      ASSERT_TRUE(WriteConfig(inConfig, {4, 6, 0, 1}));
    }
    chmod(programFolder.c_str(), 0555);
    const auto entriesBeside = [&] {
      return std::distance(fs::directory_iterator(programFolder), fs::directory_iterator());
    };
    const auto before = entriesBeside();

    testing::DesignMeasurer measurer;
    testing::GameRig rig(programFolder, measurer);
    rig.game.StartUp();
    EXPECT_EQ(rig.game.CurrentSettings().ballColor, c.loadedBall);
    Probe(rig.game).settings().ballColor = 2;
    rig.game.ShutDown();

    EXPECT_EQ(Probe(rig.game).ConfigPath(), inConfig);
    Settings saved;
    ReadConfig(inConfig, saved);
    EXPECT_EQ(saved.ballColor, 2);
    EXPECT_EQ(entriesBeside(), before) << "nothing written beside the program";
  }
}

}  // namespace
}  // namespace vorlen
