#pragma once
// The input phase with its print units in memory and every routine it calls
// behind a seam replaced by a recorder: each call is noted in order, so a test
// sees the steps of the phase as they ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/inputphase/inprun.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppucnv.h"
#include "platform/fileio.h"

namespace keld::engine::testing {

// A record line of a test deck in fixed format.
inline std::string rec(std::string head, const std::vector<std::string>& fields) {
  head.resize(4, ' ');
  for (const std::string& f : fields)
    head += std::string(10 - std::min<std::size_t>(f.size(), 10), ' ') + f;
  return head;
}

class InputPhase : public ::testing::Test {
 protected:
  static constexpr int kDeckUnit = 41;
  static constexpr int kEightyUnit = 42;
  static constexpr int kPrinterUnit = 43;
  static constexpr int kErrorsUnit = 44;
  static constexpr int kMonitorUnit = 45;

  void SetUp() override {
    resetCommons();
    resetSeams();
    resetInputPhaseSeams();
    platform::closeAllUnits();
    qcntrl.INOUTQ = 2;
    qdvice.MWOUTQ = 3;
    qdvice.MREADQ = kDeckUnit;
    qdvice.MVDUSQ = kEightyUnit;
    qdvice.MLNPRQ = kPrinterUnit;
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    qdvice.MLNMXQ = 85;
    for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit, kMonitorUnit})
      ASSERT_TRUE(platform::openUnitMemory(u, "out"));
    record();
  }

  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
    resetInputPhaseSeams();
  }

  // Every seam of the phase notes its call; the property package's unit
  // conversion is the real one.
  void record() {
    EngineSeams& e = engineSeams();
    e.MonitorPrintLine = [this](std::string_view t) { monitor.emplace_back(trimRight(t)); };
    e.WRTHDR = [this](int lines, int section, int page) {
      if (lines == 12)
        calls.push_back("WRTHDR 12 " + std::to_string(section) + " " + std::to_string(page));
    };
    e.PPRDIN = [this](std::span<int, 7>, int mode, int& code, std::span<float, 12>,
                      std::string_view, std::span<int, 3> counters) {
      if (mode == 0) {
        counters[0] = counters[1] = counters[2] = 0;
        return;
      }
      propertyLines.push_back(code);
    };
    e.PPUCNV = [](int code, int from, int to, float& v) {
      v = PPUCNV(code, from, to, v);
      return true;
    };
    e.INPCHK = [this](InputBlocks& b, const FArray<std::string, 4>&, int& status) {
      calls.push_back("INPCHK");
      odAtChecks = b.DTGM(2, 35);
      iterationsAtChecks = b.DTOP(1, 8);
      if (checkStatus != 0) status = checkStatus;
    };
    InputPhaseSeams& s = inputPhaseSeams();
    e.INPSET = [this](const FArray<std::string, 4>&, InputBlocks&, int&) {
      calls.push_back("INPSET");
    };
    s.DTWOUT = [this](const InputBlocks&, int listing) {
      calls.push_back("DTWOUT " + std::to_string(listing));
    };
    s.WRTECH = [this](const InputBlocks&, const FArray<int, Bounds{0, 46}>&) {
      calls.push_back("WRTECH");
    };
    s.INPCLR = [this] { calls.push_back("INPCLR"); };
    // The driver makes the tables of the process streams.
    s.PPDRIV = [this](PackageControl& control, const PropertyStreams& streams, int& errors) {
      calls.push_back("PPDRIV");
      driverControl = control;
      driverStreams = streams;
      control.valueA = 7.0f;
      errors = driverErrors;
      tablesOf(1, tubeTables);
      tablesOf(2, xsideTables);
      return true;
    };
  }

  // The property tables of a stream as the package keeps them: phase 0
  // liquid, 1 vapour, 2 two-phase of its first level; -1 no data.
  static void tablesOf(int stream, int phase) {
    ppstrd.LEVRNG(1, stream) = phase < 0 ? 0 : stream;
    pplevd.KPHASE(stream) = std::max(phase, 0);
  }

  // Puts the deck lines on the deck unit, ready to be read.
  void deck(const std::vector<std::string>& lines) {
    platform::closeUnit(kDeckUnit);
    ASSERT_TRUE(platform::openUnitMemory(kDeckUnit, "deck"));
    for (const std::string& l : lines)
      platform::writeRecord(kDeckUnit, l);
    platform::rewindUnit(kDeckUnit);
  }

  // Runs the input phase of case `ncase`; the status word.
  int run(int ncase = 1, int flag = 0, std::span<std::int32_t> image = {}, int status = 2) {
    RunControl rc;
    rc.flag = flag;
    rc.dataImage = image;
    INPRUN(status, jexec, jinput, ncase, rc);
    return status;
  }

  // Whether message n was counted, or printed at once as a fatal error.
  static bool raised(int n) {
    if (messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences > 0)
      return true;
    char heading[32];
    std::snprintf(heading, sizeof heading, " ** FATAL ERROR%5d **", n);
    for (int unit : {kErrorsUnit, kEightyUnit, kPrinterUnit}) {
      for (const std::string& l : records(unit)) {
        if (l == heading) return true;
      }
    }
    return false;
  }

  static std::vector<std::string> records(int unit) {
    const std::vector<std::string>* r = platform::memoryRecords(unit);
    return r ? *r : std::vector<std::string>{};
  }

  std::vector<std::string> calls;
  std::vector<std::string> monitor;
  std::vector<int> propertyLines;
  float odAtChecks = 0.0f;
  float iterationsAtChecks = 0.0f;
  int checkStatus = 0;
  int driverErrors = 0;
  int tubeTables = 0;
  int xsideTables = 2;
  PackageControl driverControl;
  PropertyStreams driverStreams;
  int jexec = 2;
  int jinput = 2;
};

}  // namespace keld::engine::testing
