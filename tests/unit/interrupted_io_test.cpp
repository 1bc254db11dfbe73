// A read or write of the settings file cut short by a signal (EINTR) is made
// again; a call that fails otherwise fails the whole read or save, and a save
// reports the first failure's reason. The same holds for taking the lock on the
// settings folder. A local file is never interrupted so and seldom fails, so
// the test makes the next calls fail that way: this program's own read(),
// write(), fsync(), close() and flock() stand in front of the C library's and
// pass every other call on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

#include "fakes.h"
#include "recording/replay_folder.h"
#include "recording/replay_text.h"
#include "settings/config.h"

namespace {
int readsToInterrupt = 0;
int writesToInterrupt = 0;
int readsBeforeAnError = -1;  // the reads let through before one fails with EIO; -1: none fails
// The errno the next write(), fsync() or close() fails with; 0: it does not fail.
int nextWriteError = 0;
int nextFsyncError = 0;
int nextCloseError = 0;
int nextFlockError = 0;
// When each flock() was asked for, while a test keeps count.
bool timingFlocks = false;
std::vector<std::chrono::steady_clock::time_point> flockTimes;

// Fails with `error` once, when it is set.
bool Fail(int& error) {
  if (error == 0) return false;
  errno = error;
  error = 0;
  return true;
}
}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (readsToInterrupt > 0) {
    --readsToInterrupt;
    errno = EINTR;
    return -1;
  }
  if (readsBeforeAnError == 0) {
    readsBeforeAnError = -1;
    errno = EIO;
    return -1;
  }
  if (readsBeforeAnError > 0) --readsBeforeAnError;
  return syscall(SYS_read, fd, buffer, count);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (writesToInterrupt > 0) {
    --writesToInterrupt;
    errno = EINTR;
    return -1;
  }
  if (Fail(nextWriteError)) return -1;
  return syscall(SYS_write, fd, buffer, count);
}

extern "C" int fsync(int fd) {
  if (Fail(nextFsyncError)) return -1;
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int close(int fd) {
  if (Fail(nextCloseError)) {
    syscall(SYS_close, fd);  // Linux closes the descriptor whatever close() reports
    return -1;
  }
  return static_cast<int>(syscall(SYS_close, fd));
}

extern "C" int flock(int fd, int operation) {
  if (timingFlocks) flockTimes.push_back(std::chrono::steady_clock::now());
  if (Fail(nextFlockError)) return -1;
  return static_cast<int>(syscall(SYS_flock, fd, operation));
}

namespace vorlen {
namespace {

TEST(InterruptedIo, TheSettingsAreReadAndWrittenThroughInterruptions) {
  testing::TempFolder dir;
  const std::filesystem::path path = dir.Path() / "Config.ini";

  writesToInterrupt = 2;
  EXPECT_TRUE(WriteConfig(path, {4, 7, 0, 1}));
  EXPECT_EQ(writesToInterrupt, 0) << "both interruptions met";

  readsToInterrupt = 2;
  Settings s;
  ReadConfig(path, s);
  EXPECT_EQ(readsToInterrupt, 0) << "both interruptions met";
  EXPECT_EQ(s, (Settings{4, 7, 0, 1}));
}

// A read that fails after the file's text came, before its end was seen,
// fails the whole: the settings read as from a damaged file, not from the text.
TEST(InterruptedIo, AReadThatFailsPartWayReadsAsDamaged) {
  testing::TempFolder dir;
  const std::filesystem::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {4, 7, 0, 1}));
  readsBeforeAnError = 1;
  Settings s;
  ReadConfig(path, s);
  EXPECT_EQ(readsBeforeAnError, -1) << "the error met";
  EXPECT_EQ(s, (Settings{1, 1, 0, 0}));
}

// A save that fails at one step reports that step's reason, though a later
// step fails too: the write's when the close fails after it, the flush's when
// the close fails after it. Nothing of the save is left, the old file stays.
TEST(InterruptedIo, AFailedSaveReportsItsFirstReason) {
  const struct {
    const char* what;
    int write, fsync, close;
    std::errc reason;
  } cases[] = {
      {"the write, then the close", ENOSPC, 0, EIO, std::errc::no_space_on_device},
      {"the write, with a flush that would fail", ENOSPC, EIO, 0, std::errc::no_space_on_device},
      {"the flush, then the close", 0, EDQUOT, EIO, std::errc{EDQUOT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder dir;
    const std::filesystem::path path = dir.Path() / "Config.ini";
    ASSERT_TRUE(WriteConfig(path, {4, 7, 0, 1}));
    nextWriteError = c.write;
    nextFsyncError = c.fsync;
    nextCloseError = c.close;
    std::error_code why;
    const bool saved = WriteConfig(path, {2, 3, 1, 0}, &why);
    nextWriteError = nextFsyncError = nextCloseError = 0;
    EXPECT_FALSE(saved);
    EXPECT_EQ(why, c.reason);
    Settings s;
    ReadConfig(path, s);
    EXPECT_EQ(s, (Settings{4, 7, 0, 1}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// An interrupted flock() is asked again and the lock is held; any other
// failure (a file system without locks) gives up at once, not after the wait,
// and the save goes on without the lock.
TEST(InterruptedIo, TheFolderLockIsAskedAgainOnlyWhenInterrupted) {
  struct Case {
    int error;
    bool held;
    size_t asked;
  };
  for (const Case c : {Case{EINTR, true, 2}, Case{ENOLCK, false, 1}}) {
    SCOPED_TRACE(c.error);
    testing::TempFolder dir;
    flockTimes.clear();
    timingFlocks = true;
    nextFlockError = c.error;
    const SettingsFolderLock lock(dir.Path(), std::chrono::seconds(10));
    timingFlocks = false;
    EXPECT_EQ(lock.Held(), c.held);
    EXPECT_EQ(flockTimes.size(), c.asked);
  }
}

// While another holds the lock, the wait asks again every few milliseconds,
// leaving the processor to the game that saves.
TEST(InterruptedIo, TheWaitForTheFolderLockDoesNotSpin) {
  testing::TempFolder dir;
  const SettingsFolderLock holder(dir.Path(), std::chrono::milliseconds(0));
  ASSERT_TRUE(holder.Held());
  flockTimes.clear();
  timingFlocks = true;
  const SettingsFolderLock waiter(dir.Path(), std::chrono::milliseconds(30));
  timingFlocks = false;
  EXPECT_FALSE(waiter.Held());
  ASSERT_GE(flockTimes.size(), 2u);
  auto shortest = std::chrono::steady_clock::duration::max();
  for (size_t i = 1; i < flockTimes.size(); ++i)
    shortest = std::min(shortest, flockTimes[i] - flockTimes[i - 1]);
  EXPECT_GE(shortest, std::chrono::milliseconds(1)) << flockTimes.size() << " attempts";
}

// A recording is read through interruptions, and a read that fails part way
// refuses the file with the reason. An errno left at EINTR by an earlier call
// is not taken for an interruption of a read that went well.
TEST(InterruptedIo, ARecordingIsReadThroughInterruptions) {
  testing::TempFolder dir;
  const std::filesystem::path path = dir.Path() / "run.vorlen-replay";
  const std::string text =
      "vorlen replay 1\ngame 0.1.0\nrecorded now\nsettings ball 2 paddle 3 sound 1 mode 0\n"
      "start level 1 by key F2\n0 launch\n10 pointer 4567.5\n";
  std::ofstream(path) << text;
  Recording r;
  std::string why;

  readsToInterrupt = 2;
  EXPECT_TRUE(ReadRecordingFile(path, r, why)) << why;
  EXPECT_EQ(readsToInterrupt, 0) << "both interruptions met";
  EXPECT_EQ(r.settings, (Settings{2, 3, 1, 0}));
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[1].input, PlayerInput::Pointer(4567.5f));

  errno = EINTR;
  EXPECT_TRUE(ReadRecordingFile(path, r, why)) << why;
  EXPECT_EQ(r.events.size(), 2u);

  readsBeforeAnError = 1;
  EXPECT_FALSE(ReadRecordingFile(path, r, why));
  EXPECT_EQ(readsBeforeAnError, -1) << "the error met";
  EXPECT_EQ(why, std::strerror(EIO));
}

// A recording whose write fails (the disk full) says so once and closes its
// file, also when the file got descriptor 0 (the game started with its
// standard input closed); the game plays on without recording.
TEST(InterruptedIo, ARecordingWhoseWriteFailsClosesItsFile) {
  testing::TempFolder dir;
  std::vector<std::string> said;
  ReplayFolder folder(dir.Path(), nullptr,
                      [&said](const std::string& line) { said.push_back(line); });
  const int savedStdin = ::dup(0);
  ::close(0);
  nextWriteError = EDQUOT;
  folder.Begin("header\n");
  nextWriteError = 0;
  const bool stillOpen = ::fcntl(0, F_GETFD) != -1;
  ::dup2(savedStdin, 0);
  ::close(savedStdin);
  EXPECT_FALSE(stillOpen);
  folder.Add("more\n");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("cannot write the recording"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(std::strerror(EDQUOT)), std::string::npos) << said[0];
}

// A recording's lines are written through interruptions, and an errno left
// at EINTR by an earlier call is not taken for an interruption of a write
// that went well.
TEST(InterruptedIo, ARecordingIsWrittenThroughInterruptions) {
  testing::TempFolder dir;
  std::vector<std::string> said;
  ReplayFolder folder(
      dir.Path(), [] { return std::string("20261213-000001"); },
      [&said](const std::string& line) { said.push_back(line); });
  writesToInterrupt = 2;
  folder.Begin("header\n");
  EXPECT_EQ(writesToInterrupt, 0) << "both interruptions met";
  errno = EINTR;
  folder.Add("line\n");
  RunResult left;
  left.end = RunEnd::kLeft;
  folder.End("end\n", left);
  EXPECT_TRUE(said.empty()) << said[0];
  EXPECT_EQ(testing::ReadFile(dir.Path() / "run-20261213-000001.vorlen-replay"),
            "header\nline\nend\n");
}

}  // namespace
}  // namespace vorlen
