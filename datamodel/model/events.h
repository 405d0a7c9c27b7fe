#pragma once
// Plain C++ observers: an event holds its handlers and raises them
// synchronously, in the order of connection, with the raiser's arguments by
// reference, so that a handler's change reaches the raiser.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace keld::datamodel {

template <class... Args> class Event {
 public:
  using Handler = std::function<void(Args&...)>;
  using Connection = std::uint64_t;

  // Handlers belong to the object that holds the event, not to its value: a
  // copy starts without handlers and an assignment keeps the target's own.
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  Connection connect(Handler handler) {
    handlers_.push_back({++last_, std::move(handler)});
    return last_;
  }
  void disconnect(Connection id) {
    for (std::size_t k = 0; k < handlers_.size(); ++k)
      if (handlers_[k].first == id) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(k));
        return;
      }
  }
  void raise(Args&... args) {
    // A copy: a handler may connect or disconnect while the event is raised.
    auto handlers = handlers_;
    for (auto& h : handlers)
      h.second(args...);
  }
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<std::pair<Connection, Handler>> handlers_;
  Connection last_ = 0;
};

}  // namespace keld::datamodel
