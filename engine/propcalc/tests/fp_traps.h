#pragma once
// The floating-point traps the engine runs with (invalid operation, division
// by zero, overflow), on for the life of the object: an unguarded division,
// root or logarithm of the code under test stops the test with SIGFPE.

#include <fenv.h>

namespace keld::engine::fixtures {

class FpTraps {
 public:
  FpTraps() : saved_(fegetexcept()) {
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~FpTraps() {
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(saved_);
  }
  FpTraps(const FpTraps&) = delete;
  FpTraps& operator=(const FpTraps&) = delete;

 private:
  int saved_;
};

}  // namespace keld::engine::fixtures
