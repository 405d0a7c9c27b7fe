#include "engine/thermal/property_table_range.h"

#include <gtest/gtest.h>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/tests/message_capture.h"

namespace keld::engine {
namespace {

constexpr int kBeyond = 3541;

// Curves of two pressure levels of stream 1 (levels 3 and 4) that span
// different temperatures, and stream 2 served by stream 1's curves.
class PropertyTableRange : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    ppstrd.LEVRNG(1, 1) = 3;
    ppstrd.LEVRNG(2, 1) = 4;
    curve(3, {300.0f, 320.0f, 340.0f});
    curve(4, {310.0f, 330.0f, 350.0f, 360.0f});
    qcntrl.JUNIT(3) = 1;
    qcntrl.JUNIT(4) = 1;
  }
  void TearDown() override { resetCommons(); }
  static void curve(int level, std::initializer_list<float> temperatures) {
    int k = 0;
    for (float t : temperatures)
      pptabs.THXTAB(++k, 1, level) = t;
    pplevd.IBUBDW(3, level) = k;
  }
};

TEST_F(PropertyTableRange, SpansTheCurvesOfEveryLevelOfTheStreamOrItsSubstitute) {
  float lo = 0.0f, hi = 0.0f;
  ASSERT_TRUE(propertyTableRange(1, lo, hi));
  EXPECT_FLOAT_EQ(lo, 300.0f);
  EXPECT_FLOAT_EQ(hi, 360.0f);

  EXPECT_FALSE(propertyTableRange(2, lo, hi)) << "no curves of its own";
  ppstrd.ISUBFL(2) = 1;
  ppstrd.ISUBST(2) = 1;
  ASSERT_TRUE(propertyTableRange(2, lo, hi)) << "evaluated on stream 1's curves";
  EXPECT_FLOAT_EQ(hi, 360.0f);

  EXPECT_FALSE(propertyTableRange(0, lo, hi));
  EXPECT_FALSE(propertyTableRange(16, lo, hi));
  pplevd.IBUBDW(3, 3) = 0;
  pplevd.IBUBDW(3, 4) = 0;
  EXPECT_FALSE(propertyTableRange(1, lo, hi)) << "levels without points";
}

// A state within 0.01 K of an end is on the table; one beyond warns with the
// temperature, the range and the stream, and the status word stays 2.
TEST_F(PropertyTableRange, WarnsOnlyBeyondTheEndsOfTheTables) {
  struct Case {
    float t;
    int warnings;
  };
  const Case cases[] = {{330.0f, 0}, {299.995f, 0}, {360.005f, 0}, {299.9f, 1}, {360.1f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    MSGREC(0);
    int status = 2;
    warnBeyondPropertyTables(1, c.t, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(test::warningCount(kBeyond), c.warnings);
  }
  const MessageRecord& m = test::messageRecord(kBeyond);
  EXPECT_FLOAT_EQ(m.realValues(1), 360.1f);
  EXPECT_FLOAT_EQ(m.realValues(2), 300.0f);
  EXPECT_FLOAT_EQ(m.realValues(3), 360.0f);
  EXPECT_EQ(m.intValues(1), 1);

  MSGREC(0);
  int status = 1;
  warnBeyondPropertyTables(1, 400.0f, status);
  EXPECT_EQ(status, 1) << "a warning never clears a fatal status";
  MSGREC(0);
  status = 2;
  warnBeyondPropertyTables(2, 400.0f, status);
  EXPECT_EQ(test::warningCount(kBeyond), 0) << "a stream without tables";
}

// The temperatures the case gives, taken before the calculations, and the
// ends the rating computed: the tube-side inlet for every option but 1, the
// outlet where an option is given it or aims at it (1, 3, 4, 5, the design),
// the X-side inlet and outlet only for an X-side stream of its own property
// data (its outlet not in the design); a computed end that a given value
// stands for is not checked twice. The table: 300 to 360 K.
TEST_F(PropertyTableRange, ChecksTheGivenStatesAndTheEndsTheRatingComputed) {
  ppstrd.ISUBFL(2) = 1;
  ppstrd.ISUBST(2) = 1;
  struct Case {
    int option;
    int JPHAR;
    float inlet, outlet, xsideInlet;                  // given
    float ratedInlet, ratedOutlet, ratedXsideOutlet;  // after the rating
    int warnings;
    const char* why;
  };
  const Case cases[] = {
      {9, 2, 340.0f, 320.0f, 250.0f, 340.0f, 320.0f, 250.0f, 0, "all on the table, air"},
      {9, 2, 400.0f, 320.0f, 250.0f, 400.0f, 330.0f, 250.0f, 1, "given inlet beyond"},
      {9, 2, 340.0f, 250.0f, 250.0f, 340.0f, 330.0f, 250.0f, 0,
       "the deck's outlet is no given end of option 9"},
      {9, 2, 340.0f, 320.0f, 250.0f, 340.0f, 290.0f, 250.0f, 1, "rated outlet beyond"},
      {0, 2, 400.0f, 320.0f, 250.0f, 400.0f, 290.0f, 250.0f, 2, "inlet and rated outlet"},
      {1, 2, 200.0f, 320.0f, 250.0f, 400.0f, 320.0f, 250.0f, 1,
       "option 1 computes its inlet: only the rated one counts"},
      {1, 2, 340.0f, 250.0f, 250.0f, 340.0f, 250.0f, 250.0f, 1, "option 1's given outlet"},
      {3, 2, 340.0f, 250.0f, 250.0f, 340.0f, 250.1f, 250.0f, 1,
       "a target beyond: once, not again for the outlet that meets it"},
      {10, 2, 340.0f, 250.0f, 250.0f, 340.0f, 250.0f, 250.0f, 1, "the design's outlet"},
      {9, 3, 340.0f, 320.0f, 250.0f, 340.0f, 320.0f, 330.0f, 1, "own X-side data: its inlet"},
      {9, 3, 340.0f, 320.0f, 330.0f, 340.0f, 320.0f, 250.0f, 1, "and its outlet"},
      {10, 3, 340.0f, 320.0f, 330.0f, 340.0f, 320.0f, 250.0f, 0,
       "the design checks its X-side outlet itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MSGREC(0);
    qcntrl.JOPTNQ = c.option;
    qcntrl.JPHARQ = c.JPHAR;
    utsinl.TTTSIU = c.inlet;
    utsout.TTTSOU = c.outlet;
    uarinl.TTARIU = c.xsideInlet;
    const GivenTableStates given = givenTableStates();
    utsinl.TTTSIU = c.ratedInlet;
    utsout.TTTSOU = c.ratedOutlet;
    uarout.TTAROU = c.ratedXsideOutlet;
    int status = 2;
    checkStatesAgainstPropertyTables(given, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(test::warningCount(kBeyond), c.warnings);
  }
}

}  // namespace
}  // namespace keld::engine
