/*
 * Runs CXSF03, the finned-tube coefficient, on one annular-fin bank and compares its outputs with
 * reference values, a published correlation and ratios between its own results. The fixture lays
 * down the bank in the common blocks and passes a fixed air flow, so a test names only what it
 * varies. CXSF03 depends on cxgeom and cxbund besides its arguments, which is why several tests
 * edit these blocks between calls. Such an edit stays in force for the rest of the test unless the
 * test sets it back, so the order of the steps matters there.
 */
#include "engine/correlations/cxsf03.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"
#include "engine/correlations/tests/xside_bank.h"

namespace keld::engine {
namespace {

using correlation_test::AirFlow;
using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

class FinnedBank : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    correlation_test::setAnnularFinBank();
  }

  // The outputs start at -1, a value no check expects, so one that CXSF03 leaves unwritten fails
  // instead of passing for a refused result of 0.
  struct Result {
    float h = -1.0f;
    float nout = -1.0f;
    float hout = -1.0f;
    float tout = -1.0f;
  };
  // Layout 1 is staggered and 3 in-line. The air properties stay fixed whatever Tb and Tw are, so
  // a change of temperature shows the wall correction of method 3 alone.
  Result run(int type, int method, int layout = 1, float Tb = 300.0f, float Tw = 300.0f,
             float W = AirFlow{}.W) {
    const AirFlow air;
    Result r;
    CXSF03(W, air.A, air.rho, air.mu, air.cp, air.Pr, cxgeom.outsideDiameter, layout, r.hout,
           r.tout, Tb, Tw, 200.0f, r.h, r.nout, type, method);
    return r;
  }
};

// Expected values from reference/xside_reference.py, an independent double-
// precision evaluation of the three methods for the bank of xside_bank.h.
TEST_F(FinnedBank, AnnularFinsByTheThreeMethods) {
  struct Case {
    int type, method, layout;
    float Tb, Tw;
    double h, nout;
    const char* why;
  };
  // The rows can be checked against each other: method 1 in-line is 0.666 x 51.6564 = 34.40316,
  // method 3 in-line is 33.43621 / 57.23721 = 0.584 of the staggered value, and a wall at 350
  // under gas at 600 raises method 3 by 64.07084 / 57.23721 = 1.119. For type 3 the exponent nout
  // is 0.633 by methods 1 and 3 but 1.04 by method 2.
  const Case cases[] = {
      {3, 1, 1, 300, 300, 51.6564, 0.633, "method 1, staggered"},
      {3, 1, 3, 300, 300, 34.40316, 0.633, "method 1 in-line: 0.666 h"},
      {3, 0, 1, 300, 300, 51.6564, 0.633, "another method number runs as method 1"},
      {3, 2, 1, 300, 300, 53.88608, 1.04, "method 2: effective velocity through the fins"},
      {303, 1, 1, 300, 300, 53.88608, 1.04, "type 303 is type 3 by method 2"},
      {3, 3, 1, 300, 300, 57.23721, 0.633, "method 3, staggered"},
      {3, 3, 3, 300, 300, 33.43621, 0.633, "method 3 in-line: h / (1 + (Pt - Dt)/(Pt - d))"},
      {10, 3, 3, 300, 300, 42.91413, 0.7, "method 3, serrated fins in-line"},
      {3, 3, 1, 600, 350, 64.07084, 0.633, "method 3 with the wall temperature correction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Result r = run(c.type, c.method, c.layout, c.Tb, c.Tw);
    EXPECT_TRUE(relativelyNear(r.h, c.h, 2e-5));
    EXPECT_FLOAT_EQ(r.nout, static_cast<float>(c.nout));
  }
}

TEST_F(FinnedBank, InLineBanksOfTheFirstTwoMethods) {
  for (int method : {1, 2}) {
    SCOPED_TRACE(method);
    // Only the layout differs between the two runs, so their ratio is the in-line factor itself.
    // Method 3 is not in the loop because its factor follows from the bank's dimensions.
    EXPECT_FLOAT_EQ(run(3, method, 3).h, 0.666f * run(3, method, 1).h);
  }
  EXPECT_FLOAT_EQ(run(10, 1, 3).h, 0.5f * run(10, 1, 1).h) << "serrated fins: half";
  EXPECT_FLOAT_EQ(run(7, 1, 3).h, 0.666f * run(7, 1, 1).h) << "studs";
}

// Briggs and Young's correlation of annular-finned banks (Chem. Eng. Prog.
// Symp. Ser. 59 (1963)) gives 50.5 W/m2 K for this bank (reference script);
// the package's method 1 lies within a few per cent of it.
TEST_F(FinnedBank, MethodOneAgreesWithBriggsAndYoung) {
  // 51.6564 / 50.51219 = 1.023, so the deviation of 2.3 % lies inside the 5 % allowed.
  EXPECT_TRUE(relativelyNear(run(3, 1).h, 50.51219, 0.05));
}

TEST_F(FinnedBank, TheCallersMethodNeverChanges) {
  int method = 1;
  const AirFlow air;
  float hout = 0.0f, tout = 0.0f, h = 0.0f, nout = 0.0f;
  // Called directly and not through run, which takes the method by value and would hide a change
  // to the caller's variable. Type 303 runs method 2 inside, yet the variable has to keep its 1.
  CXSF03(air.W, air.A, air.rho, air.mu, air.cp, air.Pr, 0.0254f, 1, hout, tout, 300.0f, 300.0f,
         200.0f, h, nout, 303, method);
  EXPECT_EQ(method, 1);
  EXPECT_FLOAT_EQ(h, run(3, 2).h);
  EXPECT_FLOAT_EQ(run(3, method).h, run(3, 1).h) << "the next call runs the caller's method";
}

TEST_F(FinnedBank, FinHeightAndThicknessForTheFinEfficiency) {
  // With a root radius of 0.0127 and a diameter ratio of 2.25 the plain fin height is 0.015875;
  // the logarithmic term lifts it to 0.02038.
  const float schmidt = (2.25f - 1.0f) * 0.0127f * (1.0f + 0.35f * std::log(2.25f));
  EXPECT_NEAR(run(3, 1).hout, schmidt, 1e-7f);
  EXPECT_NEAR(run(10, 1).hout, schmidt, 1e-7f);
  // Type 4 hands back the fin record's own height and thickness untouched, hence the exact
  // comparison.
  EXPECT_EQ(run(4, 1).hout, cxgeom.finHeight);
  EXPECT_EQ(run(4, 1).tout, cxgeom.finThickness);

  // Studs: the equivalent thickness 2 S / P of the stud section.
  const float w = 0.006f;
  const float t = 0.003f;
  cxgeom.studWidth = w;
  cxgeom.finThickness = t;
  const double pi = 3.14159;
  // Lens of two arcs with w = 2 t: a = 2, phi = 2 arctan(4/3), R = 1.25 t.
  const double phi = 2 * std::atan(4.0 / 3.0);
  const double R = 1.25 * t;
  struct Stud {
    int type;
    double P, S;
  };
  // P is the perimeter and S the area of the section. The rectangle of type 6 gives 2 x 0.006 x
  // 0.003 / 0.018 = 0.002; the lens of type 8 gives R (phi - sin phi) / phi = 0.00375 x 0.89459 /
  // 1.85459 = 0.00181.
  const Stud studs[] = {
      {5, pi * t, pi / 4 * t * t},
      {6, 2 * (w + t), w * t},
      {7, pi * std::sqrt((w * w + t * t) / 2), pi / 4 * w * t},
      {8, 2 * R * phi, R * R * (phi - std::sin(phi))},
      {9, 1.2 * w + 4 * std::sqrt(0.04 * w * w + 0.0625 * t * t), 0.8 * w * t},
  };
  for (const Stud& s : studs) {
    const Result r = run(s.type, 1);
    EXPECT_TRUE(relativelyNear(r.tout, 2 * s.S / s.P, 1e-5)) << s.type;
    EXPECT_EQ(r.hout, cxgeom.finHeight) << s.type;
    EXPECT_FLOAT_EQ(r.nout, 0.7f);
  }
  // A lens as wide as it is thick is a circle of that diameter.
  cxgeom.studWidth = t;
  // With equal width and thickness phi is pi and R is t / 2, so 2 S / P = R = 0.0015.
  EXPECT_TRUE(relativelyNear(run(8, 1).tout, t / 2.0, 1e-5));
}

TEST_F(FinnedBank, TouchingFinTipsLeaveTheSmallestGap) {
  cxgeom.transversePitch = cxgeom.finTipDiameter;
  const Result r = run(3, 2);
  // Checked before the value, so that a division by the closed gap shows up as such and not just
  // as a wrong number.
  EXPECT_TRUE(std::isfinite(r.h));
  EXPECT_TRUE(relativelyNear(r.h, 54.25212, 2e-5)) << "the transverse gap becomes 1E-5";
}

TEST_F(FinnedBank, EqualBulkAndWallTemperaturesLeaveMethodThreeUncorrected) {
  const float h300 = run(3, 3, 1, 300.0f, 300.0f).h;
  // Equal temperatures at another level give the same h, so the correction depends on how Tb and
  // Tw compare and not on how hot they are.
  EXPECT_FLOAT_EQ(run(3, 3, 1, 450.0f, 450.0f).h, h300);
  EXPECT_GT(run(3, 3, 1, 450.0f, 300.0f).h, h300) << "hot gas, cooler wall";
  EXPECT_LT(run(3, 3, 1, 300.0f, 450.0f).h, h300);
}

// The element's second pass asks again for the coefficient of its first, which
// is kept for the last call's arguments and geometry. A call after the bank
// changed, or of method 3 at another wall temperature, is formed anew: each
// result equals one formed without the kept coefficient.
TEST_F(FinnedBank, KeptCoefficientServesOnlyItsOwnArgumentsAndGeometry) {
  struct Change {
    const char* why;
    void (*apply)();
  };
  const Change changes[] = {
      {"transverse pitch", [] { cxgeom.transversePitch *= 1.05f; }},
      {"fin thickness", [] { cxgeom.finThickness *= 1.5f; }},
      {"element length", [] { cxbund.elementLength *= 2.0f; }},
      {"tube rows", [] { cxbund.tubeRows += 2; }},
  };
  // The changes add up, since none is undone: each pass starts from the bank the last one left.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.why);
    // This run leaves a kept coefficient for the old geometry, which the run after the change must
    // not be given.
    const Result before = run(3, 2);
    c.apply();
    const Result after = run(3, 2);
    // Dropping the kept coefficient forces the next run to compute. The same arithmetic on the
    // same input then allows exact comparison.
    correlationState.finCoefficient.forget();
    const Result formed = run(3, 2);
    EXPECT_EQ(after.h, formed.h);
    EXPECT_EQ(after.hout, formed.hout);
    EXPECT_EQ(after.tout, formed.tout);
    EXPECT_EQ(after.nout, formed.nout);
    // If the change left the results alone, a stale coefficient would pass the checks above
    // unnoticed.
    EXPECT_TRUE(after.h != before.h || after.hout != before.hout) << "the change must show";
  }
  const float cooler = run(3, 3, 1, 600.0f, 350.0f).h;
  const float warmer = run(3, 3, 1, 600.0f, 450.0f).h;
  EXPECT_NE(cooler, warmer) << "method 3 takes the wall temperature";
  // Returning to 350 after a run at 450 must bring back the first value, not the one kept from the
  // warmer wall.
  EXPECT_EQ(run(3, 3, 1, 600.0f, 350.0f).h, cooler);
  EXPECT_EQ(run(3, 2, 3).h, run(3, 2, 3).h);
  EXPECT_NE(run(3, 2, 3).h, run(3, 2, 1).h) << "the layout is an argument of the kept result";
}

TEST_F(FinnedBank, CombinationsTheCorrelationDoesNotCoverAreRefused) {
  struct Case {
    int type, method;
    const char* why;
  };
  // Refused combinations write 0 to both h and nout. Type 310 is refused with method 1 just as
  // type 10 is with method 2.
  for (const Case c : {Case{1, 1, "plain tubes"}, Case{2, 1, "low fins"}, Case{11, 1, "type 11"},
                       Case{302, 1, "type 302"}, Case{4, 2, "method 2 for type 4"},
                       Case{10, 2, "method 2 for serrated fins"}, Case{310, 1, "type 310"}}) {
    SCOPED_TRACE(c.why);
    const Result r = run(c.type, c.method);
    EXPECT_EQ(r.h, 0.0f);
    EXPECT_EQ(r.nout, 0.0f);
  }
  cxbund.tubeRows = 1;
  EXPECT_EQ(run(3, 2).h, 0.0f) << "method 2 has no gap term for a single row";
  // Four rows again, so that the single row cannot be what causes the next zero.
  cxbund.tubeRows = 4;
  cxbund.crossflowArea = 0.0f;
  EXPECT_EQ(run(3, 3).h, 0.0f) << "method 3 without the crossflow area";
  // The crossflow area is still 0 here, which method 1 tolerates. Zero flow is a covered case and
  // not a refusal: h is 0 but the exponent keeps its 0.633.
  const Result still = run(3, 1, 1, 300.0f, 300.0f, 0.0f);
  EXPECT_EQ(still.h, 0.0f) << "no flow";
  EXPECT_FLOAT_EQ(still.nout, 0.633f);
}

}  // namespace
}  // namespace keld::engine
