#pragma once
// A Mach number above the limit in a tube row while the X-side flowrate option
// tries a flow beyond every flow it has run: the option, not the row, then says
// what went wrong, since the target outlet needs a flow that the bundle cannot
// pass below sonic speed.

namespace keld::engine {

// Held by the X-side flowrate option around one run of the scheme. While it
// is held, a tube row that finds a Mach number above the limit ends the run
// with status 1 and prints nothing; reached() then tells the option.
class SonicLimitWatch {
 public:
  SonicLimitWatch();
  ~SonicLimitWatch();
  SonicLimitWatch(const SonicLimitWatch&) = delete;
  SonicLimitWatch& operator=(const SonicLimitWatch&) = delete;
  bool reached() const;
};

// Called by a tube row with a Mach number above the limit: true (and status 1)
// when a watch is held, false when the row raises its own message.
bool sonicLimitTakenOver(int& status);

}  // namespace keld::engine
