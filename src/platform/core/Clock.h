#pragma once
// The local clock as an interface, so that a test can say "it is 3 March, 20:00".
// Date-times are .NET-style ticks (100 ns since 0001-01-01 00:00), local time.
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_HOUR = 3600 * TICKS_PER_SECOND;
  static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

  std::int64_t ticks = 0;

  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime MinValue() { return {}; }
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddSeconds(double seconds) const;
  DateTime Date() const { return {ticks - ticks % TICKS_PER_DAY}; }  // 00:00 of the same day
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  std::string ToString() const;  // "2026-03-03 20:00:00"

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual DateTime Now() const = 0;
  DateTime Today() const { return Now().Date(); }

  // The clock the game reads; the system clock unless a test installs its own.
  static LocalClock& Current();
  static void Install(LocalClock* clock);  // nullptr restores the system clock
};

class SystemClock final : public LocalClock {
 public:
  DateTime Now() const override;
};

// Another clock moved by whole days, so a tester can live through a week of the game without
// touching the machine's clock.
class OffsetClock final : public LocalClock {
 public:
  OffsetClock(const LocalClock& base, int days) : base_(base), days_(days) {}
  DateTime Now() const override { return base_.Now().AddDays(days_); }
  int days() const { return days_; }

 private:
  const LocalClock& base_;
  int days_;
};

class TestClock final : public LocalClock {
 public:
  explicit TestClock(DateTime now = DateTime::FromParts(2026, 1, 1)) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void AdvanceHours(double hours) { now_ = now_.AddHours(hours); }
  void AdvanceDays(double days) { now_ = now_.AddDays(days); }

 private:
  DateTime now_;
};

}  // namespace engine
