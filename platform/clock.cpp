/*
 * Gives the local time from the system clock, unless setClock has stored a fixed value, which
 * now() checks first and returns unchanged.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace keld::platform {

namespace {
std::optional<DateTime>& fixedClock() {
  static std::optional<DateTime> fixed;
  return fixed;
}
}  // namespace

DateTime now() {
  if (fixedClock()) return *fixedClock();
  const auto tp = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}

void setClock(std::optional<DateTime> fixed) { fixedClock() = fixed; }

}  // namespace keld::platform
