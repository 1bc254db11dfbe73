#include "settings/config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>

#include "fakes.h"
#include "settings/settings_store.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Settings as the game has them when it reads the file at start-up: all 0.
Settings ReadAtStartUp(const fs::path& path) {
  Settings s;
  ReadConfig(path, s);
  return s;
}

TEST(Config, FileContentsGiveTheseSettings) {
  struct Case {
    const char* what;
    std::string bytes;
    Settings expected;  // ballColor, boardStyle, soundEffect, gameMode
  } cases[] = {
      {"as written",
       "[Config]\r\nballColor=3\r\nboardStyle=7\r\nsoundeffect=0\r\ngamemode=1\r\n",
       {3, 7, 0, 1}},
      {"LF line ends",
       "[Config]\nballColor=6\nboardStyle=10\nsoundeffect=1\ngamemode=1\n",
       {6, 10, 1, 1}},
      {"empty file", "", {1, 1, 0, 0}},
      {"three lines", "[Config]\r\nballColor=2\r\nboardStyle=4\r\n", {2, 4, 0, 0}},
      {"four lines", "[Config]\r\nballColor=2\r\nboardStyle=4\r\nsoundeffect=1\r\n", {2, 4, 1, 0}},
      {"trailing blanks",
       "[Config]\r\nballColor=3 \r\nboardStyle=5\r\nsoundeffect=1 \r\ngamemode=1 \r\n",
       {1, 5, 0, 0}},
      {"ballColor 7",
       "[Config]\r\nballColor=7\r\nboardStyle=1\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 1, 1, 0}},
      {"ballColor 10 reads its last digit",
       "[Config]\r\nballColor=10\r\nboardStyle=1\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 1, 1, 0}},
      {"boardStyle 11",
       "[Config]\r\nballColor=1\r\nboardStyle=11\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 1, 1, 0}},
      {"boardStyle not a number",
       "[Config]\r\nballColor=1\r\nboardStyle=abc\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 1, 1, 0}},
      {"blank after =",
       "[Config]\r\nballColor=1\r\nboardStyle= 9\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 9, 1, 0}},
      {"fraction",
       "[Config]\r\nballColor=1\r\nboardStyle=8.5\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 8, 1, 0}},
      {"soundeffect 5 and gamemode 7",
       "[Config]\r\nballColor=1\r\nboardStyle=1\r\nsoundeffect=5\r\ngamemode=7\r\n",
       {1, 1, 1, 1}},
      {"keys misspelt, by position", "x\r\nfoo=4\r\nbar=6\r\nbaz=0\r\nqux=1\r\n", {4, 6, 0, 1}},
      {"no = on line 3",
       "[Config]\r\nballColor=1\r\n3\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 3, 1, 0}},
      {"damaged", "\x01\xff\xfe garbage\r\n\r\n=\r\n\r\n", {1, 1, 0, 0}},
      {"binary", std::string("\0\0\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 18), {1, 1, 0, 0}},
      {"huge boardStyle",
       "[Config]\r\nballColor=1\r\nboardStyle=99999\r\nsoundeffect=1\r\ngamemode=0\r\n",
       {1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    fs::path path = dir.Path() / "Config.ini";
    WriteFile(path, c.bytes);
    EXPECT_EQ(ReadAtStartUp(path), c.expected) << c.what;
  }
}

// A line's last character is its value from 0 to 9; 9 lies outside the ranges
// of the colour, the sound and the mode, so those take their fallbacks.
TEST(Config, TheDigitsZeroAndNineAtTheEndOfALine) {
  Settings s;
  ParseConfig("[Config]\r\nballColor=9\r\nboardStyle=9\r\nsoundeffect=9\r\ngamemode=9\r\n", s);
  EXPECT_EQ(s, (Settings{1, 9, 1, 1}));
  ParseConfig("[Config]\r\nballColor=0\r\nboardStyle=10\r\nsoundeffect=0\r\ngamemode=0\r\n", s);
  EXPECT_EQ(s, (Settings{1, 10, 0, 0}));
}

// An empty line ends at its own line end, whichever of the three ends the
// file uses: the lines after it keep their places.
TEST(Config, AnEmptySettingsLineKeepsTheLinesAfterItInPlace) {
  for (const char* text : {"[Config]\n\nboardStyle=7\nsoundeffect=0\ngamemode=1\n",
                           "[Config]\r\rboardStyle=7\rsoundeffect=0\rgamemode=1\r",
                           "[Config]\r\n\r\nboardStyle=7\r\nsoundeffect=0\r\ngamemode=1"}) {
    Settings s;
    ParseConfig(text, s);
    EXPECT_EQ(s, (Settings{1, 7, 0, 1})) << ::testing::PrintToString(std::string(text));
  }
}

TEST(Config, MissingFileOrFolderGivesTheDefaults) {
  TempFolder dir;
  fs::path path = dir.Path() / "Config.ini";
  EXPECT_EQ(ReadAtStartUp(path), (Settings{1, 1, 1, 0}));
  fs::create_directory(path);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ReadAtStartUp(path), (Settings{1, 1, 1, 0}));
  // Writing over a folder fails and leaves the folder alone.
  EXPECT_FALSE(WriteConfig(path, {2, 2, 0, 1}));
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(Config, WritesFiveCrLfLinesAndReadsThemBack) {
  TempFolder dir;
  fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {1, 1, 1, 0}));
  EXPECT_EQ(ReadFile(path),
            "[Config]\r\nballColor=1\r\nboardStyle=1\r\nsoundeffect=1\r\ngamemode=0\r\n");
  for (Settings s : {Settings{6, 10, 0, 1}, Settings{3, 5, 1, 0}}) {
    ASSERT_TRUE(WriteConfig(path, s));
    EXPECT_EQ(ReadAtStartUp(path), s);
  }
  // Nothing is left behind beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// The settings file is read whatever descriptor it gets and whatever errno
// holds from earlier calls: a game started with its standard input closed
// gets descriptor 0 for it, and an interrupted call elsewhere leaves EINTR.
TEST(Config, SettingsAreReadOnDescriptorZeroAndWithAStaleEintr) {
  TempFolder dir;
  const fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {4, 7, 0, 1}));

  Settings s;
  errno = EINTR;
  ReadConfig(path, s);
  EXPECT_EQ(s, (Settings{4, 7, 0, 1})) << "errno EINTR before the read";

  errno = EINTR;
  ASSERT_TRUE(WriteConfig(path, {5, 8, 1, 0})) << "errno EINTR before the write";

  const int input = dup(STDIN_FILENO);
  ASSERT_GE(input, 0);
  close(STDIN_FILENO);
  Settings t;
  ReadConfig(path, t);
  const bool written = WriteConfig(path, {6, 9, 0, 0});
  dup2(input, STDIN_FILENO);
  close(input);
  EXPECT_EQ(t, (Settings{5, 8, 1, 0})) << "read through descriptor 0";
  EXPECT_TRUE(written) << "written through descriptor 0";
  Settings u;
  ReadConfig(path, u);
  EXPECT_EQ(u, (Settings{6, 9, 0, 0}));
}

TEST(Config, AReadOnlyFileIsStillReplaced) {
  TempFolder dir;
  fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {2, 3, 1, 0}));
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(ReadAtStartUp(path), (Settings{2, 3, 1, 0}));
  ASSERT_TRUE(WriteConfig(path, {4, 9, 0, 1}));
  EXPECT_EQ(ReadAtStartUp(path), (Settings{4, 9, 0, 1}));
}

TEST(ConfigReadOnly, AFailedWriteKeepsTheOldFileWhole) {
  VORLEN_SKIP_AS_ROOT();
  TempFolder dir;
  fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {2, 3, 1, 0}));
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteConfig(path, {4, 9, 0, 1}));
  EXPECT_EQ(ReadAtStartUp(path), (Settings{2, 3, 1, 0}));
}

TEST(ConfigReadOnly, AFileThatCannotBeOpenedReadsAsAnEmptyOne) {
  VORLEN_SKIP_AS_ROOT();
  TempFolder dir;
  fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {4, 9, 1, 1}));
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(ReadAtStartUp(path), (Settings{1, 1, 0, 0}));
  // The save still replaces it with the settings of the run.
  ASSERT_TRUE(WriteConfig(path, {2, 3, 1, 0}));
  EXPECT_EQ(ReadAtStartUp(path), (Settings{2, 3, 1, 0}));
}

// Only a small regular file is read: five settings lines need a few dozen
// bytes, and a long file reads as a damaged one does, however long it is.
TEST(Config, OnlyASmallFileIsRead) {
  const std::string valid =
      "[Config]\r\nballColor=3\r\nboardStyle=7\r\nsoundeffect=0\r\ngamemode=1\r\n";
  struct Case {
    const char* what;
    uintmax_t size;  // the valid lines, then blanks up to this size (a sparse file)
    Settings expected;
  } cases[] = {
      {"4 KiB", 4096, {3, 7, 0, 1}},
      {"one byte more than 4 KiB", 4097, {1, 1, 0, 0}},
      {"300 MB", 300'000'000, {1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    fs::path path = dir.Path() / "Config.ini";
    WriteFile(path, valid + std::string(std::min<uintmax_t>(c.size, 8192) - valid.size(), ' '));
    fs::resize_file(path, c.size);
    EXPECT_EQ(ReadAtStartUp(path), c.expected) << c.what;
  }
}

// A regular file that cannot be read reads as a damaged one: five empty lines.
// Reading the start of a process's own memory fails so, at once.
TEST(Config, ARegularFileThatFailsToReadReadsAsDamaged) {
  ASSERT_TRUE(fs::is_regular_file("/proc/self/mem"));
  Settings s{3, 4, 1, 1};
  ReadConfig("/proc/self/mem", s);
  EXPECT_EQ(s, (Settings{1, 4, 0, 0}));
}

// A named pipe or a device named Config.ini is not a settings file: it reads
// as a missing one at once (a pipe with no writer would hold start-up for
// ever, a device may never end), and the save leaves it alone.
TEST(Config, APipeOrDeviceReadsAsMissingWithoutWaiting) {
  TempFolder dir;
  const fs::path path = dir.Path() / "Config.ini";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  auto read = std::async(std::launch::async, [&] { return ReadAtStartUp(path); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A writer lets a reader stuck on the pipe go, so the test ends.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    ADD_FAILURE() << "reading a named pipe waited for a writer";
  }
  EXPECT_EQ(read.get(), (Settings{1, 1, 1, 0}));
  EXPECT_FALSE(WriteConfig(path, {2, 2, 0, 1}));
  EXPECT_TRUE(fs::is_fifo(path));

  // A link to a device of endless bytes, and one to a settings file.
  fs::remove(path);
  fs::create_symlink("/dev/zero", path);
  EXPECT_EQ(ReadAtStartUp(path), (Settings{1, 1, 1, 0}));
  fs::remove(path);
  ASSERT_TRUE(WriteConfig(dir.Path() / "real.ini", {5, 8, 0, 1}));
  fs::create_symlink(dir.Path() / "real.ini", path);
  EXPECT_EQ(ReadAtStartUp(path), (Settings{5, 8, 0, 1}));
}

// The files this process has open.
int OpenFiles() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Whatever Config.ini is, reading it leaves no file open, and what cannot be
// a settings file (a folder, a named pipe, a socket) reads as a missing file:
// the first settings, with the sound on.
TEST(Config, ReadingConfigIniLeavesNoFileOpenAndAnOddOneReadsAsMissing) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    Settings read;
  } cases[] = {
      {"a settings file",
       [](const fs::path& p) {
         ASSERT_TRUE(WriteConfig(p, {4, 7, 0, 1}));
       },
       {4, 7, 0, 1}},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, {1, 1, 1, 0}},
      {"a named pipe",
       [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       {1, 1, 1, 0}},
      {"a socket",
       [](const fs::path& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(p.native().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, p.c_str());
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);  // the socket's file stays
       },
       {1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const fs::path path = dir.Path() / "Config.ini";
    c.make(path);
    ASSERT_FALSE(HasFatalFailure());
    const int open = OpenFiles();
    Settings s;
    for (int i = 0; i < 3; ++i) ReadConfig(path, s);
    EXPECT_EQ(s, c.read);
    EXPECT_EQ(OpenFiles(), open);
  }
}

TEST(Config, GameLoadsAndSavesThroughTheProgramFolder) {
  testing::TestRig rig;
  WriteFile(rig.folder.Path() / "Config.ini",
            "[Config]\r\nballColor=5\r\nboardStyle=10\r\nsoundeffect=0\r\ngamemode=1\r\n");
  rig.game.StartUp();
  EXPECT_EQ(rig.game.CurrentSettings().ballColor, 5);
  EXPECT_EQ(rig.game.CurrentSettings().boardStyle, 10);
  EXPECT_EQ(rig.game.CurrentSettings().soundEffect, 0);
  EXPECT_EQ(rig.game.CurrentSettings().gameMode, 1);
  EXPECT_EQ(Probe(rig.game).ball().Sprite().picture, rig.game.pictures().balls.at(5));
  EXPECT_EQ(Probe(rig.game).paddle().Sprite().picture, rig.game.pictures().paddles.at(10));
  Probe(rig.game).settings().ballColor = 2;
  rig.game.ShutDown();
  EXPECT_EQ(ReadFile(rig.folder.Path() / "Config.ini"),
            "[Config]\r\nballColor=2\r\nboardStyle=10\r\nsoundeffect=0\r\ngamemode=1\r\n");
}

// A save that cannot be done says so, once, naming the file and the reason,
// and leaves what is there alone.
TEST(Config, AFailedSaveSaysWhereAndWhy) {
  testing::TempFolder dir;
  fs::create_directory(dir.Path() / "Config.ini");
  SettingsStore store(dir.Path());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save({2, 3, 1, 0}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vorlen: the settings could not be saved to " + (dir.Path() / "Config.ini").string() +
                ": " + std::make_error_code(std::errc::is_a_directory).message() + "\n");
  EXPECT_TRUE(fs::is_directory(dir.Path() / "Config.ini"));

  fs::remove(dir.Path() / "Config.ini");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Save({2, 3, 1, 0}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A save that cannot be written whole fails with the reason the system gave,
// and leaves the old file as it was and no temporary file beside it: the
// folder missing, or the file size limit reached after one byte or after a
// part of the text.
TEST(Config, ASaveCutShortFailsWithItsReasonAndKeepsTheOldFile) {
  TempFolder dir;
  std::error_code why;
  EXPECT_FALSE(WriteConfig(dir.Path() / "gone" / "Config.ini", {2, 2, 1, 0}, &why));
  EXPECT_EQ(why, std::errc::no_such_file_or_directory);

  const fs::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {3, 4, 1, 0}));
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // write fails with EFBIG instead
  for (rlim_t bytes : {rlim_t{1}, rlim_t{20}}) {
    struct rlimit small = limit;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    why.clear();
    const bool written = WriteConfig(path, {5, 6, 0, 1}, &why);
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_FALSE(written) << bytes;
    EXPECT_EQ(why, std::errc::file_too_large) << bytes;
  }
  std::signal(SIGXFSZ, oldHandler);
  Settings s;
  ReadConfig(path, s);
  EXPECT_EQ(s, (Settings{3, 4, 1, 0}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vorlen
