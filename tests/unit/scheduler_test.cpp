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

// A timer late by exactly one interval ticks once and is next due a whole
// interval on, as one later still is: no tick is owed for the one it missed.
TEST_F(SchedulerTest, ATickLateByExactlyOneIntervalOwesNoOther) {
  int ticks = 0;
  Timer& t = clock.Create("t", 10, [&] { ++ticks; });
  t.SetEnabled(true);
  clock.RunDue(10);
  clock.RunDue(30);  // due at 20, run at 30
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(t.Due(), 40);
  clock.RunDue(30);  // the desktop wakes again at once
  EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, NoTimerRunningMeansNoWakeUp) {
  Timer& t = Make("a", 1000);
  EXPECT_FALSE(clock.NextDue());
  t.SetEnabled(true);
  EXPECT_EQ(clock.NextDue(), 1000);
  t.SetInterval(0);
  EXPECT_FALSE(clock.NextDue());
}

// Timers dropped (their game gone) never tick again, and the clock goes on
// from where it stood with the timers made next.
TEST_F(SchedulerTest, DroppedTimersNeverTickAndTheClockGoesOn) {
  int changes = 0;
  clock.SetOnChange([&] { ++changes; });
  Make("old", 100).SetEnabled(true);
  clock.AdvanceTo(250);
  changes = 0;
  clock.DropTimers();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(clock.NextDue());
  EXPECT_EQ(clock.Now(), 250);
  Make("new", 100).SetEnabled(true);
  clock.AdvanceTo(400);
  EXPECT_EQ(log, (std::vector<std::string>{"old@100", "old@200", "new@350"}));
}

// A timer told when its next tick falls due ticks then and an interval
// apart from there, even where a late wake-up ran that tick late; a moment
// already past is now.
TEST_F(SchedulerTest, ATimerDueAtAMomentKeepsItsCadenceFromThere) {
  Timer& t = Make("look", 1000);
  clock.AdvanceTo(400);
  t.SetEnabled(true);
  t.DueAt(750);
  clock.AdvanceTo(2000);
  clock.RunDue(2760);  // the tick due at 2750 runs 10 ms late
  clock.AdvanceTo(3800);
  EXPECT_EQ(log, (std::vector<std::string>{"look@750", "look@1750", "look@2760", "look@3750"}));
  t.DueAt(100);
  EXPECT_EQ(t.Due(), 3800);
}

// A wake-up that runs ticks after they fell due tells so once, with the
// earliest of them; one that finds a tick not yet due, or no timer ticking
// at all, tells nothing.
TEST_F(SchedulerTest, ALateRunIsToldOnceAndOnlyWhenATickWasOverdue) {
  std::vector<std::string> late;
  clock.SetOnLateRun([&](int64_t due, int64_t now) {
    late.push_back(std::to_string(due) + "@" + std::to_string(now));
  });
  clock.RunDue(50);  // no timer at all
  Timer& a = Make("a", 10);
  Timer& b = Make("b", 30);
  clock.RunDue(100);   // none ticking
  a.SetEnabled(true);  // due at 110
  b.SetEnabled(true);  // due at 130
  clock.RunDue(105);   // none due yet
  clock.RunDue(110);   // on time
  clock.RunDue(133);   // a due at 120, b at 130: one late run, from 120
  a.SetEnabled(false);
  b.SetEnabled(false);
  clock.RunDue(400);  // none ticking again
  EXPECT_EQ(late, (std::vector<std::string>{"120@133"}));
  EXPECT_EQ(log, (std::vector<std::string>{"a@110", "a@133", "b@133"}));
}

// The clock driver is told of every change of a timer's running or timing,
// so that it wakes when the next tick is due, and of nothing else.
TEST_F(SchedulerTest, EveryChangeOfATimerTellsTheClockDriver) {
  int told = 0;
  clock.SetOnChange([&] { ++told; });
  Timer& timer = clock.Create("timer", 100, [] {});
  const struct {
    const char* what;
    void (*change)(Timer&);
    int told;
  } changes[] = {
      {"enabled", [](Timer& t) { t.SetEnabled(true); }, 1},
      {"enabled again", [](Timer& t) { t.SetEnabled(true); }, 0},
      {"re-timed", [](Timer& t) { t.SetInterval(50); }, 1},
      {"restarted", [](Timer& t) { t.Restart(); }, 1},
      {"disabled", [](Timer& t) { t.SetEnabled(false); }, 1},
      {"disabled again", [](Timer& t) { t.SetEnabled(false); }, 0},
  };
  for (const auto& c : changes) {
    told = 0;
    c.change(timer);
    EXPECT_EQ(told, c.told) << c.what;
  }
}

}  // namespace
}  // namespace vorlen
