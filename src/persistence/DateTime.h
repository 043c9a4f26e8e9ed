#pragma once
// A date as the save files store it: .NET's 62-bit tick count plus two kind bits. The engine's
// clock converts to and from it; nothing here knows about time zones.
#include <compare>
#include <cstdint>

namespace quimbly {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
  // 9999-12-31 23:59:59.9999999, the last moment .NET accepts.
  static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

  std::int64_t ticks = 0;  // 100 ns steps since 0001-01-01 00:00
  DateTimeKind kind = DateTimeKind::Unspecified;

  bool IsValid() const { return ticks >= 0 && ticks <= MAX_TICKS; }
  std::uint64_t ToBinaryRaw() const {
    return static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62);
  }
  // Kind bits 3 mark a local time in the repeated hour of a DST change; it is still local.
  static DateTime FromBinaryRaw(std::uint64_t raw) {
    auto bits = static_cast<std::uint8_t>(raw >> 62);
    return {static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull),
            bits == 0 ? DateTimeKind::Unspecified : bits == 1 ? DateTimeKind::Utc : DateTimeKind::Local};
  }

  // Like .NET, dates compare by ticks alone; the kind does not take part.
  friend bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }
};

}  // namespace quimbly
