/*
 * Converts between ticks and calendar dates and supplies the current local time. Year, month and
 * day are read by turning ticks into a day number relative to 1970 and passing it through
 * CivilFromDays; FromParts goes the opposite way through DaysFromCivil. The clock in use is a
 * global pointer that Install swaps and Current reads. It is not owned, so an installed clock must
 * outlive its use.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t DAYS_FROM_0001_TO_1970 = 719162;
constexpr std::int64_t TICKS_PER_MINUTE = 60 * DateTime::TICKS_PER_SECOND;

// Rounds toward minus infinity, where plain division rounds toward zero: FloorDiv(-1, 12) is -1,
// not 0. Months below 1 and days before the origin depend on this.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, so January and February count to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Day within the March-based year, from 0. The 153 / 5 pattern reproduces the month lengths: 1
  // March gives 2 / 5 = 0, 1 April 155 / 5 = 31, 1 May 308 / 5 = 61.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. Day 1460 is the leap day ending the fourth
  // year: (1460 - 1) / 365 = 3 keeps it there, while 1460 / 365 would give 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

Civil CivilOf(std::int64_t ticks) {
  return CivilFromDays(FloorDiv(ticks, DateTime::TICKS_PER_DAY) - DAYS_FROM_0001_TO_1970);
}

std::int64_t TimeOfDay(std::int64_t ticks) {
  // Flooring keeps the result in [0, TICKS_PER_DAY) for negative ticks too.
  return ticks - FloorDiv(ticks, DateTime::TICKS_PER_DAY) * DateTime::TICKS_PER_DAY;
}

DateTime AddTicks(DateTime t, double amount, std::int64_t unit) {
  // Fractions are rounded to the nearest tick, so half an hour adds exactly 18,000,000,000.
  return {t.ticks + static_cast<std::int64_t>(std::llround(amount * static_cast<double>(unit)))};
}

SystemClock systemClock;
LocalClock* currentClock = nullptr;

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // Out-of-range parts carry over (month 13 is January of the next year, day 0 the last of the
  // previous month), so callers can do date arithmetic on the parts.
  std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
  // Month 0 gives m0 = -1, hence the previous year and month -1 + 12 + 1 = 12.
  std::int64_t y = year + FloorDiv(m0, 12);
  int m = static_cast<int>(m0 - FloorDiv(m0, 12) * 12) + 1;
  // Days are counted on from the first of the month, so an out-of-range day needs no table of
  // month lengths.
  std::int64_t days = DaysFromCivil(y, m, 1) + (day - 1) + DAYS_FROM_0001_TO_1970;
  return {days * TICKS_PER_DAY + hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE + second * TICKS_PER_SECOND};
}

DateTime DateTime::AddDays(double days) const { return AddTicks(*this, days, TICKS_PER_DAY); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(*this, hours, TICKS_PER_HOUR); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(*this, seconds, TICKS_PER_SECOND); }

int DateTime::Year() const { return CivilOf(ticks).year; }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(ticks) / TICKS_PER_HOUR); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(ticks) % TICKS_PER_HOUR / TICKS_PER_MINUTE); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(ticks) % TICKS_PER_MINUTE / TICKS_PER_SECOND); }

std::string DateTime::ToString() const {
  Civil c = CivilOf(ticks);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                Minute(), Second());
  return buffer;
}

LocalClock& LocalClock::Current() { return currentClock ? *currentClock : systemClock; }
void LocalClock::Install(LocalClock* clock) { currentClock = clock; }

DateTime SystemClock::Now() const {
  using namespace std::chrono;
  auto now = system_clock::now();
  // Floored so that the remainder is not negative, even before 1970. The broken-down local time
  // holds whole seconds only, so the fraction is added back as ticks at the end.
  auto secs = floor<seconds>(now);
  std::time_t tt = system_clock::to_time_t(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  auto sub = duration_cast<nanoseconds>(now - secs).count() / 100;
  DateTime local = DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                       tm.tm_min, tm.tm_sec);
  return {local.ticks + sub};
}

}  // namespace engine
