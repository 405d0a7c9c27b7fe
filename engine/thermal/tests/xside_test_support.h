#pragma once
// Helpers of the dehumidification and X-side pressure-drop tests: clean
// blocks with the engine's floating-point traps on, the errors-and-warnings
// file and the monitor file as in-memory units, and which messages a call
// raised.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine::xside_test {

inline constexpr int kWarningsUnit = 61;
inline constexpr int kMonitorUnit = 62;

class XsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    qdvice.MWARNQ = kWarningsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    ASSERT_TRUE(platform::openUnitMemory(kWarningsUnit, "warnings"));
    ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
    resetCommons();
  }

  static const MessageRecord& recordOf(int number) {
    return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
  }
  // Fatal messages printed so far, in order.
  static std::vector<int> fatals() {
    std::vector<int> numbers;
    const std::vector<std::string>* lines = platform::memoryRecords(kWarningsUnit);
    if (!lines) return numbers;
    for (const std::string& line : *lines) {
      const std::size_t at = line.find("** FATAL ERROR");
      if (at != std::string::npos) numbers.push_back(std::stoi(line.substr(at + 14, 5)));
    }
    return numbers;
  }
  // Every message number raised since the test began: fatal ones printed,
  // others counted.
  static std::vector<int> raised() {
    std::vector<int> numbers = fatals();
    const MessageEntry* table = messageTable();
    for (int i = 0; i < kMessageRecordCount; ++i) {
      if (messageRecords.records[static_cast<std::size_t>(i)].occurrences > 0)
        numbers.push_back(table[i].number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  static std::vector<std::string> monitorLines() {
    const std::vector<std::string>* lines = platform::memoryRecords(kMonitorUnit);
    return lines ? *lines : std::vector<std::string>{};
  }
  static void clearMessages() {
    messageRecords = MessageRecords{};
    platform::closeUnit(kWarningsUnit);
    platform::openUnitMemory(kWarningsUnit, "warnings");
  }

 private:
  platform::test::FpTraps traps_;
};

// |a - b| within `tolerance` times |b|.
inline ::testing::AssertionResult relativelyNear(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " differs from " << b << " by " << (b != 0.0 ? (a - b) / b : a - b)
         << " (relative), more than " << tolerance;
}

}  // namespace keld::engine::xside_test
