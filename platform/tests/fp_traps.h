#pragma once
// The floating-point traps the engine runs with (invalid operation, division
// by zero, overflow and, on SSE, the denormal operand), on for the life of
// the object: an unguarded division, root or logarithm of the code under
// test stops the test with SIGFPE.

#include <fenv.h>

namespace keld::platform::test {

class FpTraps {
 public:
  FpTraps() : saved_(fegetexcept()) {
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#if defined(__SSE__)
    __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~0x0100u);
#endif
  }
  ~FpTraps() {
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
#if defined(__SSE__)
    __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() | 0x0100u);
#endif
    feenableexcept(saved_);
  }
  FpTraps(const FpTraps&) = delete;
  FpTraps& operator=(const FpTraps&) = delete;

 private:
  int saved_;
};

}  // namespace keld::platform::test
