#pragma once
// Helpers of the element tests: a fixture with clean blocks, the element state
// and callees at their start values and the engine's floating-point traps
// (denormal operands included), message counts, and a finned-tube geometry.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/element.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/stream_tables.h"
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

// Fin group t of a circular tube of 25.4 mm outside and 21.2 mm inside
// diameter with annular fins 57.2 mm across, 0.4 mm thick at 433 fins per m
// (fin root 25.4 mm), aluminium fins (200 W/m K), steel tube (50 W/m K), in
// rows of 30 tubes at 60 mm by 52 mm pitch; 4 steps of 1 m.
inline void finnedTubeGroup(int t) {
  QGTUBE& g = qgtube;
  g.DITUEQ(t) = 0.0254f;
  g.DITUIQ(t) = 0.0212f;
  g.DIFNRQ(t) = 0.0254f;
  g.DIFNTQ(t) = 0.0572f;
  g.RDFNHQ(t) = 0.5f * (0.0572f - 0.0254f);
  g.ZDFNTQ(t) = 0.0004f;
  g.ZDFNFQ(t) = 433.0f;
  g.ZDFNSQ(t) = 1.0f / 433.0f - 0.0004f;
  g.ZDFNPQ(t) = 1.0f / 433.0f;
  g.JTPFNQ(t) = 1;
  g.CNEXMQ(1) = 50.0f;
  g.CNEXMQ(t + 1) = 200.0f;
  // Fin and bare surface per unit length: 2 fin faces and the tip band per
  // fin, the root between the fins.
  const float pi = 3.14159f;
  const float ro = 0.0286f, ri = 0.0127f;
  const float fin = 433.0f * (2.0f * pi * (ro * ro - ri * ri) + 2.0f * pi * ro * 0.0004f);
  const float bare = pi * 0.0254f * (1.0f - 433.0f * 0.0004f);
  g.ARRTBQ(t) = (fin + bare) / (pi * 0.0254f);
  g.ARRTFQ(t) = fin / (fin + bare);
  g.ACBNSQ(t) = 0.060f - 0.0254f - 433.0f * 0.0004f * (0.0572f - 0.0254f);
  qgbund.DIBNHQ(t) = 0.004f;
  g.XDTUPQ = 0.052f;
  g.YDTUPQ = 0.060f;
  g.DDTUPQ = 0.0592f;
  g.JLYTUQ = 1;
  g.NTUSPQ = 4;
  g.ZDTUSQ = 1.0f;
  g.NFNLRQ(1) = 4;
  g.NFNTPQ = 1;
  qgbund.NTURMQ = 30;
  qgbund.NTURWQ = 4;
  qgbund.ACBNFQ = 0.060f;
}

}  // namespace keld::engine::element_test
