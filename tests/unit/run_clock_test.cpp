// The run clock counts whole seconds and reads "MM:SS"; at the hour it stops.
#include "core/run_clock.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(RunClockTest, ReadsMinutesAndSecondsWithLeadingZeros) {
  RunClock clock;
  EXPECT_EQ(clock.Text(), "");  // no run yet
  clock.Restart();
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "00:00"},  {9, "00:09"},   {59, "00:59"},  {60, "01:00"},
               {61, "01:01"}, {599, "09:59"}, {600, "10:00"}, {3599, "59:59"}};
  for (const auto& c : cases) {
    while (clock.Seconds() < c.seconds) ASSERT_TRUE(clock.Tick());
    EXPECT_EQ(clock.Text(), c.text) << c.seconds;
  }
}

TEST(RunClockTest, TheHourIsUpAtTheSecondAfter5959AndTheClockStays) {
  RunClock clock;
  clock.Restart();
  for (int s = 1; s < RunClock::kHour; ++s) ASSERT_TRUE(clock.Tick()) << s;
  EXPECT_FALSE(clock.Tick());
  EXPECT_FALSE(clock.Tick());
  EXPECT_EQ(clock.Text(), "59:59");
  clock.Restart();
  EXPECT_EQ(clock.Text(), "00:00");
  EXPECT_TRUE(clock.Tick());
}

}  // namespace
}  // namespace vorlen
