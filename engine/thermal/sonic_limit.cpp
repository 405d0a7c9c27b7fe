/*
 * Passes word of a sonic limit from a tube row to the holder of a SonicLimitWatch through one
 * shared static state, which every constructor and destructor resets, so watches must not be
 * nested.
 */
#include "engine/thermal/sonic_limit.h"

namespace keld::engine {

namespace {
struct WatchState {
  bool held = false;
  bool reached = false;
};
WatchState& watchState() {
  static WatchState state;
  return state;
}
}  // namespace

SonicLimitWatch::SonicLimitWatch() { watchState() = {true, false}; }

SonicLimitWatch::~SonicLimitWatch() { watchState() = {}; }

bool SonicLimitWatch::reached() const { return watchState().reached; }

bool sonicLimitTakenOver(int& status) {
  WatchState& w = watchState();
  if (!w.held) return false;
  w.reached = true;
  status = 1;
  return true;
}

}  // namespace keld::engine
