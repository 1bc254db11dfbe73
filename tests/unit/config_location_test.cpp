#include "settings/config_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "fakes.h"
#include "settings/config.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

TEST(ConfigLocation, ChoosesBesideTheProgramOrTheConfigFolder) {
  struct Case {
    const char* what;
    bool writable;
    ConfigEnvironment env;
    const char* expected;
  } cases[] = {
      {"writable folder", true, {"/x/cfg", "/home/p"}, "/opt/game/Config.ini"},
      {"writable folder, nothing set", true, {"", ""}, "/opt/game/Config.ini"},
      {"read-only, XDG set", false, {"/x/cfg", "/home/p"}, "/x/cfg/vorlen/Config.ini"},
      {"read-only, XDG unset", false, {"", "/home/p"}, "/home/p/.config/vorlen/Config.ini"},
      {"read-only, XDG relative", false, {"cfg", "/home/p"}, "/home/p/.config/vorlen/Config.ini"},
      {"read-only, XDG with trailing slash",
       false,
       {"/x/cfg/", "/home/p"},
       "/x/cfg/vorlen/Config.ini"},
      {"read-only, no home, XDG set", false, {"/x/cfg", ""}, "/x/cfg/vorlen/Config.ini"},
      {"read-only, home relative", false, {"", "p"}, "/opt/game/Config.ini"},
      {"read-only, nothing set", false, {"", ""}, "/opt/game/Config.ini"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseConfigPath("/opt/game", c.writable, c.env).lexically_normal(),
              fs::path(c.expected))
        << c.what;
  }
}

TEST(ConfigLocation, FolderWritableAnswersForThisProcess) {
  TempFolder folder;
  EXPECT_TRUE(FolderWritable(folder.Path()));
  EXPECT_FALSE(FolderWritable(folder.Path() / "missing"));
  // Root writes whatever the permission bits say; anyone else is refused.
  fs::path readOnly = folder.Path() / "read-only";
  fs::create_directory(readOnly);
  chmod(readOnly.c_str(), 0555);
  EXPECT_EQ(FolderWritable(readOnly), geteuid() == 0);
}

// A whole run: the game reads its settings at start-up and writes them at the
// end to the same file; beside the program when it can, else in the config
// folder, which the save creates when it is missing.
TEST(ConfigLocation, GameLoadsAndSavesInTheSameFile) {
  enum class Saved { kBeside, kConfigFolder };
  struct Case {
    const char* what;
    bool programFolderWritable;
    Saved fileBefore;  // where a file with ballColor 4 lies at start
    bool configFolderExists;
    int16_t loadedBall;
    Saved savedTo;
  } cases[] = {
      {"writable, file beside", true, Saved::kBeside, true, 4, Saved::kBeside},
      {"writable, file in the config folder", true, Saved::kConfigFolder, true, 1, Saved::kBeside},
      {"read-only, file in the config folder", false, Saved::kConfigFolder, true, 4,
       Saved::kConfigFolder},
      {"read-only, file beside", false, Saved::kBeside, true, 1, Saved::kConfigFolder},
      {"read-only, no config folder yet", false, Saved::kBeside, false, 1, Saved::kConfigFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    const fs::path configHome = root.Path() / "config";
    ScopedEnv xdg("XDG_CONFIG_HOME", configHome.string());
    // A program folder that does not exist cannot be written, even by root;
    // its parent stands for it as the folder the files beside the program are in.
    const fs::path besideFolder = root.Path() / "game";
    const fs::path programFolder = c.programFolderWritable ? besideFolder : root.Path() / "missing";
    const fs::path beside = (c.programFolderWritable ? programFolder : besideFolder) / "Config.ini";
    const fs::path inConfig = configHome / "vorlen" / "Config.ini";
    fs::create_directories(besideFolder);
    if (c.configFolderExists) fs::create_directories(inConfig.parent_path());
    ASSERT_TRUE(WriteConfig(c.fileBefore == Saved::kBeside ? beside : inConfig, {4, 6, 0, 1}));

    testing::DesignMeasurer measurer;
    testing::GameRig rig(programFolder, measurer);
    Game& game = rig.game;
    game.StartUp();
    EXPECT_EQ(game.CurrentSettings().ballColor, c.loadedBall);
    Probe(game).settings().ballColor = 2;
    game.ShutDown();

    const fs::path savedTo = c.savedTo == Saved::kBeside ? beside : inConfig;
    EXPECT_EQ(Probe(game).ConfigPath(), savedTo);
    Settings saved;
    ReadConfig(savedTo, saved);
    EXPECT_EQ(saved.ballColor, 2);
  }
}

// ---- Installed or run from the build folder ----

// A prefix as `cmake --install` lays it out (bin/vorlen and share/vorlen/sounds),
// or a build folder (the program with sounds/ beside it).
class GameFolders : public ::testing::Test {
 protected:
  void Install() {
    fs::create_directories(bin);
    fs::create_directories(root.Path() / "share" / "vorlen" / "sounds");
  }
  void Build() { fs::create_directories(bin / "sounds"); }
  void Write(const fs::path& file, int16_t ballColor) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(WriteConfig(file, {ballColor, 1, 1, 0}));
  }

  TempFolder root;
  const fs::path bin = root.Path() / "bin";
  const fs::path besideFile = bin / "Config.ini";
  const fs::path configHome = root.Path() / "config";
  const fs::path playerFile = configHome / "vorlen" / "Config.ini";
  ScopedEnv xdg{"XDG_CONFIG_HOME", configHome.string()};
};

TEST_F(GameFolders, AnInstalledGameReadsItsDataFromShareAndKeepsSettingsPerPlayer) {
  Install();
  EXPECT_TRUE(RunsInstalled(bin));
  EXPECT_EQ(InstalledDataFolder(bin), root.Path() / "share" / "vorlen");
  EXPECT_EQ(DataFolderFor(bin), root.Path() / "share" / "vorlen");
  // The program's folder can be written, yet the settings go to the player's folder.
  ASSERT_TRUE(FolderWritable(bin));
  EXPECT_EQ(ConfigPathFor(bin), playerFile);
  // Old sounds left beside the program by an earlier install change nothing.
  Build();
  EXPECT_EQ(DataFolderFor(bin), root.Path() / "share" / "vorlen");
  EXPECT_EQ(ConfigPathFor(bin), playerFile);
}

TEST_F(GameFolders, TheBuildFolderKeepsEverythingBesideTheProgram) {
  Build();
  EXPECT_FALSE(RunsInstalled(bin));
  EXPECT_EQ(DataFolderFor(bin), bin);
  EXPECT_EQ(ConfigPathFor(bin), besideFile);
  // A share/vorlen file (not a folder) does not make an installation.
  fs::create_directories(root.Path() / "share");
  std::ofstream(root.Path() / "share" / "vorlen").put('x');
  EXPECT_FALSE(RunsInstalled(bin));
  EXPECT_EQ(ConfigPathFor(bin), besideFile);
}

// Where the settings are read from at start and saved to at the end, for
// each place a file may lie in beforehand.
TEST_F(GameFolders, TheFileBesideTheProgramIsReadUntilThePlayerHasTheirOwn) {
  struct Case {
    const char* what;
    bool installed;
    int16_t beside, player;  // ballColor of the file there; 0 for none
    int16_t loaded;
    bool savedToPlayer;
  } cases[] = {
      {"installed, no file", true, 0, 0, 1, true},
      {"installed, packager's file only", true, 4, 0, 4, true},
      {"installed, player's file only", true, 0, 5, 5, true},
      {"installed, both: the player's wins", true, 4, 5, 5, true},
      {"build folder, both: beside wins", false, 4, 5, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(root.Path() / "share", ec);
    fs::remove_all(configHome, ec);
    fs::remove_all(bin, ec);
    fs::create_directories(bin);
    if (c.installed) Install();
    if (c.beside) Write(besideFile, c.beside);
    if (c.player) Write(playerFile, c.player);

    EXPECT_EQ(ConfigSourceFor(ConfigPathFor(bin), bin),
              c.beside && !(c.installed && c.player) ? besideFile : ConfigPathFor(bin));
    Scheduler scheduler;
    SeededRandom random{1};
    testing::DesignMeasurer measurer;
    testing::RecordingCursor cursor;
    testing::RecordingSound sound;
    testing::RecordingWindows windows;
    Game game{Services{scheduler, random, measurer, cursor, sound, windows, bin}};
    game.StartUp();
    EXPECT_EQ(game.CurrentSettings().ballColor, c.loaded);
    Probe(game).settings().boardStyle = 9;
    game.ShutDown();

    const fs::path saved = c.savedToPlayer ? playerFile : besideFile;
    Settings s;
    ReadConfig(saved, s);
    EXPECT_EQ(s.ballColor, c.loaded);
    EXPECT_EQ(s.boardStyle, 9);
    if (c.savedToPlayer && c.beside) {
      // The packager's file is read, never written.
      Settings kept;
      ReadConfig(besideFile, kept);
      EXPECT_EQ(kept.ballColor, c.beside);
      EXPECT_EQ(kept.boardStyle, 1);
    }
  }
}

}  // namespace
}  // namespace vorlen
