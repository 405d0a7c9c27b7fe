#pragma once
// Helpers of the element tests: a fixture with clean blocks, the element state
// and callees at their start values and the engine's floating-point traps
// (denormal operands included), and message counts.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/element.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/element_fixtures.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine::element_test {

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override {
    platform::closeAllUnits();
    resetAll();
  }

 private:
  static void resetAll() {
    resetCommons();
    resetSeams();
    resetElementState();
    resetElementCallees();
    resetStreamTableServices();
  }

  platform::test::FpTraps traps_;
};

// Fatal messages printed since the last reset (a fatal message is printed at
// once, not counted in its record).
inline int fatalCount() { return qcntrl.NMSGCQ(2, 0); }
// Whether message `number` was raised with values: its record holds them.
inline bool raisedWithValues(int number);
// Occurrences of warning `number` since the last reset.
inline int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}
inline const MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}
inline bool raisedWithValues(int number) { return recordOf(number).slotCount > 0; }

// One element of fin group 1 of finnedTubeGroup at the first step of pass 1
// (4 steps), dry air at 1 bar; the tube-side state is the test's.
class ElementCase : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    finnedTubeGroup(1);
    qcntrl.JPHARQ = 1;
    upunit.GFARBU = 12.0f;
    in.GFTSR = 0.3f;
    in.GXARL = 1.0f;
    in.PSARL = 1.0e5f;
    in.TTARL = 280.0f;
    in.JITMX = 1;
    in.KTSPS = 1;
    in.KTURW = 1;
    in.KTUSP = 1;
    in.KTUSPI = 1;
    in.KTUSPO = 4;
    in.tubesInGroup = 1.0f;
  }

  int run() {
    int status = 2;
    QACALC(in, ZDTUS, DATUSP, JWTUSP, out, status);
    return status;
  }

  ElementInputs in;
  ElementResults out;
  StepTable DATUSP;
  StepMarks JWTUSP;
  float ZDTUS = 0.0f;
};

}  // namespace keld::engine::element_test
