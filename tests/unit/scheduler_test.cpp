#include "platform/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlen {
namespace {

struct SchedulerTest : ::testing::Test {
  Scheduler clock;
  std::vector<std::string> log;
  Timer& Make(const std::string& name, int interval) {
    return clock.Create(name, interval,
                        [this, name] { log.push_back(name + "@" + std::to_string(clock.Now())); });
  }
};

TEST_F(SchedulerTest, TicksEveryIntervalOnlyWhileEnabled) {
  Timer& t = Make("a", 10);
  clock.AdvanceBy(50);
  EXPECT_TRUE(log.empty());  // created disabled
  t.SetEnabled(true);
  clock.AdvanceBy(35);
  EXPECT_EQ(log, (std::vector<std::string>{"a@60", "a@70", "a@80"}));
  t.SetEnabled(false);
  clock.AdvanceBy(100);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(SchedulerTest, EnablingOrRetimingStartsTheCountAfresh) {
  Timer& t = Make("a", 100);
  t.SetEnabled(true);
  clock.AdvanceBy(70);
  t.SetInterval(100);  // restarts at 70: next tick at 170, not 100
  clock.AdvanceBy(99);
  EXPECT_TRUE(log.empty());
  clock.AdvanceBy(1);
  EXPECT_EQ(log, std::vector<std::string>{"a@170"});
  t.SetEnabled(false);
  clock.AdvanceBy(30);
  t.SetEnabled(true);  // at 200: next at 300
  clock.AdvanceBy(100);
  EXPECT_EQ(log.back(), "a@300");
  t.SetEnabled(true);  // already on: keeps its count
  clock.AdvanceBy(100);
  EXPECT_EQ(log.back(), "a@400");
}

TEST_F(SchedulerTest, SameInstantTicksRunInCreationOrderAndADisabledTimerNeverTicks) {
  Timer* b = nullptr;
  Timer& a = clock.Create("a", 10, [&] {
    log.push_back("a");
    b->SetEnabled(false);  // b fell due in this same instant, yet must not tick
  });
  b = &Make("b", 10);
  Timer& c = Make("c", 10);
  a.SetEnabled(true);
  b->SetEnabled(true);
  c.SetEnabled(true);
  clock.AdvanceBy(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c@10"}));
}

TEST_F(SchedulerTest, ATimerEnabledDuringATickWaitsAFullInterval) {
  Timer& b = Make("b", 10);
  Timer& a = clock.Create("a", 10, [&] { b.SetEnabled(true); });
  a.SetEnabled(true);
  clock.AdvanceBy(10);
  EXPECT_TRUE(log.empty());
  a.SetEnabled(false);
  clock.AdvanceBy(10);
  EXPECT_EQ(log, std::vector<std::string>{"b@20"});
}

TEST_F(SchedulerTest, AStallGivesOneTickThenTheCadenceGoesOnFromIt) {
  Timer& t = Make("a", 10);
  t.SetEnabled(true);
  clock.RunDue(10);
  clock.RunDue(500);  // the process stalled for almost half a second
  EXPECT_EQ(log, (std::vector<std::string>{"a@10", "a@500"}));
  EXPECT_EQ(t.Due(), 510);
  clock.RunDue(509);
  EXPECT_EQ(log.size(), 2u);
  clock.RunDue(512);  // slightly late: the cadence keeps its phase
  EXPECT_EQ(t.Due(), 520);
}

TEST_F(SchedulerTest, NoTimerRunningMeansNoWakeUp) {
  Timer& t = Make("a", 1000);
  EXPECT_FALSE(clock.NextDue());
  t.SetEnabled(true);
  EXPECT_EQ(clock.NextDue(), 1000);
  t.SetInterval(0);
  EXPECT_FALSE(clock.NextDue());
}

}  // namespace
}  // namespace vorlen
