#pragma once
// Timers on one clock. The control timer (Interval, Enabled and its Timer
// event) and the system timer service (SetTimer with a callback, KillTimer)
// both count on TimerClock, which runs on real time, or, for tests, on a
// virtual time that only advance() moves. A timer that has come due fires at
// the next turn of the event loop, never inside advance() or the code that
// started it; a timer fires again one interval after its last event.

#include <QObject>
#include <cstdint>
#include <functional>

namespace keld::app::controls {

class TimerClock {
 public:
  // Milliseconds since the clock started (or the virtual time).
  static std::int64_t now();
  // Switches to a virtual time that starts at 0 (true) or back to real time.
  static void useVirtualTime(bool on);
  static bool virtualTime();
  // Moves the virtual time on; the timers due then fire at the next turn of
  // the event loop.
  static void advance(std::int64_t milliseconds);
};

// A timer control: every Interval milliseconds while Enabled (and Interval is
// above 0) it raises Timer(). Changing either starts the count again.
class TimerControl : public QObject {
  Q_OBJECT
 public:
  explicit TimerControl(QObject* parent = nullptr);
  ~TimerControl() override;
  std::int32_t Interval() const { return interval_; }
  void Interval(std::int32_t milliseconds);
  bool Enabled() const { return enabled_; }
  void Enabled(bool value);

 signals:
  void Timer();

 private:
  void restart();
  std::int32_t interval_ = 0;
  bool enabled_ = true;
  std::int32_t id_ = 0;
};

// The system timer service: the callback runs every interval until the timer
// is killed. Identifiers are above 0; SetTimer gives 0 for an interval below 1
// or an empty callback.
std::int32_t SetTimer(std::int32_t milliseconds, std::function<void()> callback);
// False when no such timer runs.
bool KillTimer(std::int32_t id);

}  // namespace keld::app::controls
