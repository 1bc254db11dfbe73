// A read or write of the settings file cut short by a signal (EINTR) is made
// again. A local file is never interrupted so, so the test makes the next
// calls of read() and write() fail that way: this program's own read() and
// write() stand in front of the C library's and pass every other call on.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "fakes.h"
#include "settings/config.h"

namespace {
int readsToInterrupt = 0;
int writesToInterrupt = 0;
}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (readsToInterrupt > 0) {
    --readsToInterrupt;
    errno = EINTR;
    return -1;
  }
  return syscall(SYS_read, fd, buffer, count);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (writesToInterrupt > 0) {
    --writesToInterrupt;
    errno = EINTR;
    return -1;
  }
  return syscall(SYS_write, fd, buffer, count);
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

}  // namespace
}  // namespace vorlen
