/*
 * Pins down the bounds and repeatability of random draws, the calendar arithmetic of DateTime, and
 * the replaceable local clock. Random keeps one shared state behind static calls, so most of its
 * tests seed it first to get the same draws on each run. LocalClock is shared as well: a test that
 * installs a clock has to put the default back before its own clock goes away.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"

namespace engine::test {
namespace {

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
  Random::InitState(7);
  std::set<int> seen;
  // With 5000 draws over five values, a value that never shows up points to a wrong range, not to
  // bad luck.
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  // An empty range returns its lower bound, and so does a reversed one such as (3, 1).
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(3, 1), 3);
  EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(Random, FloatDrawsIncludeBothBounds) {
  Random::InitState(7);
  // Between two neighbouring floats only the bounds exist: both must come up.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  bool low = false, high = false;
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(lo, hi);
    ASSERT_TRUE(v == lo || v == hi);
    // Remembers that a bound was seen at least once; later draws can't clear it.
    low |= v == lo;
    high |= v == hi;
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(-0.7f, 0.3f);
    ASSERT_GE(v, -0.7f);
    ASSERT_LE(v, 0.3f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    // The small allowance is for rounding when the length is computed from two floats.
    ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
  }
}

TEST(Random, SameSeedGivesSameDraws) {
  Random::InitState(99);
  std::vector<float> a;
  // Mixes float and integer draws, so the seed has to repeat a sequence that both kinds take from.
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
  Random::InitState(99);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(a[static_cast<std::size_t>(i)], Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
}

TEST(DateTime, PartsRoundTripAndMatchDotNetTicks) {
  // Known .NET value: new DateTime(2000, 1, 1).Ticks.
  EXPECT_EQ(DateTime::FromParts(2000, 1, 1).ticks, 630822816000000000LL);
  EXPECT_EQ(DateTime::FromParts(1, 1, 1).ticks, 0);
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // Picked around calendar edges: a leap day at its last second, the last day of a year, and the
  // day after February in 2100, which is not a leap year.
  for (Case c : {Case{2026, 3, 3, 20, 0, 0}, Case{2024, 2, 29, 23, 59, 59}, Case{1999, 12, 31, 0, 0, 1},
                 Case{2100, 3, 1, 12, 30, 15}}) {
    DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
  }
  EXPECT_EQ(DateTime::FromParts(2026, 3, 3, 20).ToString(), "2026-03-03 20:00:00");
  EXPECT_EQ(DateTime::FromParts(2025, 13, 1), DateTime::FromParts(2026, 1, 1));  // parts carry over
  // Day 0 is the day before the first, so it gives the last day of February.
  EXPECT_EQ(DateTime::FromParts(2026, 3, 0), DateTime::FromParts(2026, 2, 28));
}

TEST(DateTime, AddingDaysAndHoursCrossesMonthsAndLeapDays) {
  DateTime t = DateTime::FromParts(2024, 2, 28, 22);
  EXPECT_EQ(t.AddHours(3).ToString(), "2024-02-29 01:00:00");
  EXPECT_EQ(t.AddDays(2).ToString(), "2024-03-01 22:00:00");
  // February 28 is day 59 of the year, so going back 59 days lands on the last day of the year
  // before. The hour stays as it was.
  EXPECT_EQ(t.AddDays(-59).ToString(), "2023-12-31 22:00:00");
  // Half a day is 12 hours: 22:00 becomes 10:00 on the next day.
  EXPECT_EQ(t.AddDays(0.5).ToString(), "2024-02-29 10:00:00");
  // Two hours after 22:00 is exactly midnight, which already belongs to the new day.
  EXPECT_EQ(t.AddSeconds(7200).Date(), DateTime::FromParts(2024, 2, 29));
}

TEST(LocalClock, TestClockCanBeInstalledAndTodayIsMidnight) {
  TestClock clock(DateTime::FromParts(2026, 3, 3, 20));
  LocalClock::Install(&clock);
  EXPECT_EQ(LocalClock::Current().Today(), DateTime::FromParts(2026, 3, 3));
  // 20:00 plus 5 hours is 01:00 on March 4, so today moves on with the installed clock.
  clock.AdvanceHours(5);
  EXPECT_EQ(LocalClock::Current().Today(), DateTime::FromParts(2026, 3, 4));
  clock.AdvanceDays(1);
  EXPECT_EQ(LocalClock::Current().Now().ToString(), "2026-03-05 01:00:00");
  // Brings back the system clock. It has to happen before the end of the test, where the installed
  // clock is destroyed.
  LocalClock::Install(nullptr);
  EXPECT_GE(LocalClock::Current().Now().Year(), 2024);
}

}  // namespace
}  // namespace engine::test
