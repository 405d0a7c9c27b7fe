#pragma once
// The date and time of day, through a clock that tests can set.

#include <optional>

namespace keld::platform {

struct DateTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The local date and time, or the fixed time set for tests.
DateTime now();
// Fixes the clock at the given time; nothing returns it to the system clock.
void setClock(std::optional<DateTime> fixed);

}  // namespace keld::platform
