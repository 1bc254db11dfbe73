// A read or write of the settings file cut short by a signal (EINTR) is made
// again; a call that fails otherwise fails the whole read or save, and a save
// reports the first failure's reason. A local file is never interrupted so and
// seldom fails, so the test makes the next calls fail that way: this program's
// own read(), write(), fsync() and close() stand in front of the C library's
// and pass every other call on.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "fakes.h"
#include "settings/config.h"

namespace {
int readsToInterrupt = 0;
int writesToInterrupt = 0;
int readsBeforeAnError = -1;  // the reads let through before one fails with EIO; -1: none fails
// The errno the next write(), fsync() or close() fails with; 0: it does not fail.
int nextWriteError = 0;
int nextFsyncError = 0;
int nextCloseError = 0;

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

}  // namespace
}  // namespace vorlen
