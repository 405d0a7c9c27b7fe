#pragma once
// Test fixture of the output-phase helpers: clean blocks and seams, the
// monitor output on a memory unit, and the page-header requests recorded in
// place of the lineprinter page service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine::test {

class ReportFixture : public ::testing::Test {
 protected:
  static constexpr int kMonitorUnit = 14;
  static constexpr int kLineprinterUnit = 16;

  struct Header {
    int lines, section, newPage;
  };

  void SetUp() override {
    resetCommons();
    resetSeams();
    platform::closeAllUnits();
    headers.clear();
    qdvice.MONTRQ = kMonitorUnit;
    qdvice.MLNPRQ = kLineprinterUnit;
    ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
    engineSeams().WRTHDR = [this](int lines, int section, int newPage) {
      headers.push_back({lines, section, newPage});
    };
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
  }
  static std::vector<std::string> records(int unit) {
    const std::vector<std::string>* r = platform::memoryRecords(unit);
    return r ? *r : std::vector<std::string>{};
  }
  static std::vector<std::string> monitor() { return records(kMonitorUnit); }

  std::vector<Header> headers;
};

}  // namespace keld::engine::test
