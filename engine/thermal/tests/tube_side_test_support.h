#pragma once
// Helpers of the tests of the element's tube-side, wall, material, user
// X-side and void-fraction routines: clean blocks with the engine's
// floating-point traps on, and the messages a routine printed or counted.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/correlations/element_seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine::tube_side_test {

// The unit of the errors-and-warnings output in these tests.
inline constexpr int kWarningsUnit = 61;

// Every block at its start values, the traps on, the errors-and-warnings
// output in memory; every unit closed afterwards.
class TubeSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetElementSeams();
    ASSERT_TRUE(platform::openUnitMemory(kWarningsUnit, "warnings"));
    qdvice.MWARNQ = kWarningsUnit;
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetCommons();
    resetElementSeams();
  }

 private:
  platform::test::FpTraps traps_;
};

// Occurrences of warning `number` counted since the blocks were reset.
inline int counted(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

// The record of message `number` (its stored values).
inline const MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

// True when fatal message `number` has been printed.
inline bool printed(int number) {
  const std::vector<std::string>* records = platform::memoryRecords(kWarningsUnit);
  if (!records) return false;
  const std::string heading =
      " ** FATAL ERROR" + std::string(number < 10000 ? " " : "") + std::to_string(number) + " **";
  for (const std::string& r : *records)
    if (r.find(heading) != std::string::npos) return true;
  return false;
}

// True when no fatal message has been printed.
inline bool nothingPrinted() { return qcntrl.NMSGCQ(2, 0) == 0; }

// |a - b| within `tolerance` times |b|.
inline ::testing::AssertionResult relativelyNear(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " differs from " << b << " by " << (b != 0.0 ? (a - b) / b : a - b)
         << " (relative), more than " << tolerance;
}

}  // namespace keld::engine::tube_side_test
