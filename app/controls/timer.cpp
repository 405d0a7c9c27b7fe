/*
 * Keeps repeating timers in one map and drives them with a single-shot Qt timer. add, remove,
 * advance and a change of clock end in arm(), which sets that timer for the earliest due entry;
 * its timeout runs fire(), which calls the due callbacks and arms again. TimerControl and
 * SetTimer/KillTimer are thin layers over the one shared Schedule, so their identifiers come from
 * one sequence.
 */
#include "app/controls/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace keld::app::controls {

namespace {

struct Entry {
  std::int64_t due;
  std::int32_t interval;
  std::function<void()> callback;
};

// Every running timer, and the one Qt timer that wakes the event loop when
// the earliest of them comes due.
class Schedule {
 public:
  std::int64_t now() const { return virtual_ ? virtualNow_ : elapsed().elapsed(); }

  // The clock is switched before the due times are reset, since now() must already read the new
  // clock. A timer of 500 ms that had 20 ms left waits the whole 500 again.
  void useVirtual(bool on) {
    virtual_ = on;
    virtualNow_ = 0;
    // Every running timer counts again from the new clock's present.
    for (auto& [id, e] : entries_)
      e.due = now() + e.interval;
    arm();
  }
  bool isVirtual() const { return virtual_; }
  void advance(std::int64_t ms) {
    if (ms > 0) virtualNow_ += ms;
    arm();
  }

  std::int32_t add(std::int32_t interval, std::function<void()> callback) {
    if (interval < 1 || !callback) return 0;
    if (next_ == std::numeric_limits<std::int32_t>::max()) next_ = 1;
    const std::int32_t id = next_++;
    entries_[id] = Entry{now() + interval, interval, std::move(callback)};
    arm();
    return id;
  }
  bool remove(std::int32_t id) {
    const bool found = entries_.erase(id) > 0;
    arm();
    return found;
  }

 private:
  static QElapsedTimer& elapsed() {
    static QElapsedTimer timer = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return timer;
  }

  // Made on first need, because a timer may be added before the application object exists; until
  // then arm() does nothing and the entries wait. The application owns the QTimer, and QPointer
  // turns null when it is deleted.
  QTimer* dispatcher() {
    if (!dispatcher_ && QCoreApplication::instance()) {
      dispatcher_ = new QTimer(QCoreApplication::instance());
      dispatcher_->setSingleShot(true);
      QObject::connect(dispatcher_, &QTimer::timeout, [this] { fire(); });
    }
    return dispatcher_;
  }

  // Wakes the event loop when the earliest timer is due: on real time after
  // the time left, on virtual time at once if one is due (else not at all,
  // since only advance() moves that clock).
  void arm() {
    QTimer* t = dispatcher();
    if (!t) return;
    if (entries_.empty()) {
      t->stop();
      return;
    }
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    for (const auto& [id, e] : entries_)
      earliest = std::min(earliest, e.due);
    const std::int64_t left = earliest - now();
    if (virtual_ && left > 0) {
      t->stop();
      return;
    }
    // A wait longer than a day is cut to a day; fire() then finds nothing due and arms for the
    // rest.
    t->start(static_cast<int>(std::clamp<std::int64_t>(left, 0, 24 * 3600 * 1000)));
  }

  // The due identifiers are collected first because a callback may add or kill timers and so
  // change the map. The next due time counts from now, not from the missed one: interval 100, due
  // at 100 but handled at 350, fires once and is next due at 450.
  void fire() {
    const std::int64_t at = now();
    std::vector<std::int32_t> due;
    for (const auto& [id, e] : entries_)
      if (e.due <= at) due.push_back(id);
    for (std::int32_t id : due) {
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;  // killed by an earlier callback
      it->second.due = at + it->second.interval;
      // Copied, since a callback that kills its own timer destroys the entry it was stored in.
      const std::function<void()> callback = it->second.callback;
      callback();
    }
    arm();
  }

  std::map<std::int32_t, Entry> entries_;
  QPointer<QTimer> dispatcher_;
  bool virtual_ = false;
  std::int64_t virtualNow_ = 0;
  std::int32_t next_ = 1;
};

Schedule& schedule() {
  static Schedule s;
  return s;
}

}  // namespace

std::int64_t TimerClock::now() { return schedule().now(); }
void TimerClock::useVirtualTime(bool on) { schedule().useVirtual(on); }
bool TimerClock::virtualTime() { return schedule().isVirtual(); }
void TimerClock::advance(std::int64_t milliseconds) { schedule().advance(milliseconds); }

TimerControl::TimerControl(QObject* parent) : QObject(parent) {}

TimerControl::~TimerControl() {
  // The stored callback holds this object's address, so it must not outlive the control.
  if (id_) schedule().remove(id_);
}

void TimerControl::Interval(std::int32_t milliseconds) {
  interval_ = milliseconds;
  restart();
}

void TimerControl::Enabled(bool value) {
  enabled_ = value;
  restart();
}

void TimerControl::restart() {
  if (id_) schedule().remove(id_);
  id_ = 0;
  if (enabled_ && interval_ > 0) id_ = schedule().add(interval_, [this] { emit Timer(); });
}

std::int32_t SetTimer(std::int32_t milliseconds, std::function<void()> callback) {
  return schedule().add(milliseconds, std::move(callback));
}

bool KillTimer(std::int32_t id) { return schedule().remove(id); }

}  // namespace keld::app::controls
