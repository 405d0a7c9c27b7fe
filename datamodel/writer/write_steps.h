#pragma once

#include <exception>
#include <functional>

namespace keld::datamodel {

// The failure rule of a deck writer's sequence: a step that fails is given
// up, remembered, and the sequence goes on with the next one. Used by the
// library's deck writer and the desktop program's.
class Steps {
 public:
  void run(const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception&) {
      failed = true;
    }
  }
  bool failed = false;
};

}  // namespace keld::datamodel
