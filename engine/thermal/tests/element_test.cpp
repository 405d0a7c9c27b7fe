#include "engine/thermal/element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/correlation_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/propcalc/property_evaluation.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/element_test_support.h"

namespace keld::engine {
namespace {

using element_test::ElementTest;
using element_test::fatalCount;
using element_test::finnedTubeGroup;
using element_test::occurrences;
using element_test::recordOf;

// What the tube-side element double returns and what it was given.
struct TubeSideDouble {
  // Returned.
  float HTARB = 50.0f, HTTSB = 2000.0f, HTTSI = 0.0f;
  float HRTFS = 2.0e-4f, HRXFS = 1.0e-4f;
  float HUARB = -1.0f;  // below 0: the series value of the four above
  float EFFNS = 0.8f, ESARS = 0.85f;
  float PGTSA = -10.0f, PGTSF = -100.0f, PGTSG = -5.0f;
  float abscissa = 1.5f, ordinate = 2.5f;
  int pattern = 13, mark = 2, status = 2;
  // Given.
  int calls = 0;
  float HTARBin = 0.0f, HTTSBin = 0.0f, HTTSIin = 0.0f;
  int IHOT = 0, t = 0;
  float GFARS = 0.0f;
};
TubeSideDouble tubeSide;

void tubeSideDouble(float& /*angle*/, float /*surfacePerLength*/, float GFARS, float /*GFTSR*/,
                    const PropertyPoint& /*PROPC*/, const PropertyPoint& /*PROPH*/, float /*QUALC*/,
                    float /*QUALH*/, float /*TCOLD*/, float /*THOT*/, float /*TTTSB*/,
                    float /*TTTSD*/, float /*ZDTUS*/, int t, int IHOT, int& /*IPHASC*/,
                    int& /*IPHASH*/, const FArray<int, 2>& /*streams*/, int /*KTURW*/,
                    int /*KTUSP*/, int /*KTUSPI*/, int /*KTUSPO*/, float& HTARB, float& HTTSB,
                    float& HTTSI, FArray<float, 4>& ESARS, float& EFFNS, float& GXARS, float& HRTFS,
                    float& HRXFS, float& HUARB, float& PGTSA, float& PGTSF, float& PGTSG,
                    float& TTARF, float& TTTSF, float& abscissa, float& ordinate, int& pattern,
                    int& JWTUSP, int /*JITMX*/, int /*KTSPS*/, float& /*foulingParameter*/,
                    int& status) {
  TubeSideDouble& d = tubeSide;
  ++d.calls;
  d.HTARBin = HTARB;
  d.HTTSBin = HTTSB;
  d.HTTSIin = HTTSI;
  d.IHOT = IHOT;
  d.t = t;
  d.GFARS = GFARS;
  status = d.status;
  HTARB = d.HTARB;
  HTTSB = d.HTTSB;
  HTTSI = d.HTTSI;
  HRTFS = d.HRTFS;
  HRXFS = d.HRXFS;
  HUARB = d.HUARB >= 0.0f ? d.HUARB : 1.0f / (1.0f / HTARB + 1.0f / HTTSB + HRTFS + HRXFS);
  EFFNS = d.EFFNS;
  ESARS(t) = d.ESARS;
  GXARS = GFARS / qgbund.ACBNFQ;
  PGTSA = d.PGTSA;
  PGTSF = d.PGTSF;
  PGTSG = d.PGTSG;
  TTARF = TTTSF = 0.0f;
  abscissa = d.abscissa;
  ordinate = d.ordinate;
  pattern = d.pattern;
  JWTUSP = d.mark;
}

// What the dehumidification double returns and what it was given.
struct DehumidificationDouble {
  float GXALL = 2.0e-4f, TTARD = 288.0f, HTARB = 80.0f, HUARB = 60.0f;
  bool condenses = true;
  int status = 2;
  int calls = 0;
  float HUSTSB = 0.0f;
};
DehumidificationDouble dehumidification;

void dehumidificationDouble(const DehumidificationInput& in, DehumidificationResult& out,
                            DehumidificationState&, int& status) {
  DehumidificationDouble& d = dehumidification;
  ++d.calls;
  d.HUSTSB = in.HUSTSB;
  status = d.status;
  out.TTARD = d.TTARD;
  if (!d.condenses) return;
  out.GXALL = d.GXALL;
  out.HTARBV = d.HTARB;
  out.HUARB = d.HUARB;
}

// Hot liquid water in a finned tube (fin group 1 of the support), dry air
// across it at 1 bar; the tube-side and dehumidification doubles installed.
class Element : public element_test::ElementCase {
 protected:
  void SetUp() override {
    ElementCase::SetUp();
    tubeSide = TubeSideDouble{};
    dehumidification = DehumidificationDouble{};
    elementCallees().QTSHTC = &tubeSideDouble;
    elementCallees().QXDHUM = &dehumidificationDouble;
    fixtures::buildLiquidWater();
    qcntrl.JPHTSQ = 1;
    qcntrl.JSTHTQ = 2;
    in.GXARL = 1.1f;
    in.PSTSL = fixtures::kWaterP;
    in.SHTSL = 112582.32f;  // 300 K
    in.TTARL = 290.0f;
    in.KTURW = 2;
    in.tubesInGroup = 3.0f;
  }
};

// One element with the coefficients of the double: the X-side flow of the
// element, the tube-side state of the water table, the gradients, and the
// temperatures falling in series, so that with no wall resistance the two
// wall temperatures meet.
TEST_F(Element, TheElementsTemperaturesFallInSeries) {
  ASSERT_EQ(run(), 2);
  EXPECT_FLOAT_EQ(out.GFARS, 12.0f * 1.1f / (30.0f * 4.0f));
  EXPECT_FLOAT_EQ(tubeSide.GFARS, out.GFARS);
  EXPECT_NEAR(out.TTTSL, 300.0f, 0.01f);
  EXPECT_EQ(out.XGTSL, 0.0f);
  EXPECT_FLOAT_EQ(out.PGTSL, -115.0f);
  const double U = 1.0 / (1.0 / 50 + 1.0 / 2000 + 2.0e-4 + 1.0e-4);
  EXPECT_NEAR(out.HUARB, U, 1e-5 * U);
  EXPECT_NEAR(out.TTTSW, out.TTARW, 1e-3);
  const double q = U * (out.TTTSL - 290.0);
  EXPECT_NEAR(out.TTTSL - out.TTTSF, q / 2000.0, 1e-4);
  EXPECT_NEAR(out.TTARW - 290.0, q * (1.0 / 50 + 1.0e-4), 1e-3);
  EXPECT_FLOAT_EQ(out.TTTUM, 0.5f * (out.TTTSW + out.TTARW));
  EXPECT_GT(out.TTFNT, 290.0f);
  EXPECT_LT(out.TTFNT, out.TTARW) << "the fin tip lies between the air and the root";
  EXPECT_EQ(out.JQDTS, 1);
  EXPECT_EQ(JWTUSP(1), 2);
  EXPECT_FLOAT_EQ(DATUSP(1, 6), out.HUARB);
  EXPECT_FLOAT_EQ(DATUSP(1, 5), 50.0f);
  EXPECT_FLOAT_EQ(DATUSP(1, 4), 2000.0f);
  EXPECT_FLOAT_EQ(DATUSP(1, 2), 2.0e-4f);
  EXPECT_FLOAT_EQ(DATUSP(1, 3), 1.0e-4f);
  EXPECT_FLOAT_EQ(DATUSP(1, 14), out.TTARW);
  EXPECT_FLOAT_EQ(DATUSP(1, 15), out.TTFNT);
  EXPECT_FLOAT_EQ(DATUSP(1, 19), 13.0f);
  EXPECT_FLOAT_EQ(qgtube.ARTUSQ, 3.14159f * 0.0254f);
}

// A converged step (JCNVG = 2) keeps the stored results but gets the flow
// pattern, and the pass-inlet boundary is written all the same.
TEST_F(Element, AConvergedStepKeepsItsStoredResults) {
  for (int k = 0; k <= 19; ++k)
    DATUSP(1, k) = -7.0f;
  in.JCNVG = 2;
  ASSERT_EQ(run(), 2);
  for (int k : {2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16})
    EXPECT_EQ(DATUSP(1, k), -7.0f) << k;
  EXPECT_FLOAT_EQ(DATUSP(1, 17), 1.5f);
  EXPECT_FLOAT_EQ(DATUSP(1, 18), 2.5f);
  EXPECT_FLOAT_EQ(DATUSP(1, 19), 13.0f);
  EXPECT_FLOAT_EQ(DATUSP(0, 4), 2000.0f);
  EXPECT_FLOAT_EQ(DATUSP(0, 7), fixtures::kWaterP);
}

// The inlet boundary of an odd pass is row 0, of an even pass (marched the
// other way) the row after its first step; a later step writes none.
TEST_F(Element, ThePassInletBoundaryIsWrittenAtTheInletSide) {
  struct Case {
    int pass, step, first, row;
  };
  const Case cases[] = {{1, 1, 1, 0}, {3, 2, 2, 0}, {2, 4, 4, 5}, {2, 3, 4, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pass " << c.pass << " step " << c.step);
    DATUSP = StepTable{};
    in.KTSPS = c.pass;
    in.KTUSP = c.step;
    in.KTUSPI = c.first;
    ASSERT_EQ(run(), 2);
    for (int row = 0; row <= 5; ++row) {
      const bool boundary = row == c.row;
      EXPECT_EQ(DATUSP(row, 7), boundary ? fixtures::kWaterP : 0.0f) << row;
      if (boundary) {
        EXPECT_NEAR(DATUSP(row, 11), 300.0f, 0.01f);
        EXPECT_FLOAT_EQ(DATUSP(row, 10), out.TTTSW);
        EXPECT_FLOAT_EQ(DATUSP(row, 2), 2.0e-4f);
      }
    }
  }
}

// The first step of a pass hands the tube-side element the starting
// coefficients; the next step hands it what the first one found. At equal
// temperatures the tube side is the hot stream.
TEST_F(Element, CoefficientsCarryFromOneElementToTheNext) {
  in.TTARL = 300.0f;
  in.SHTSL = 112582.32f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(tubeSide.HTARBin, 500.0f);
  EXPECT_EQ(tubeSide.HTTSBin, 1000.0f);
  EXPECT_EQ(tubeSide.HTTSIin, 0.0f);
  EXPECT_EQ(tubeSide.IHOT, 2);
  tubeSide.HTARB = 55.0f;
  tubeSide.HTTSB = 2200.0f;
  in.KTUSP = 2;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(tubeSide.HTARBin, 50.0f);
  EXPECT_EQ(tubeSide.HTTSBin, 2000.0f);
  in.KTUSP = 3;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(tubeSide.HTARBin, 55.0f);
  resetElementState();
  in.KTUSP = 4;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(tubeSide.HTARBin, 0.0f) << "a new rating starts from nothing carried";
}

// A bare tube has no fin tip: the tip is reported at the X-side wall
// temperature (not 273.15 K, which would read as frost) and the fouling
// surface temperature of the fin is that of the tube.
TEST_F(Element, ABareTubeReportsItsWallAsTheFinTip) {
  qgtube.JTPFNQ(1) = 8;
  qgtube.CNEXMQ(2) = 0.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(out.TTFNT, out.TTARW);
  EXPECT_GT(out.TTFNT, 290.0f);
  EXPECT_FLOAT_EQ(DATUSP(1, 15), out.TTARW);
  EXPECT_FLOAT_EQ(out.TTFNF, 290.0f + (out.TTTSL - 290.0f) * out.HUARB / 50.0f);
}

// Humid air: the dehumidification gets the conductance from the outside
// surface to the tube-side fluid and replaces the coefficients of a wet
// element; its dew point goes into the step table.
TEST_F(Element, HumidAirHandsTheElementToTheDehumidification) {
  qcntrl.JPHARQ = 2;
  in.GHARL = 0.012f;
  ASSERT_EQ(run(), 2);
  ASSERT_EQ(dehumidification.calls, 1);
  const double U = 1.0 / (1.0 / 50 + 1.0 / 2000 + 2.0e-4 + 1.0e-4);
  EXPECT_NEAR(dehumidification.HUSTSB, 1.0 / (1.0 / U - 1.0 / 50), 1e-5 * 1250.0);
  EXPECT_EQ(out.GXALL, 2.0e-4f);
  EXPECT_EQ(out.HUARB, 60.0f);
  EXPECT_EQ(DATUSP(1, 5), 80.0f);
  EXPECT_EQ(DATUSP(1, 13), 288.0f);
  EXPECT_EQ(elementState.HTARB, 80.0f);
}

TEST_F(Element, DryAirCondensesNothing) {
  out.GXALL = 9.0f;
  in.GHARL = 1.0e-5f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(out.GXALL, 0.0f);
  EXPECT_EQ(dehumidification.calls, 0);
  EXPECT_EQ(DATUSP(1, 13), 0.0f);
}

// Only the final pass of an iteration adds the element to the unit sums, and
// only when the caller asks and the case is not a design.
TEST_F(Element, OnlyTheFinalPassAddsTheElementToTheSums) {
  struct Case {
    int JDTSW, JITMX, JOPTNQ;
    bool added;
  };
  const Case cases[] = {{1, 1, 0, true}, {2, 1, 0, false}, {1, 2, 0, false}, {1, 1, 10, false}};
  for (const Case& c : cases) {
    qhunit = QHUNIT{};
    in.JDTSW = c.JDTSW;
    in.JITMX = c.JITMX;
    qcntrl.JOPTNQ = c.JOPTNQ;
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(qhunit.HUTXSQ, c.added ? 3.0f * out.HUARB : 0.0f);
    EXPECT_FLOAT_EQ(qhunit.ESARSQ(1), c.added ? 3.0f * 0.85f : 0.0f);
  }
}

// A failed tube-side evaluation ends the element before any coefficient or
// storage; the monitor block is still written, with the status.
TEST_F(Element, AFailedEvaluationEndsTheElementWithItsMonitorBlock) {
  resetPropcalcBlocks();
  constexpr int kMonitor = 71;
  qdvice.MONTRQ = kMonitor;
  ASSERT_TRUE(platform::openUnitMemory(kMonitor, "monitor"));
  qmontr.JMNTRQ(7) = 1;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(tubeSide.calls, 0);
  EXPECT_EQ(recordOf(3537).intValues(1), 1);
  EXPECT_EQ(DATUSP(1, 6), 0.0f);
  const std::vector<std::string>* lines = platform::memoryRecords(kMonitor);
  ASSERT_NE(lines, nullptr);
  ASSERT_FALSE(lines->empty());
  EXPECT_NE(lines->front().find("S/R QACALC MONITOR OUTPUT"), std::string::npos);
  ASSERT_GE(lines->size(), 2u);
  EXPECT_NE((*lines)[lines->size() - 2].find("IERFTL"), std::string::npos);
  EXPECT_EQ(lines->back(), " " + std::string(12, ' ') + "1") << "the status word";
}

// A fatal status of the tube-side element, or coefficients that cannot be
// divided by, end the element with nothing stored and no floating-point fault.
TEST_F(Element, AnUnusableTubeSideResultEndsTheElement) {
  struct Case {
    int status;
    float HTTSB, HUARB;
    int fatal;
    const char* why;
  };
  const Case cases[] = {
      {1, 2000.0f, -1.0f, 0, "fatal status"},
      {2, 0.0f, 40.0f, 1, "no tube-side coefficient"},
      {2, 2000.0f, 0.0f, 1, "no overall coefficient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    fixtures::buildLiquidWater();
    finnedTubeGroup(1);
    qcntrl.JPHTSQ = 1;
    qcntrl.JPHARQ = 1;
    upunit.GFARBU = 12.0f;
    DATUSP = StepTable{};
    tubeSide.status = c.status;
    tubeSide.HTTSB = c.HTTSB;
    tubeSide.HUARB = c.HUARB;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fatalCount(), c.fatal);
    EXPECT_EQ(DATUSP(1, 6), 0.0f);
    EXPECT_EQ(DATUSP(0, 7), 0.0f);
  }
  // Humid air needs an overall coefficient below the X-side one.
  resetCommons();
  fixtures::buildLiquidWater();
  finnedTubeGroup(1);
  qcntrl.JPHTSQ = 1;
  qcntrl.JPHARQ = 2;
  in.GHARL = 0.01f;
  tubeSide = TubeSideDouble{};
  tubeSide.HUARB = 50.0f;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(dehumidification.calls, 0);
  EXPECT_EQ(recordOf(3539).intValues(1), in.KTURW);
}

}  // namespace
}  // namespace keld::engine

namespace keld::engine {
namespace {

// The X-side stream from its own tables: the condensing mixture at 5 bar
// (dew point 360 K) as stream 2, across liquid water as stream 1.
void buildWaterAndCondensingXside() {
  resetPropcalcBlocks();
  std::vector<std::string> lines = fixtures::liquidWaterLines();
  lines.insert(lines.end(), {
                                "301 S    4 MIXTURE AT 5 BAR",
                                "302 2 2 2 1",
                                "303 5 1 80 200 450",
                                "304 1 0 0 1",
                                "306 1.0E-5 360",
                                "311 250 275 300 330 360",
                                "312 600 575 550 520 490",
                                "313 2.0 2.05 2.1 2.2 2.3",
                                "314 0.4 0.3 0.22 0.16 0.12",
                                "315 0.13 0.125 0.12 0.11 0.10",
                                "316 18 15 12 9 6",
                                "321 250 275 300 315 330 345 360 390 420",
                                "322 -100 -50 0 120 230 320 380 440 500",
                                "323 0 0 0 0.3 0.6 0.85 1 1 1",
                                "331 300 330 360 390 420",
                                "332 12.5 11.2 10.0 9.2 8.5",
                                "333 1.7 1.8 1.9 2.0 2.1",
                                "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                                "335 0.017 0.019 0.021 0.023 0.025",
                            });
  fixtures::readPropertyLines(lines);
  fixtures::copyInputTablesToStore();
  fixtures::completeInputLevels();
}

// A tabulated X-side stream below its dew point: the wall (4026, mark 1) or
// the bulk as well (4027, mark 2, the later test winning); the calculation
// goes on dry and the dew point goes into the step table.
TEST_F(Element, ATabulatedXsideBelowItsDewPointWarnsAndGoesOnDry) {
  buildWaterAndCondensingXside();
  installPropertyEvaluationSeams();
  qcntrl.JPHARQ = 3;
  in.PSARL = fixtures::kMixP1;
  struct Case {
    float TTARL;
    int wall, bulk;
    float mark;
  };
  const Case cases[] = {{370.0f, 1, 0, 1.0f}, {350.0f, 2, 1, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TTARL);
    in.TTARL = c.TTARL;
    ASSERT_EQ(run(), 2);
    ASSERT_LT(out.TTARW, 360.0f);
    EXPECT_NEAR(DATUSP(1, 13), fixtures::kMixDew1, 0.01f);
    EXPECT_EQ(DATUSP(1, 16), c.mark);
    EXPECT_EQ(occurrences(4026), c.wall);
    EXPECT_EQ(occurrences(4027), c.bulk);
    EXPECT_EQ(dehumidification.calls, 0);
    EXPECT_GT(out.HUARB, 0.0f);
  }
  // A dew point that cannot be evaluated is no error: column 13 gets 0.
  streamTableServices().PPTVAL = [](int, int, int, float, float&, float&, float&, float&,
                                    int& flag) { flag = 1; };
  DATUSP = StepTable{};
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(DATUSP(1, 13), 0.0f);
  EXPECT_EQ(DATUSP(1, 16), 0.0f);
}

}  // namespace
}  // namespace keld::engine
