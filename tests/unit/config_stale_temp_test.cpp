// A game killed in the middle of a save can leave its temporary file beside
// Config.ini; the next save tidies such files away once they are surely dead,
// and only those.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "fakes.h"
#include "settings/config.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;

TEST(ConfigStaleTemps, ASaveRemovesOnlyTempFilesOlderThanAMinute) {
  testing::TempFolder dir;
  const auto now = fs::file_time_type::clock::now();
  struct Case {
    const char* name;
    std::chrono::seconds age;
    bool removed;
  } cases[] = {
      {".Config.ini.a1B2c3", std::chrono::seconds(120), true},
      {".Config.ini.zzzzzz", std::chrono::hours(48), true},
      {".Config.ini.fresh1", std::chrono::seconds(5), false},  // a save may be running
      {".Config.ini.long-name", std::chrono::seconds(120), false},
      {".Config.ini.", std::chrono::seconds(120), false},
      {"Config.ini.a1B2c3", std::chrono::seconds(120), false},
      {"notes.txt", std::chrono::seconds(120), false},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.Path() / c.name) << "x";
    fs::last_write_time(dir.Path() / c.name, now - c.age);
  }
  fs::create_directory(dir.Path() / ".Config.ini.folder");
  fs::last_write_time(dir.Path() / ".Config.ini.folder", now - std::chrono::hours(1));

  ASSERT_TRUE(WriteConfig(dir.Path() / "Config.ini", {2, 3, 1, 0}));
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.Path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir.Path() / ".Config.ini.folder"));
  Settings read;
  ReadConfig(dir.Path() / "Config.ini", read);
  EXPECT_EQ(read, (Settings{2, 3, 1, 0}));
}

TEST(ConfigStaleTemps, AFailedSaveRemovesNothing) {
  testing::TempFolder dir;
  const fs::path stale = dir.Path() / ".Config.ini.a1B2c3";
  std::ofstream(stale) << "x";
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::create_directory(dir.Path() / "Config.ini");  // a folder cannot be saved over
  EXPECT_FALSE(WriteConfig(dir.Path() / "Config.ini", {2, 3, 1, 0}));
  EXPECT_TRUE(fs::exists(stale));
}

// What a save leaves in the folder: Config.ini readable by everyone, as a
// file the player writes is, and of the old files only its own dead temporary
// files gone. A file of the player's whose name merely has their length, and
// a link named as one of them, stay however old.
TEST(ConfigStaleTemps, ASaveLeavesAFileForAllToReadAndTidiesOnlyItsOwnTemporaryFiles) {
  testing::TempFolder dir;
  const fs::path own = dir.Path() / "my level notes.txt";
  const fs::path link = dir.Path() / ".Config.ini.link01";
  const fs::path stale = dir.Path() / ".Config.ini.a1B2c3";
  ASSERT_EQ(own.filename().string().size(), stale.filename().string().size());
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& p : {own, stale}) {
    std::ofstream(p) << "x";
    fs::last_write_time(p, anHourAgo);
  }
  fs::create_symlink(own.filename(), link);
  ASSERT_TRUE(WriteConfig(dir.Path() / "Config.ini", {2, 3, 1, 0}));
  EXPECT_EQ(fs::status(dir.Path() / "Config.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
}  // namespace vorlen
