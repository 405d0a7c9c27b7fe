#pragma once
// What the automation tests and their in-process test server share.

#include "platform/unknown.h"

namespace keld::platform::test {

// Classes of the test server library.
inline constexpr Guid kTestEngineClsid = makeGuid("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D01}");
inline constexpr Guid kTestBrokenClsid = makeGuid("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D02}");
// A class the tests register in their own process; the server creates it by
// the ProgID "KeldTest.Helper".
inline constexpr Guid kTestHelperClsid = makeGuid("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D03}");

// A small early-bound interface of the test engine.
class Counter : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D10}");
  virtual std::int32_t increment() = 0;
  virtual std::int32_t value() = 0;
};

} // namespace keld::platform::test
