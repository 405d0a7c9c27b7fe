#pragma once
// Test fixture of the step results and pressure-change details: a bundle of
// two rows with one X-side group each, a pass in each row (pass 1 in the last
// row, pass 2 in the first), NSTEP steps of 1.5 m, memory units for the
// lineprinter output, the second interface file and the monitor, and the
// page-header requests recorded. The step values follow simple rules of
// their entry e, so that every printed number can be checked by hand:
//
//   pressure 5E5 - 1000 e Pa, stream 360 - 2 e K, metal 340 - 2 e K,
//   tube-side coefficient 3000 + e, X-side 50 + e, overall 40 W/m2 K,
//   fouling 2E-4 and 1E-4 m2 K/W, heat 500 + 10 e W, X-side row drop 20 + e
//   Pa, X-side flow 0.5 kg/s, fin root 320 K, fin tip 315 K, quality 0;
//   enthalpy at boundary k 1E5 + 1000 k J/kg; X-side temperature leaving
//   step s of row level r 300 + 2 s + 5 r K, humidity 0.01 + 0.001 s + 0.0001 r;
//   tube-side pressure gradients at entry e: friction -100 - 10 e, momentum
//   -5, gravity 2 Pa/m; horizontal tubes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/march_state.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"

namespace keld::engine::test {

using Lines = std::vector<std::string>;

inline Lines unitRecords(int unit) {
  const std::vector<std::string>* r = platform::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

// Compares the lines with the golden file tests/golden/<name>; with
// KELD_UPDATE_GOLDEN set, rewrites the file instead.
inline void expectGoldenLines(const std::string& name, const Lines& lines) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(KELD_TEST_DIR) / "golden" / name;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (std::getenv("KELD_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << text;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden file " << golden;
  std::ifstream in(golden, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(expected, text) << name;
}

class StepPagesFixture : public ::testing::Test {
 protected:
  static constexpr int kMonitor = 14;
  static constexpr int kLineprinter = 16;
  static constexpr int kSecond = 61;
  static constexpr float kStepLength = 1.5f;

  struct Header {
    int lines, section, newPage;
  };

  void SetUp() override {
    resetCommons();
    resetSeams();
    resetCalcBlocks();
    resetGeometryBlocks();
    resetResultBlocks();
    resetStreamBlocks();
    resetThermalBlocks();
    platform::closeAllUnits();
    for (int unit : {kMonitor, kLineprinter, kSecond})
      ASSERT_TRUE(platform::openUnitMemory(unit, "unit " + std::to_string(unit)));
    qdvice.MONTRQ = kMonitor;
    qdvice.MLNPRQ = kLineprinter;
    qdvice.MINT2Q = kSecond;
    qdvice.MWOUTQ = 3;
    qcntrl.INOUTQ = 2;
    qcntrl.JUNOPQ = 1;
    qcntrl.JOPTNQ = 1;
    qtheat.JFDTSQ = 1;
    engineSeams().WRTHDR = [this](int lines, int section, int newPage) {
      headers.push_back({lines, section, newPage});
    };
    MSGREC(0);
    shape(4);
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
  }

  // Two rows, one group each; group 1 of the list is pass 1 in row 2, group 2
  // pass 2 in row 1.
  void shape(int steps) {
    TubeGroups& tg = tubeGroups;
    tg.NTURM = 2;
    tg.NTURW = 2;
    tg.NTUGM = 1;
    tg.NTUGT = 2;
    tg.NTUGS = 1;
    for (int r = 1; r <= 2; ++r) {
      tg.group(1, r, 1) = 2;
      tg.group(1, r, 2) = 10;
      tg.group(1, r, 3) = 3 - r;
      tg.feed(1, r, 1) = 1;
      tg.feed(1, r, 2) = 1;
    }
    const int list[2][5] = {{1, 2, 1, 1, 1}, {2, 1, 1, 1, 1}};
    for (int n = 1; n <= 2; ++n)
      for (int k = 1; k <= 5; ++k) tg.listEntry(k, n) = list[n - 1][k - 1];
    qairdv.NBNDLQ = qairdv.NBNDHQ = qairdv.NBNDIQ = 1;
    qairdv.JIDARQ = 2;
    qgbund.NTURWQ = 2;
    qgtube.NTUSPQ = steps;
    qgtube.ZDTUSQ = kStepLength;
    int status = 2;
    ws.field.size(status);
    ASSERT_EQ(status, 2);
    ws.sizeNodes(steps, 1, 2, 2);
    for (int k = 0; k <= steps; ++k)
      for (int r = 1; r <= 2; ++r) ws.SHTSS(k, 1, r) = 1.0e5f + 1000.0f * static_cast<float>(k);
    for (int s = 1; s <= steps; ++s) {
      for (int r = 0; r <= 2; ++r) {
        ws.field.TTARS(s, 1, r) = 300.0f + 2.0f * static_cast<float>(s) + 5.0f * static_cast<float>(r);
        ws.field.GHARS(s, 1, r) =
            0.01f + 0.001f * static_cast<float>(s) + 0.0001f * static_cast<float>(r);
      }
    }
  }

  // The group of pass p marched forward (from boundary 0) or back, with its
  // step table filled by the rules above at entries 0..NSTEP + 1.
  GroupPosition group(int pass, bool reverse) {
    GroupPosition gp;
    gp.KTSPS = pass;
    gp.KTURW = pass == 1 ? 2 : 1;
    gp.KTUGM = 1;
    gp.NTUGAR = 1;
    gp.KTUGT = pass;
    gp.position = 2;
    gp.tubes = 10;
    gp.IINC = reverse ? -1 : 1;
    gp.GFTSRT = 0.25f;
    const int n = ws.field.NTUSP;
    for (int e = 0; e <= n + 1; ++e) {
      const float x = static_cast<float>(e);
      StepTable& t = ws.DTWRDT;
      t(e, 0) = 0.5f;
      t(e, 1) = 0.0f;
      t(e, 2) = 2.0e-4f;
      t(e, 3) = 1.0e-4f;
      t(e, 4) = 3000.0f + x;
      t(e, 5) = 50.0f + x;
      t(e, 6) = 40.0f;
      t(e, 7) = 5.0e5f - 1000.0f * x;
      t(e, 8) = 20.0f + x;
      t(e, 9) = 500.0f + 10.0f * x;
      t(e, 10) = 340.0f - 2.0f * x;
      t(e, 11) = 360.0f - 2.0f * x;
      t(e, 12) = 0.0f;
      t(e, 13) = 0.0f;
      t(e, 14) = 320.0f;
      t(e, 15) = 315.0f;
      t(e, 16) = 0.0f;
      t(e, 17) = 0.0f;
      t(e, 18) = 0.0f;
      t(e, 19) = 0.0f;
    }
    for (int e = 0; e <= std::min(n + 1, 20); ++e) {
      wpdtsx.PGTSFW(e) = -100.0f - 10.0f * static_cast<float>(e);
      wpdtsx.PGTSAW(e) = -5.0f;
      wpdtsx.PGTSGW(e) = 2.0f;
    }
    for (int s = 0; s <= 100; ++s) ws.JWTUSP(s) = 1;
    carry.ARTUSP = 0.1f;
    carry.ZDTUS = kStepLength;
    return gp;
  }

  static Lines lineprinter() { return unitRecords(kLineprinter); }
  static Lines second() { return unitRecords(kSecond); }
  static int occurrences(int number) {
    return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
  }

  MarchWorkingSet ws;
  ElementCarry carry;
  std::vector<Header> headers;
};

}  // namespace keld::engine::test
