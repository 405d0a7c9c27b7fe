/*
 * Checks how MAZTHX turns a phase code and a quality into the mode it passes to PPTVAL, and how it
 * reports a failed evaluation. A replacement PPTVAL records the mode and returns an enthalpy made
 * from it.
 */
#include "engine/thermal/tube_side_enthalpy.h"

#include <gtest/gtest.h>

#include "engine/common/commons.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

class TubeSideEnthalpy : public xside_test::XsideTest {
 protected:
  // The replacement service captures locals of the test by reference, so it must not outlive the
  // test.
  void TearDown() override {
    resetStreamTableServices();
    XsideTest::TearDown();
  }
};

// The property mode follows the phase code and the quality; a failed
// evaluation leaves H alone and gives the fatal status.
TEST_F(TubeSideEnthalpy, ModeByPhaseAndQuality) {
  int lastMode = 0;
  bool fail = false;
  streamTableServices().PPTVAL = [&](int, int, int mode, float, float&, float& h, float&, float&,
                                     int& flag) {
    lastMode = mode;
    h = 1000.0f * static_cast<float>(mode);
    flag = fail ? 1 : 0;
  };
  struct Case {
    int phase;
    float x;
    int mode;
  };
  // Phases 1 and 3 ignore the quality; phase 2 switches mode at 1E-5 and 0.99999, both limits
  // included.
  const Case cases[] = {{1, 0.5f, 1}, {3, 1.0f, 1},      {2, 0.0f, 1}, {2, 1e-5f, 1},
                        {2, 0.5f, 3}, {2, 0.99999f, -1}, {2, 1.0f, -1}};
  for (const Case& c : cases) {
    float h = 0.0f;
    // Starts at the opposite value, so the 2 must come from the routine.
    int status = 1;
    MAZTHX(2e5f, 350.0f, c.x, h, qmontr.JMNTRQ, c.phase, 62, status);
    EXPECT_EQ(lastMode, c.mode) << c.phase << " " << c.x;
    EXPECT_EQ(status, 2);
    EXPECT_EQ(h, 1000.0f * static_cast<float>(c.mode));
  }
  fail = true;
  float h = -5.0f;
  int status = 2;
  MAZTHX(2e5f, 350.0f, 0.5f, h, qmontr.JMNTRQ, 2, 62, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(h, -5.0f);
}

}  // namespace
}  // namespace keld::engine
