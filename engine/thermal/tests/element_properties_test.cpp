#include "engine/thermal/element_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/tests/element_test_support.h"

namespace keld::engine {
namespace {

using element_test::ElementTest;
using element_test::fatalCount;
using element_test::recordOf;

using StreamProperties = ElementTest;

struct HotColdCase {
  float TTTSL, TTARL;
  int IHOT, first;
  const char* why;
};

// The tube side is hot unless it is colder than the X-side; the tube-side
// stream takes its phase from the phase input, the X-side is gas.
TEST_F(StreamProperties, EqualTemperaturesTakeTheTubeSideAsHot) {
  qcntrl.JPHTSQ = 1;
  const HotColdCase cases[] = {
      {320.0f, 320.0f, 2, 1, "equal temperatures"},
      {320.1f, 320.0f, 2, 1, "tube side warmer"},
      {319.9f, 320.0f, 1, 2, "tube side colder"},
  };
  for (const HotColdCase& c : cases) {
    SCOPED_TRACE(c.why);
    ElementStreams s;
    ElementState carried;
    int JQDTS = 0;
    QHOTCD(0.01f, 1.0e5f, 4.0e5f, 1.2e5f, c.TTARL, c.TTTSL, 0.0f, 2, 1, s, carried, JQDTS);
    EXPECT_EQ(s.IHOT, c.IHOT);
    EXPECT_EQ(s.pair(1), c.first);
    const bool tubeHot = c.IHOT == 2;
    EXPECT_EQ(tubeHot ? s.THOT : s.TCOLD, c.TTTSL);
    EXPECT_EQ(tubeHot ? s.PHOT : s.PCOLD, 4.0e5f);
    EXPECT_EQ(tubeHot ? s.HHOT : s.HCOLD, 1.2e5f);
    EXPECT_EQ(tubeHot ? s.GCOLD : s.GHOT, 0.01f) << "the X-side humidity";
    EXPECT_EQ(tubeHot ? s.GHOT : s.GCOLD, 1.0f);
    EXPECT_EQ(tubeHot ? s.IPHASH : s.IPHASC, kElementLiquid);
    EXPECT_EQ(tubeHot ? s.IPHASC : s.IPHASH, kElementVapour);
    EXPECT_EQ(JQDTS, -1);
  }
}

// At the first step of a pass the coefficients start from 500 and 1000
// W/(m2 K), a two-phase tube side's interface coefficient from 2000 unless it
// has one; later steps keep what the previous element left.
TEST_F(StreamProperties, TheFirstStepOfAPassStartsTheCoefficients) {
  struct Case {
    int JPHTSQ;
    float quality;
    int step;
    float carriedHTTSI;
    float HTARB, HTTSB, HTTSI;
    const char* why;
  };
  const Case cases[] = {
      {1, 0.0f, 1, 700.0f, 500.0f, 1000.0f, 0.0f, "single phase: no interface coefficient"},
      {2, 0.4f, 1, 0.0f, 500.0f, 1000.0f, 2000.0f, "two-phase"},
      {2, 0.4f, 1, 1500.0f, 500.0f, 1000.0f, 1500.0f, "two-phase keeps its own"},
      {2, 1.0f, 1, 700.0f, 500.0f, 1000.0f, 0.0f, "two-phase stream, vapour at the step"},
      {2, 0.4f, 2, 0.0f, 60.0f, 3000.0f, 0.0f, "not the first step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qcntrl.JPHTSQ = c.JPHTSQ;
    qcntrl.JSTHTQ = 2;
    ElementStreams s;
    ElementState carried;
    carried.HTARB = 60.0f;
    carried.HTTSB = 3000.0f;
    carried.HTTSI = c.carriedHTTSI;
    int JQDTS = 0;
    QHOTCD(0.0f, 1.0e5f, 4.0e5f, 1.2e5f, 300.0f, 330.0f, c.quality, c.step, 1, s, carried, JQDTS);
    EXPECT_EQ(carried.HTARB, c.HTARB);
    EXPECT_EQ(carried.HTTSB, c.HTTSB);
    EXPECT_EQ(carried.HTTSI, c.HTTSI);
    EXPECT_EQ(JQDTS, 1) << "tube side cooled";
  }
}

// Liquid water from its table at 1.01325 bar: the deck point 112.58232 kJ/kg
// is 300 K; a single-phase tube side has no bubble or dew values.
TEST_F(StreamProperties, ASinglePhaseTubeSideHasNoBubbleOrDewValues) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  TubeSideState ts;
  int status = 2;
  QTPROP(fixtures::kWaterP, 112582.32f, ts, 0, status);
  EXPECT_EQ(status, 2);
  EXPECT_NEAR(ts.TTTSL, 300.0f, 0.01f);
  EXPECT_EQ(ts.XGTSL, 0.0f);
  EXPECT_EQ(ts.SHTSB, 0.0f);
  EXPECT_EQ(ts.SHTSD, 0.0f);
  EXPECT_EQ(ts.TTTSB, 0.0f);
  EXPECT_EQ(ts.TTTSD, 0.0f);
}

// The condensing mixture at 5 bar: its curve point 230 kJ/kg is 330 K at
// quality 0.6, its bubble point 300 K at 0 kJ/kg and its dew point 360 K at
// 380 kJ/kg, as its deck lines give them.
TEST_F(StreamProperties, ATwoPhaseTubeSideHasItsBubbleAndDewPoints) {
  fixtures::buildTwoLevelMixture();
  qcntrl.JPHTSQ = 2;
  TubeSideState ts;
  int status = 2;
  QTPROP(fixtures::kMixP1, 230.0e3f, ts, 0, status);
  EXPECT_EQ(status, 2);
  EXPECT_NEAR(ts.TTTSL, 330.0f, 0.01f);
  EXPECT_NEAR(ts.XGTSL, 0.6f, 1e-4f);
  EXPECT_NEAR(ts.TTTSB, fixtures::kMixBubble1, 0.01f);
  EXPECT_NEAR(ts.TTTSD, fixtures::kMixDew1, 0.01f);
  EXPECT_NEAR(ts.SHTSB, 0.0f, 1.0f);
  EXPECT_NEAR(ts.SHTSD, 380.0e3f, 1.0f);
}

// Failed evaluations stop the element with a message, under the traps: no
// tables at all (3537 naming the tube-side stream), and bubble and dew
// points asked of a stream whose curve has no two-phase part (4011).
TEST_F(StreamProperties, AFailedTubeSideEvaluationStopsTheElement) {
  TubeSideState ts;
  int status = 2;
  QTPROP(5.0e5f, 1.0e5f, ts, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatalCount(), 1);
  EXPECT_EQ(recordOf(3537).intValues(1), 1);

  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 2;
  status = 2;
  QTPROP(fixtures::kWaterP, 112582.32f, ts, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatalCount(), 2);
}

// Hot liquid water against cold dry air: the tube-side record holds the
// water table's values at 300 K (deck line L02), the X-side record the gas
// properties of the dry-air functions in words 11 to 14 and the state in
// 21 to 24, nothing else.
TEST_F(StreamProperties, TheRecordsComeFromTheTablesAndTheXsideFunctions) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  qcntrl.JPHARQ = 1;
  ElementStreams s;
  ElementState carried;
  int JQDTS = 0;
  QHOTCD(0.0f, 1.0e5f, fixtures::kWaterP, 112582.32f, 290.0f, 300.0f, 0.0f, 1, 1, s, carried,
         JQDTS);
  int status = 2;
  QAPROP(s, 0, status);
  ASSERT_EQ(status, 2);
  const PropertyPoint& w = s.PROPH;
  EXPECT_NEAR(w(1), 996.5674f, 0.01f);
  EXPECT_NEAR(w(2), 4183.115f, 0.5f);
  EXPECT_NEAR(w(3), 8.5421e-4f, 1e-7f);
  EXPECT_NEAR(w(4), 0.61029f, 1e-4f);
  EXPECT_EQ(w(21), fixtures::kWaterP);
  EXPECT_EQ(w(22), 300.0f);
  EXPECT_EQ(s.QUALH, 0.0f);

  const PropertyPoint& a = s.PROPC;
  float rho = 0, rhoL = 0, cp = 0, cpL = 0, mu = 0, muL = 0, k = 0, kL = 0;
  int st = 2;
  AIRPRP(0.0f, 1.0e5f, 290.0f, rho, rhoL, cp, cpL, mu, muL, k, kL, 1, st);
  EXPECT_EQ(a(11), rho);
  EXPECT_EQ(a(12), cp);
  EXPECT_EQ(a(13), mu);
  EXPECT_EQ(a(14), k);
  EXPECT_NEAR(rho, 1.0e5 / (287.05 * 290.0), 0.01) << "an ideal gas at 1 bar and 290 K";
  EXPECT_EQ(a(21), 1.0e5f);
  EXPECT_EQ(a(22), 290.0f);
  for (int word : {1, 2, 3, 4, 8, 25, 26})
    EXPECT_EQ(a(word), 0.0f) << word;
}

// The X-side stream hot and the tube side without tables: the X-side record
// is filled, the tube-side one fails with 3537.
TEST_F(StreamProperties, AFailedRecordStopsTheElement) {
  qcntrl.JPHTSQ = 1;
  qcntrl.JPHARQ = 1;
  ElementStreams s;
  ElementState carried;
  int JQDTS = 0;
  QHOTCD(0.0f, 1.0e5f, 5.0e5f, 1.0e5f, 350.0f, 300.0f, 0.0f, 1, 1, s, carried, JQDTS);
  int status = 2;
  QAPROP(s, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_GT(s.PROPH(11), 0.0f);
  EXPECT_EQ(fatalCount(), 1);
  EXPECT_EQ(recordOf(3537).intValues(1), 1);
}

}  // namespace
}  // namespace keld::engine

namespace keld::engine {
namespace {

// Monitor level 12 prints the X-side record and level 18 the tube-side one,
// 30 words each through the real-array printer, after the hot-side line.
TEST_F(StreamProperties, TheMonitorPrintsBothRecords) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  qcntrl.JPHARQ = 1;
  constexpr int kMonitor = 72;
  qdvice.MONTRQ = kMonitor;
  ASSERT_TRUE(platform::openUnitMemory(kMonitor, "monitor"));
  qmontr.JMNTRQ(12) = 1;
  qmontr.JMNTRQ(18) = 1;
  ElementStreams s;
  ElementState carried;
  int JQDTS = 0;
  QHOTCD(0.0f, 1.0e5f, fixtures::kWaterP, 112582.32f, 290.0f, 300.0f, 0.0f, 1, 1, s, carried,
         JQDTS);
  int status = 2;
  QAPROP(s, 1, status);
  ASSERT_EQ(status, 2);
  const std::vector<std::string>& lines = *platform::memoryRecords(kMonitor);
  std::string text;
  for (const std::string& l : lines)
    text += l + "\n";
  EXPECT_NE(text.find("S/R QAPROP MONITOR OUPUT"), std::string::npos) << text;
  EXPECT_NE(text.find(" TUBE-SIDE IS HOT SIDE "), std::string::npos);
  const std::size_t xside = text.find("PROPC(1:30)");
  const std::size_t tube = text.find("PROPH(1:30)");
  ASSERT_NE(xside, std::string::npos);
  ASSERT_NE(tube, std::string::npos);
  EXPECT_LT(xside, tube) << "level 12 first";
  EXPECT_EQ(text.find("ARRAY NOT PRINTED"), std::string::npos);
  EXPECT_NE(text.find("9.966E+02 4.183E+03"), std::string::npos) << "water at 300 K, words 1-2";
}

}  // namespace
}  // namespace keld::engine
