#include "engine/thermal/bundle_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace bundle_geometry_test {

using platform::test::FpTraps;

constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;

const MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

class BundleGeometry : public ::testing::Test {
 protected:
  static constexpr int kErrorsUnit = 61;
  static constexpr int kMonitorUnit = 62;

  void SetUp() override {
    resetCommons();
    resetGeometryBlocks();
    resetCalcBlocks();
    resetSeams();
    platform::closeAllUnits();
    // Fatal messages go to the errors file only (no lineprinter page headers).
    qcntrl.INOUTQ = 2;
    qcntrl.JUNOPQ = 1;
    qdvice.MWOUTQ = 2;
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    for (int u : {kErrorsUnit, kMonitorUnit})
      ASSERT_TRUE(platform::openUnitMemory(u, "out"));
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
  }

  static std::vector<std::string> lines(int unit) {
    const std::vector<std::string>* r = platform::memoryRecords(unit);
    return r != nullptr ? *r : std::vector<std::string>{};
  }
  static std::string text(int unit) {
    std::string all;
    for (const std::string& l : lines(unit))
      all += l + "\n";
    return all;
  }
  // True when the fatal message `number` was printed.
  static bool fatal(int number) {
    return text(kErrorsUnit).find("** FATAL ERROR " + std::to_string(number) + " **") !=
           std::string::npos;
  }
  static int warnings(int number) { return recordOf(number).occurrences; }
};

// Circular fins on 1 in tubes at 2.5 in pitch, 30 deg: the published bundle
// below, as one fin type's arguments.
IBNDLEArgs circularFinArgs() {
  IBNDLEArgs a;
  a.DITUE = a.DIFNR = static_cast<float>(1.0 * kInch);
  a.DIFNT = static_cast<float>(2.25 * kInch);
  a.ZDFNF = static_cast<float>(10.0 / kInch);
  a.ZDFNT = static_cast<float>(0.013 * kInch);
  a.YDTUP = static_cast<float>(2.5 * kInch);
  a.ANLYT = 30.0f;
  a.XDTUP = 0.0f;
  a.NFNLP = 0;
  a.NFNLR = 4;
  a.NTURW = 4;
  a.NTURM = 56;
  a.NTUFN = 224;
  a.NTUBN = 224;
  a.ZDTUS = 1.0f;
  a.JTPBN = 2;
  a.JTPFN = 1;
  a.JSHTU = 0;
  a.MONTR = 62;
  return a;
}

// --------------------------------------------------------------- outlines

// Perimeter of an ellipse of half axes p, q by the complete elliptic
// integral, summed numerically (midpoint rule, double precision).
double ellipsePerimeter(double p, double q) {
  const int n = 200000;
  const double e2 = 1.0 - (q * q) / (p * p);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double phi = (i + 0.5) * (M_PI / 2.0) / n;
    sum += std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  }
  return 4.0 * p * sum * (M_PI / 2.0) / n;
}

TEST(Outline, PerimeterAndSectionOfOvalAndFlatTubes) {
  FpTraps traps;
  // Ramanujan's first approximation for half axes 2 and 1 is 9.6884, 3E-5 below
  // the exact perimeter; for a 6:1 oval it is 0.04 % short.
  EXPECT_NEAR(outlinePerimeter(4.0f, 2.0f, 1), 9.6884f, 1.0e-4f);
  EXPECT_NEAR(outlinePerimeter(4.0f, 2.0f, 1), ellipsePerimeter(2.0, 1.0), 1.0e-4);
  EXPECT_NEAR(outlinePerimeter(0.06f, 0.01f, 1), ellipsePerimeter(0.03, 0.005), 4.0e-4 * 0.1245);
  // A circle: pi d with the engine's pi, for both shapes.
  EXPECT_NEAR(outlinePerimeter(2.0f, 2.0f, 1), 2.0f * 3.14159f, 1.0e-5f);
  EXPECT_NEAR(outlinePerimeter(2.0f, 2.0f, 2), 2.0f * 3.14159f, 1.0e-5f);
  // Flat: two straight sides of a - b and two half circles of diameter b.
  EXPECT_NEAR(outlinePerimeter(4.0f, 2.0f, 2), 4.0f + 2.0f * 3.14159f, 1.0e-5f);
  EXPECT_NEAR(outlineSection(4.0f, 2.0f, 1), 0.7853975f * 8.0f, 1.0e-5f);
  EXPECT_NEAR(outlineSection(4.0f, 2.0f, 2), 0.7853975f * 4.0f + 4.0f, 1.0e-5f);
  // An outline without size has no perimeter (and no root of a negative).
  EXPECT_EQ(outlinePerimeter(0.0f, 0.0f, 1), 0.0f);
  EXPECT_EQ(outlinePerimeter(0.02f, -0.01f, 1), 0.0f);
}

// ------------------------------------------------------------ bundle set-up

TEST_F(BundleGeometry, TubeInclinationAndFlowDirectionClass) {
  struct Case {
    float frame;
    float angle;
    int cls;
    const char* why;
  };
  // With a relative direction of 90 deg the inclination is the frame angle.
  const Case cases[] = {
      {4.9f, 0.0f, 1, "below 5 deg the tubes are horizontal"},
      {85.1f, 90.0f, 2, "above 85 deg vertical upflow"},
      {-85.1f, -90.0f, -2, "below -85 deg vertical downflow"},
      {30.0f, 30.0f, 3, "inclined upflow, snapped to the frame angle exactly"},
      {-30.0f, -30.0f, -3, "inclined downflow"},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetGeometryBlocks();
    qgunit.ANARFQ = c.frame;
    qgunit.ANBNRQ = 90.0f;
    qgbund.NTURWQ = 1;
    qgtube.NTUSPQ = 1;
    int status = 2;
    IBNDIM(1, status);
    EXPECT_EQ(qgunit.ANTUIQ, c.angle);
    EXPECT_EQ(qtheat.JFDTSQ, c.cls);
    EXPECT_EQ(status, 2);
  }
  // 60 deg frame, bundle at 45 deg to it: asin(sin 60 sin 45) = 37.761 deg.
  qgunit.ANARFQ = 60.0f;
  qgunit.ANBNRQ = 45.0f;
  int status = 2;
  IBNDIM(1, status);
  EXPECT_NEAR(qgunit.ANTUIQ, std::asin(std::sin(M_PI / 3) * std::sin(M_PI / 4)) * 180 / M_PI,
              2.0e-3);
}

TEST_F(BundleGeometry, InclinationChecks) {
  FpTraps traps;
  qgbund.NTURWQ = 1;
  qgtube.NTUSPQ = 1;

  // An A-frame with horizontal tubes stops the case.
  qgunit.JSHFAQ = 3;
  int status = 2;
  IBNDIM(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(fatal(3059));

  // Phase separation in the headers of an inclined bundle is switched off; a
  // warning after the design option's fatal 3063 leaves the case stopped.
  qgunit.JSHFAQ = 1;
  qgunit.ANARFQ = 30.0f;
  qgunit.ANBNRQ = 90.0f;
  qcntrl.JOPTNQ = 10;
  qcntrl.JDSTSQ = 3;
  status = 2;
  IBNDIM(1, status);
  EXPECT_TRUE(fatal(3063));
  EXPECT_EQ(warnings(3055), 1);
  EXPECT_EQ(qcntrl.JDSTSQ, 2);
  EXPECT_EQ(status, 1);

  // Two-phase flow distribution in inclined tubes only warns.
  qcntrl.JOPTNQ = 9;
  qcntrl.JPHTSQ = 2;
  qcntrl.JDSTSQ = 1;
  status = 2;
  IBNDIM(1, status);
  EXPECT_EQ(warnings(3050), 1);
  EXPECT_EQ(status, 2);
}

TEST_F(BundleGeometry, TubesPerRowAndPerFinType) {
  struct Case {
    int type;
    int tubes;
    int full;
    int first;   // tubes of fin type 1, rows 1-3
    int second;  // tubes of fin type 2, rows 4-7
    const char* why;
  };
  const Case cases[] = {
      {4, 39, 6, 6 + 5 + 6, 5 + 6 + 5 + 6, "extra tube in the four odd rows"},
      {5, 38, 6, 5 + 6 + 5, 6 + 5 + 6 + 5, "extra tube in the three even rows"},
      {2, 42, 6, 18, 24, "equal rows"},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgbund.JTPBNQ = c.type;
    qgbund.NTUBNQ = c.tubes;
    qgbund.NTURWQ = 7;
    qgtube.NTUSPQ = 4;
    qgtube.ZDTUEQ = 6.0f;
    qgtube.YDTUPQ = 0.06f;
    qgtube.NFNTPQ = 2;
    qgtube.NFNLRQ(1) = 3;
    qgtube.NFNLRQ(2) = 7;
    int status = 2;
    IBNDIM(1, status);
    EXPECT_EQ(qgbund.NTURMQ, c.full);
    EXPECT_EQ(qgbund.NTUFNQ(1), c.first);
    EXPECT_EQ(qgbund.NTUFNQ(2), c.second);
    EXPECT_EQ(qgbund.NTUFNQ(1) + qgbund.NTUFNQ(2), c.tubes);
    EXPECT_FLOAT_EQ(qgtube.ZDTUSQ, 1.5f);
    EXPECT_FLOAT_EQ(qgbund.ACBNFQ, 0.06f * 1.5f);
  }
}

TEST_F(BundleGeometry, ZeroStepsOrRowsStopWithTheItemNamed) {
  FpTraps traps;
  qgtube.ZDTUEQ = 6.0f;
  qgtube.ZDTUSQ = -1.0f;
  qgbund.NTUBNQ = 40;
  qgbund.NTURWQ = 4;
  qgtube.NTUSPQ = 0;
  int status = 2;
  IBNDIM(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(fatal(3075));
  EXPECT_EQ(recordOf(3075).intValues(1), 2);
  EXPECT_EQ(recordOf(3075).intValues(2), 20);
  EXPECT_EQ(qgtube.ZDTUSQ, -1.0f) << "nothing computed with the refused value";
  EXPECT_EQ(qgbund.NTURMQ, 10);

  qgtube.NTUSPQ = 2;
  qgbund.NTURWQ = 0;
  status = 2;
  IBNDIM(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(recordOf(3075).intValues(1), 2);
  EXPECT_EQ(recordOf(3075).intValues(2), 105);
}

TEST_F(BundleGeometry, BundleSizeAndHeaderDepths) {
  struct Case {
    int passes;
    int ubends;
    int header;
    float inlet;  // given inlet and other depth (0: not given)
    float other;
    float wantInlet;
    float wantOther;
    const char* why;
  };
  // Bundle depth 4 x 0.05 = 0.2 m; nozzles 0.1 m in (1.5 x = 0.15) and
  // 0.2 m out (1.5 x = 0.3).
  const Case cases[] = {
      {2, 1, 1, 0.0f, 0.0f, 0.3f, 0.3f,
       "even passes: both nozzles on the inlet header, the other header alike"},
      {3, 1, 1, 0.0f, 0.0f, 0.2f, 0.3f, "odd passes: the outlet nozzle on the other header"},
      {2, 3, 1, 0.0f, 0.0f, 0.2f, 0.3f, "U-bends in every pass"},
      {3, 1, 5, 0.0f, 0.0f, 0.1f, 0.2f, "a manifold takes the nozzle diameters"},
      {2, 1, 1, 0.25f, 0.0f, 0.25f, 0.25f, "a given inlet depth stays and the other takes it"},
      {3, 1, 1, 0.25f, 0.4f, 0.25f, 0.4f, "given depths stay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgbund.NTURWQ = 4;
    qgbund.NTURMQ = 10;
    qgtube.XDTUPQ = 0.05f;
    qgtube.YDTUPQ = 0.06f;
    qgtube.ZDTUTQ = 9.0f;
    qgbund.NTSPSQ = c.passes;
    qgunit.JBNUBQ = c.ubends;
    qgunit.JTPHDQ = c.header;
    qgunit.DINZIQ = 0.1f;
    qgunit.DINZOQ = 0.2f;
    qgunit.DDHDIQ = c.inlet;
    qgunit.DDHDOQ = c.other;
    int status = 2;
    IBNDIM(3, status);
    EXPECT_FLOAT_EQ(qgbund.DDBNHQ, 0.2f);
    EXPECT_FLOAT_EQ(qgbund.DDBNWQ, 0.6f);
    EXPECT_FLOAT_EQ(qgbund.DDBNLQ, 9.0f);
    EXPECT_FLOAT_EQ(qgunit.DDHDIQ, c.wantInlet);
    EXPECT_FLOAT_EQ(qgunit.DDHDOQ, c.wantOther);
  }
}

// ----------------------------------------------------------------- layout

TEST_F(BundleGeometry, LayoutAnglePitchesAndCode) {
  struct Case {
    int type;
    float angle;
    float y;
    float x;
    double wantAngle;
    double wantX;
    double wantDiagonal;
    int code;
    const char* why;
  };
  const double rad = M_PI / 180.0;
  const Case cases[] = {
      {2, 60.0f, 0.06f, 0.0f, 60, 0.03 / std::tan(60 * rad), 0.03 / std::sin(60 * rad), 4,
       "angle only: the longitudinal pitch follows"},
      {2, 0.0f, 0.0635f, 0.055f, std::atan(0.03175 / 0.055) / rad, 0.055,
       std::hypot(0.03175, 0.055), 3, "pitch only: 29.998 deg is within 0.05 of 30"},
      {3, 45.0f, 0.06f, 0.0f, 45, 0.03, 0.03 * std::sqrt(2.0), 2, "45 deg"},
      {2, 50.0f, 0.06f, 0.0f, 50, 0.03 / std::tan(50 * rad), 0.03 / std::sin(50 * rad), 6,
       "any other angle"},
      {1, 0.0f, 0.06f, 0.05f, 90, 0.05, 0.06, 5, "in line: 90 deg, the transverse pitch"},
      {1, 0.0f, 0.06f, 0.060005f, 90, 0.060005, 0.06, 1, "in line, pitches equal within 1E-5"},
      {1, 0.0f, 0.06f, 0.0f, 90, 0.06, 0.06, 1, "in line without a longitudinal pitch"},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    IBNDLEArgs a = circularFinArgs();
    a.JTPBN = c.type;
    a.ANLYT = c.angle;
    a.YDTUP = c.y;
    a.XDTUP = c.x;
    int status = 2;
    IBNGPP(a, status);
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(a.ANLYT, c.wantAngle, 2.0e-4);
    EXPECT_NEAR(a.XDTUP, c.wantX, 2.0e-7);
    EXPECT_NEAR(a.DDTUP, c.wantDiagonal, 2.0e-7);
    EXPECT_EQ(a.JLYTU, c.code);
  }
}

TEST_F(BundleGeometry, LayoutMessages) {
  FpTraps traps;
  // In line at 30 deg: a warning, then 90 deg.
  IBNDLEArgs a = circularFinArgs();
  a.JTPBN = 1;
  a.ANLYT = 30.0f;
  int status = 2;
  IBNGPP(a, status);
  EXPECT_EQ(warnings(3052), 1);
  EXPECT_FLOAT_EQ(recordOf(3052).realValues(1), 30.0f);
  EXPECT_EQ(a.ANLYT, 90.0f);
  EXPECT_EQ(status, 2);

  // Staggered at 90 deg: fatal, and the outputs are still completed.
  a = circularFinArgs();
  a.ANLYT = 90.0f;
  status = 2;
  IBNGPP(a, status);
  EXPECT_TRUE(fatal(3053));
  EXPECT_EQ(status, 1);
  EXPECT_FLOAT_EQ(a.XDTUP, a.YDTUP);
  EXPECT_FLOAT_EQ(a.DDTUP, a.YDTUP);

  // Neither angle nor longitudinal pitch: a numbered stop, not sin 0.
  a = circularFinArgs();
  a.ANLYT = 0.0f;
  a.XDTUP = 1.0e-5f;
  a.DDTUP = -1.0f;
  status = 2;
  IBNGPP(a, status);
  EXPECT_TRUE(fatal(3074));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(a.DDTUP, -1.0f);
}

TEST_F(BundleGeometry, DiagonalPitchOverlap) {
  struct Case {
    int code;
    float root;
    float pitch;  // transverse, in line: the diagonal pitch is the transverse one
    bool stops;
    const char* why;
  };
  const Case cases[] = {
      {1, 0.03f, 0.0301f, false, "a fin root just inside the pitch"},
      {1, 0.03f, 0.03f, true, "a fin root equal to the diagonal pitch"},
      {8, 0.05f, 0.0301f, false, "plain tubes test the tube, not the root"},
      {7, 0.05f, 0.0301f, false, "plate fins test the tube"},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    qcntrl.INOUTQ = 2;
    qdvice.MWOUTQ = 2;
    qdvice.MWARNQ = kErrorsUnit;
    ASSERT_TRUE(platform::openUnitMemory(kErrorsUnit, "out"));
    IBNDLEArgs a = circularFinArgs();
    a.JTPFN = c.code;
    a.DIFNR = c.root;
    a.DITUE = 0.025f;
    a.JTPBN = 1;
    a.ANLYT = 90.0f;
    a.YDTUP = c.pitch;
    int status = 2;
    IBNGPP(a, status);
    EXPECT_EQ(fatal(3001), c.stops);
    EXPECT_EQ(status, c.stops ? 1 : 2);
  }
}

// ----------------------------------------------------------- fin families

// The published bundle: Serth and Lestina, Process Heat Transfer, 2nd ed.,
// Example 12.1. 4 rows of 56 tubes of 1 in outside diameter, 36 ft long,
// 10 fins per inch 0.013 in thick and 0.625 in high, 2.5 in pitch at
// 30 deg. The book gives A_tot / A_bare = 21.475, a minimum free-flow area of
// one row of 20.875 m2 and a total outside area of 4211.9 m2.
TEST_F(BundleGeometry, PublishedFinnedBundle) {
  // The book's own formulas, in double precision: fins of the corrected
  // radius r2 + tau/2 (both faces and the tip), the prime surface between
  // them, and the free width between the fins of one row.
  const double r1 = 0.5 * kInch;
  const double r2c = (0.5 + 0.625 + 0.013 / 2) * kInch;
  const double tau = 0.013 * kInch;
  const double nf = 10.0 / kInch;
  const double length = 36.0 * kFoot;
  const double finArea = 2.0 * nf * M_PI * (r2c * r2c - r1 * r1);
  const double primeArea = 2.0 * M_PI * r1 * (1.0 - nf * tau);
  const double totalPerLength = finArea + primeArea;
  const double ratio = totalPerLength / (2.0 * M_PI * r1);
  const double freeArea = 56 * length * ((2.5 - 1.0) * kInch - 2 * 0.625 * kInch * tau * nf);
  const double totalArea = 224 * length * totalPerLength;
  EXPECT_NEAR(ratio, 21.475, 0.01);
  EXPECT_NEAR(freeArea, 20.875, 0.01);
  EXPECT_NEAR(totalArea, 4211.9, 1.0);

  FpTraps traps;
  QGTUBE& t = qgtube;
  QGBUND& b = qgbund;
  b.NTUBNQ = 224;
  b.NTURWQ = 4;
  b.JTPBNQ = 2;
  t.NTUSPQ = 12;
  t.ZDTUEQ = static_cast<float>(length);
  t.YDTUPQ = static_cast<float>(2.5 * kInch);
  t.ANLYTQ = 30.0f;
  t.NFNTPQ = 1;
  t.NFNLRQ(1) = 4;
  t.JTPFNQ(1) = 1;
  t.ARENFQ(1) = 1.0f;
  t.DITUEQ(1) = t.DIFNRQ(1) = static_cast<float>(kInch);
  t.DIFNTQ(1) = static_cast<float>(2.25 * kInch);
  t.ZDFNFQ(1) = static_cast<float>(nf);
  t.ZDFNTQ(1) = static_cast<float>(tau);
  int status = 2;
  IBNDIM(1, status);
  IBNDLEArgs a = loadFinType(1);
  IBNDLE(a, status);
  storeFinType(a, 1);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(b.NTURMQ, 56);
  EXPECT_EQ(t.JLYTUQ, 3);

  const double engineFree = t.ACBNSQ(1) * t.NTUSPQ * b.NTURMQ;
  const double engineTotal = t.ARRTBQ(1) * 3.14159 * t.DITUEQ(1) * t.ZDTUEQ * b.NTUBNQ;
  // Against the book within its 1 %; against the book's formulas within
  // 0.1 %: the engine's fin area leaves out the ring (pi/2) tau^2 of the
  // corrected radius, 0.05 % of the surface.
  EXPECT_NEAR(t.ARRTBQ(1), 21.475, 0.01 * 21.475);
  EXPECT_NEAR(engineFree, 20.875, 0.01 * 20.875);
  EXPECT_NEAR(engineTotal, 4211.9, 0.01 * 4211.9);
  EXPECT_NEAR(t.ARRTBQ(1), ratio, 0.001 * ratio);
  EXPECT_NEAR(engineFree, freeArea, 0.001 * freeArea);
  EXPECT_NEAR(engineTotal, totalArea, 0.001 * totalArea);
  // The fins carry 1 - prime / total of the surface.
  EXPECT_NEAR(t.ARRTFQ(1), finArea / totalPerLength, 0.001);
  EXPECT_NEAR(t.RDFNHQ(1), 0.625 * kInch, 1.0e-7);
  EXPECT_NEAR(t.ZDFNSQ(1), (0.1 - 0.013) * kInch, 1.0e-7);
  // Hydraulic diameter 4 A_min L / A of the fin type: depth of the 4 rows
  // (2.165 in each) times the free width over the surface of one row's tube.
  const double depth = 4 * 1.25 * kInch / std::tan(30 * M_PI / 180);
  const double gap = (2.5 - 1.0) * kInch - 2 * 0.625 * kInch * tau * nf;
  EXPECT_NEAR(b.DIBNHQ(1), 4 * depth * gap * 56 / (224 * totalPerLength), 0.002 * b.DIBNHQ(1));
}

TEST_F(BundleGeometry, PlateLengthBelowTheRowsDepthIsReplaced) {
  FpTraps traps;
  IBNDLEArgs a = circularFinArgs();
  a.JTPFN = 7;
  a.JTPBN = 1;
  a.ANLYT = 90.0f;
  a.XDTUP = 0.0254f;
  a.YDTUP = 0.0254f;
  a.DITUE = 0.0159f;
  a.NFNLP = 0;
  a.NFNLR = 4;
  a.XDFNL = 0.08f;
  a.KFNTP = 2;
  int status = 2;
  IBNDLE(a, status);
  EXPECT_EQ(warnings(3029), 1);
  EXPECT_FLOAT_EQ(recordOf(3029).realValues(1), 0.08f);
  EXPECT_FLOAT_EQ(recordOf(3029).realValues(2), 0.1016f);
  EXPECT_EQ(recordOf(3029).intValues(1), 2);
  EXPECT_FLOAT_EQ(a.XDFNL, 0.1016f);
  EXPECT_EQ(status, 2);
  // The plate's equivalent fin diameter: the circle of one plate cell's area.
  EXPECT_NEAR(a.DIFNT, 2.0 * std::sqrt(0.0254 * 0.0254 / M_PI), 1.0e-6);
}

TEST_F(BundleGeometry, FinTypeCodesWithoutAFamilyAndOnNonCircularTubes) {
  FpTraps traps;
  // Code 0 is set up as circular fins.
  IBNDLEArgs integral = circularFinArgs();
  IBNDLEArgs zero = circularFinArgs();
  zero.JTPFN = 0;
  int status = 2;
  IBNDLE(integral, status);
  IBNDLE(zero, status);
  EXPECT_EQ(zero.ARRTB, integral.ARRTB);
  EXPECT_EQ(zero.ACBNS, integral.ACBNS);

  // A code above 15 keeps the plain-tube ratios and its other outputs.
  IBNDLEArgs unknown = circularFinArgs();
  unknown.JTPFN = 16;
  unknown.ARRTB = 7.0f;
  unknown.ARRTF = 0.5f;
  unknown.ACBNS = -3.0f;
  unknown.RDFNH = -4.0f;
  IBNDLE(unknown, status);
  EXPECT_EQ(unknown.ARRTB, 1.0f);
  EXPECT_EQ(unknown.ARRTF, 0.0f);
  EXPECT_EQ(unknown.ACBNS, -3.0f);
  EXPECT_EQ(unknown.RDFNH, -4.0f);
  EXPECT_EQ(status, 2);

  // Plain tubes and studs need circular tubes.
  for (int code : {8, 12}) {
    SCOPED_TRACE(code);
    IBNDLEArgs a = circularFinArgs();
    a.JTPFN = code;
    a.JSHTU = 2;
    a.DMTUE = 0.04f;
    a.DNTUE = 0.02f;
    a.ACBNS = -3.0f;
    status = 2;
    IBNDLE(a, status);
    EXPECT_TRUE(fatal(3054));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(a.ACBNS, -3.0f);
  }
}

// An oval or flat tube of equal axes is a circular tube: its fins have the
// surfaces of circular fins, and its plate fins the whole geometry of plate
// fins on circular tubes.
TEST_F(BundleGeometry, EqualAxesGiveTheCircularSurfaces) {
  FpTraps traps;
  for (int shape : {1, 2}) {
    SCOPED_TRACE(shape);
    IBNDLEArgs round = circularFinArgs();
    IBNDLEArgs oval = circularFinArgs();
    oval.JSHTU = shape;
    oval.DMTUE = oval.DNTUE = round.DITUE;
    oval.DDFNR = 0.0f;
    oval.DMFND = oval.DNFND = round.DIFNT;
    oval.DMTUI = oval.DNTUI = 0.0221f;
    int status = 2;
    IBNDLE(round, status);
    IBNDLE(oval, status);
    ASSERT_EQ(status, 2);
    EXPECT_NEAR(oval.ARRTB, round.ARRTB, 1.0e-4 * round.ARRTB);
    EXPECT_NEAR(oval.ARRTF, round.ARRTF, 1.0e-5);
    EXPECT_NEAR(oval.RDFNH, round.RDFNH, 1.0e-7);
    EXPECT_NEAR(oval.ACTUS, 0.7853975 * 0.0221 * 0.0221, 1.0e-9);
    EXPECT_NEAR(oval.DITUH, 0.0221, 1.0e-6);

    IBNDLEArgs plate = circularFinArgs();
    plate.JTPFN = 7;
    plate.XDFNL = 1.0f;
    IBNDLEArgs ovalPlate = plate;
    ovalPlate.JSHTU = shape;
    ovalPlate.DMTUE = ovalPlate.DNTUE = plate.DITUE;
    ovalPlate.DMTUI = ovalPlate.DNTUI = 0.0221f;
    IBNDLE(plate, status);
    IBNDLE(ovalPlate, status);
    ASSERT_EQ(status, 2);
    EXPECT_NEAR(ovalPlate.ARRTB, plate.ARRTB, 1.0e-4 * plate.ARRTB);
    EXPECT_NEAR(ovalPlate.ARRTF, plate.ARRTF, 1.0e-5);
    EXPECT_NEAR(ovalPlate.ACBNS, plate.ACBNS, 1.0e-5 * plate.ACBNS);
    EXPECT_NEAR(ovalPlate.DIBNH, plate.DIBNH, 1.0e-4 * plate.DIBNH);
  }
}

// The engine's marker of a value not given (1E-20) counts as 0: squared, it
// would leave the normal floats, which the traps refuse. A fin tip diameter
// not given (a data bank entry without one) leaves no outside surface.
TEST_F(BundleGeometry, UnsetMarkersCountAsZero) {
  FpTraps traps;
  IBNDLEArgs a = circularFinArgs();
  a.DIFNT = 1.0e-20f;
  a.KFNTP = 1;
  int status = 2;
  IBNDLE(a, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(recordOf(3075).intValues(1), 3);
  EXPECT_EQ(recordOf(3075).intValues(2), 111);
  EXPECT_EQ(a.DIFNT, 0.0f);
}

TEST_F(BundleGeometry, PlainTubes) {
  FpTraps traps;
  IBNDLEArgs a = circularFinArgs();
  a.JTPFN = 8;
  a.ZDFNF = 0.0f;
  a.ZDFNT = 0.0f;
  int status = 2;
  IBNDLE(a, status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(a.ARRTB, 1.0f);
  EXPECT_EQ(a.ARRTF, 0.0f);
  // Gap of one row at 30 deg: the transverse gap 1.5 in (the diagonal one is
  // twice that); hydraulic diameter 4 x depth x gap / (pi d) per tube.
  EXPECT_NEAR(a.ACBNS, 1.5 * kInch, 1.0e-7);
  const double depth = 4 * 1.25 * kInch / std::tan(30 * M_PI / 180);
  EXPECT_NEAR(a.DIBNH, 4 * depth * 1.5 * kInch * 56 / (224 * M_PI * kInch), 1.0e-4 * a.DIBNH);
}

// Perimeter and section of a lens of chord w and thickness t, built from its
// two circular arcs: each arc's circle has the radius R with (R - t/2)^2 +
// (w/2)^2 = R^2; the lens is cut numerically across its chord.
void lensByIntegration(double w, double t, double& perimeter, double& section) {
  const double radius = (w * w / 4 + t * t / 4) / t;
  const double offset = radius - t / 2;  // centre of the arc below the chord
  const int n = 200000;
  perimeter = 0.0;
  section = 0.0;
  double yPrevious = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double x = -w / 2 + w * i / n;
    const double xm = x - w / (2.0 * n);
    section += 2.0 * (std::sqrt(radius * radius - xm * xm) - offset) * (w / n);
    const double y = std::sqrt(std::max(0.0, radius * radius - x * x)) - offset;
    perimeter += 2.0 * std::hypot(w / n, y - yPrevious);
    yPrevious = y;
  }
}

TEST_F(BundleGeometry, StudShapes) {
  FpTraps traps;
  // Lenticular studs against their arcs, for thin and full lenses.
  struct Lens {
    float w;
    float t;
  };
  for (const Lens& l : {Lens{0.012f, 0.003f}, Lens{0.006f, 0.003f}, Lens{0.0031f, 0.003f}}) {
    SCOPED_TRACE(l.w);
    IBNDLEArgs a = circularFinArgs();
    a.JTPFN = 14;
    a.DDFNW = l.w;
    a.ZDFNT = l.t;
    a.ZDFNF = 100.0f;
    a.NFNCR = 12;
    int status = 2;
    IBNDLE(a, status);
    ASSERT_EQ(status, 2);
    double perimeter = 0.0;
    double section = 0.0;
    lensByIntegration(l.w, l.t, perimeter, section);
    EXPECT_NEAR(a.DDFNP, perimeter, 1.0e-4 * perimeter);
    EXPECT_NEAR(a.ACFNS, section, 1.0e-3 * section);
  }
  // A lens, an ellipse and a circle of equal width and thickness are one stud.
  IBNDLEArgs circle = circularFinArgs();
  circle.JTPFN = 11;
  circle.ZDFNT = 0.004f;
  circle.DDFNW = 0.004f;
  circle.ZDFNF = 100.0f;
  circle.NFNCR = 12;
  int status = 2;
  IBNDLE(circle, status);
  for (int code : {13, 14}) {
    SCOPED_TRACE(code);
    IBNDLEArgs a = circle;
    a.JTPFN = code;
    IBNDLE(a, status);
    EXPECT_NEAR(a.DDFNP, circle.DDFNP, 1.0e-5 * circle.DDFNP);
    EXPECT_NEAR(a.ACFNS, circle.ACFNS, 1.0e-5 * circle.ACFNS);
    EXPECT_NEAR(a.ARRTB, circle.ARRTB, 1.0e-5 * circle.ARRTB);
  }
  EXPECT_EQ(status, 2);
  // Studs of 0.625 in on a 1 in tube, 12 per crown at 100 crowns per m:
  // the tube plus the side surfaces of the studs (no tip in the total).
  const double side = 12 * M_PI * 0.004 * circle.RDFNH * 100;
  EXPECT_NEAR(circle.ARRTB, (M_PI * kInch + side) / (M_PI * kInch), 1.0e-4 * circle.ARRTB);
}

TEST_F(BundleGeometry, DesignOptionHydraulicDiameterCountsTheBundleRows) {
  FpTraps traps;
  IBNDLEArgs a = circularFinArgs();
  a.NTURM = 50;
  a.NTUFN = 150;
  a.NTURW = 6;
  int status = 2;
  IBNDLE(a, status);
  const float rating = a.DIBNH;
  qcntrl.JOPTNQ = 10;
  a = circularFinArgs();
  a.NTURM = 50;
  a.NTUFN = 150;
  a.NTURW = 6;
  IBNDLE(a, status);
  EXPECT_NEAR(a.DIBNH / rating, 150.0 / (6.0 * 50.0), 1.0e-5);
  // The design form needs no tube count of the fin type.
  a.NTUFN = 0;
  IBNDLE(a, status);
  EXPECT_EQ(status, 2);
}

TEST_F(BundleGeometry, ZeroDivisorsStopWithTheItemNamed) {
  struct Case {
    void (*change)(IBNDLEArgs&);
    int item;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {[](IBNDLEArgs& a) { a.ZDFNF = 0.0f; }, 2, 114, "no fin frequency"},
      {[](IBNDLEArgs& a) { a.ZDFNT = 1.5f / a.ZDFNF; }, 4, 114, "fins thicker than their pitch"},
      {[](IBNDLEArgs& a) { a.NTUFN = 0; }, 1, 109, "a fin type without tubes"},
      {[](IBNDLEArgs& a) { a.NFNLP = a.NFNLR; }, 2, 113, "a fin type without rows"},
      {[](IBNDLEArgs& a) {
         a.JTPFN = 14;
         a.ZDFNT = 0.0f;
       },
       4, 114, "a lenticular stud without thickness"},
      {[](IBNDLEArgs& a) {
         a.JSHTU = 1;
         a.DMTUE = 0.0f;
         a.DNTUE = 0.02f;
         a.DMTUI = a.DNTUI = 0.01f;
       },
       1, 122, "an oval tube without its major axis"},
      {[](IBNDLEArgs& a) {
         a.JSHTU = 2;
         a.JTPFN = 7;
         a.DMTUE = 0.04f;
         a.DNTUE = 0.02f;
         a.DMTUI = 0.02f;
         a.DNTUI = 0.0f;
       },
       3, 122, "a flat tube whose wall fills its minor axis"},
      {[](IBNDLEArgs& a) {
         a.JTPFN = 13;
         a.DDFNW = 1.0e-20f;
       },
       2, 115, "an elliptical stud whose width is not given"},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    IBNDLEArgs a = circularFinArgs();
    a.KFNTP = 2;
    a.XDFNL = 1.0f;
    c.change(a);
    a.ACBNS = -3.0f;
    int status = 2;
    IBNDLE(a, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(recordOf(3075).intValues(1), c.item);
    EXPECT_EQ(recordOf(3075).intValues(2), c.line);
    EXPECT_EQ(a.ACBNS, -3.0f) << "the family is not run";
  }
  EXPECT_TRUE(fatal(3075));
  EXPECT_NE(text(kErrorsUnit).find("CALCULATED: ITEM 4 OF LINE 114\n"), std::string::npos);

  // A transverse pitch of 0 is refused by the layout before any family.
  IBNDLEArgs a = circularFinArgs();
  a.YDTUP = 0.0f;
  int status = 2;
  IBNDLE(a, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(recordOf(3075).intValues(2), 109);
}

// ------------------------------------------------------ loaders, storers

// Two fin types of circular fins on 1 in tubes: rows 1-2 and 3-4.
void twoFinTypes() {
  QGTUBE& t = qgtube;
  QGBUND& b = qgbund;
  b.NTUBNQ = 40;
  b.NTURWQ = 4;
  b.JTPBNQ = 2;
  t.NTUSPQ = 2;
  t.ZDTUEQ = 6.0f;
  t.YDTUPQ = 0.0635f;
  t.ANLYTQ = 30.0f;
  t.NFNTPQ = 2;
  t.NFNLRQ(1) = 2;
  t.NFNLRQ(2) = 4;
  for (int k = 1; k <= 2; ++k) {
    t.JTPFNQ(k) = k == 1 ? 1 : 7;
    t.ARENFQ(k) = 1.0f;
    t.DITUEQ(k) = t.DIFNRQ(k) = 0.0254f;
    t.DIFNTQ(k) = 0.05f;
    t.ZDFNFQ(k) = 400.0f;
    t.ZDFNTQ(k) = 0.0004f;
    t.XDFNLQ(k) = 0.01f;
  }
  int status = 2;
  IBNDIM(1, status);
}

TEST_F(BundleGeometry, FinTypeCallsStoreIntoTheirOwnElements) {
  FpTraps traps;
  twoFinTypes();
  int status = 2;
  for (int k = 1; k <= 2; ++k) {
    IBNDLEArgs a = loadFinType(k);
    EXPECT_EQ(a.NFNLP, qgtube.NFNLRQ(k - 1));
    EXPECT_EQ(a.NTUFN, qgbund.NTUFNQ(k));
    IBNDLE(a, status);
    storeFinType(a, k);
  }
  ASSERT_EQ(status, 2) << "3029 is a warning";
  EXPECT_EQ(warnings(3029), 1);
  // Fin type 2 has plate fins: its plate length and equivalent tip diameter
  // are replaced, fin type 1's stay.
  EXPECT_FLOAT_EQ(qgtube.XDFNLQ(2), 2 * qgtube.XDTUPQ);
  EXPECT_FLOAT_EQ(qgtube.XDFNLQ(1), 0.01f);
  EXPECT_FLOAT_EQ(qgtube.DIFNTQ(1), 0.05f);
  EXPECT_NEAR(qgtube.DIFNTQ(2), 2 * std::sqrt(qgtube.XDTUPQ * 0.0635 / 3.14159), 1e-6);
  EXPECT_GT(qgtube.ARRTBQ(1), 1.0f);
  EXPECT_GT(qgtube.ARRTBQ(2), 1.0f);
  EXPECT_NE(qgtube.ARRTBQ(1), qgtube.ARRTBQ(2));
  EXPECT_EQ(qgtube.ARRTBQ(0), 0.0f) << "the reference stays for its own call";
  EXPECT_EQ(qgtube.JLYTUQ, 3);
  EXPECT_FLOAT_EQ(qgbund.XDBNLQ, 2 * qgtube.XDTUPQ) << "depth of the last fin type's rows";
}

TEST_F(BundleGeometry, ReferenceConfigurationIsOneRowAtTwiceThePitch) {
  FpTraps traps;
  twoFinTypes();
  qgtube.JTPFNQ(1) = 7;  // plate fins: the call computes an equivalent tip diameter
  int status = 2;
  IBNDLEArgs k1 = loadFinType(1);
  IBNDLE(k1, status);
  storeFinType(k1, 1);
  const float tip = qgtube.DIFNTQ(1);
  const float xdbnl = qgbund.XDBNLQ;

  IBNDLEArgs a = loadReference();
  EXPECT_EQ(a.NTURW, 1);
  EXPECT_EQ(a.NFNLP, 0);
  EXPECT_EQ(a.NFNLR, 1);
  EXPECT_EQ(a.NTURM, qgbund.NTURMQ / 2);
  EXPECT_EQ(a.NTUFN, qgbund.NTUFNQ(1) / 4);
  EXPECT_FLOAT_EQ(a.YDTUP, 2 * 0.0635f);
  IBNDLE(a, status);
  storeReference(a);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(qgtube.ACBNSQ(0), a.ACBNS);
  EXPECT_EQ(qgtube.ARRTBQ(0), a.ARRTB);
  EXPECT_EQ(qgtube.ARRTFQ(0), a.ARRTF);
  EXPECT_EQ(qgbund.DIBNHQ(0), a.DIBNH);
  EXPECT_NE(a.DIFNT, tip);
  EXPECT_EQ(qgtube.DIFNTQ(1), tip) << "the reference's tip diameter is dropped";
  EXPECT_EQ(qgbund.XDBNLQ, xdbnl);

  // Without rows of fin type 1 the reference has no tubes: a numbered stop.
  qgtube.NFNLRQ(1) = 0;
  a = loadReference();
  status = 2;
  IBNDLE(a, status);
  EXPECT_EQ(status, 1);
}

TEST_F(BundleGeometry, RowsOnTheirFouledDimensions) {
  FpTraps traps;
  twoFinTypes();
  qgtube.JTPFNQ(2) = 1;
  qgtube.DIFNTQ(2) = 0.055f;
  int status = 2;
  for (int k = 1; k <= 2; ++k) {
    IBNDLEArgs a = loadFinType(k);
    IBNDLE(a, status);
    storeFinType(a, k);
  }
  EXPECT_EQ(finTypeOfRow(1), 1);
  EXPECT_EQ(finTypeOfRow(2), 1);
  EXPECT_EQ(finTypeOfRow(3), 2);
  EXPECT_EQ(finTypeOfRow(0), 1);
  // Row 1 clean, row 3 under 0.1 mm of fouling.
  const float d = 0.0001f;
  for (int r : {1, 3}) {
    const int k = finTypeOfRow(r);
    const float layer = r == 1 ? 0.0f : d;
    qxfoul.DIAFEQ(r) = qgtube.DITUEQ(k) + 2 * layer;
    qxfoul.DIAFRQ(r) = qgtube.DIFNRQ(k) + 2 * layer;
    qxfoul.DIAFTQ(r) = qgtube.DIFNTQ(k) + 2 * layer;
    qxfoul.ZDAFTQ(r) = qgtube.ZDFNTQ(k) + 2 * layer;
    IBNDLEArgs a = loadRow(r);
    IBNDLE(a, status);
    storeRow(a, r);
  }
  ASSERT_EQ(status, 2);
  // A clean row is its fin type.
  EXPECT_EQ(qxfoul.ACAFSQ(1), qgtube.ACBNSQ(1));
  EXPECT_EQ(qxfoul.DIAFHQ(1), qgbund.DIBNHQ(1));
  EXPECT_EQ(qxfoul.AFRTBQ(1), qgtube.ARRTBQ(1));
  EXPECT_EQ(qxfoul.AFRTFQ(1), qgtube.ARRTFQ(1));
  EXPECT_EQ(qxfoul.RDAFHQ(1), qgtube.RDFNHQ(1));
  EXPECT_EQ(qxfoul.ZDAFSQ(1), qgtube.ZDFNSQ(1));
  // A fouled row of fin type 2: thicker fins on a thicker root narrow the
  // gap, and the spacing shrinks by twice the layer.
  EXPECT_LT(qxfoul.ACAFSQ(3), qgtube.ACBNSQ(2));
  EXPECT_NEAR(qxfoul.ZDAFSQ(3), qgtube.ZDFNSQ(2) - 2 * d, 1.0e-8);
  EXPECT_FLOAT_EQ(qxfoul.RDAFHQ(3), qgtube.RDFNHQ(2));
  // The blocks of the fin types are not touched by the rows.
  EXPECT_FLOAT_EQ(qgtube.DIFNTQ(2), 0.055f);
}

// ---------------------------------------------------------------- monitor

TEST_F(BundleGeometry, LayoutMonitorBlock) {
  IBNDLEArgs a;
  a.DIFNR = 0.0254f;
  a.DITUE = 0.0254f;
  a.YDTUP = 0.06f;
  a.ANLYT = 60.0f;
  a.JTPBN = 2;
  a.JTPFN = 1;
  a.JMNT7 = 1;
  a.JMNT6 = 1;
  a.MONTR = kMonitorUnit;
  int status = 2;
  IBNGPP(a, status);
  const std::vector<std::string> want = {
      "",
      " SUBROUTINE IBNGPP - MONITOR LEVEL   1  1",
      "",
      " INPUT DATA",
      "  DIFNR =  2.54000E-02    DITUE =  2.54000E-02    YDTUP =  6.00000E-02",
      "",
      " CONTROL DATA",
      "  JMNT7 =            1    JMNT6 =            1    JSHTU =            0    JTPBN =           "
      " 2",
      "  JTPFN =            1    MONTR =           62",
      "",
      " INPUT/OUTPUT DATA",
      "  ANLYT =  6.00000E+01    XDTUP =  1.73205E-02",
      "",
      " OUTPUT DATA",
      "  DDTUP =  3.46410E-02",
      "  JLYTU =            4   STATUS =            2",
  };
  EXPECT_EQ(lines(kMonitorUnit), want);
}

TEST_F(BundleGeometry, FamilyMonitorBlocks) {
  struct Case {
    int code;
    int shape;
    const char* family;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1, 0, "IBNGFN", {"ARHTM", "DIFNT", "NTUFN", "ACBNS", "ZDFNS"}},
      {1, 1, "IBNGNC", {"DMFND", "DNTUI", "DITUH", "ACTUS", "RDFNH"}},
      {7, 0, "IBNGTP", {"DITUE", "DIFNT", "ARRTF"}},
      {7, 2, "IBNGTP", {"DMTUE", "DNTUE", "ACTUS"}},
      {8, 0, "IBNGPT", {"DDTUP", "ACBNS", "XDBNL"}},
      {12, 0, "IBNGST", {"DDFNW", "NFNCR", "DDFNP", "ACFNS"}},
  };
  FpTraps traps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "out"));
    IBNDLEArgs a = circularFinArgs();
    a.JTPFN = c.code;
    a.JSHTU = c.shape;
    a.DMTUE = a.DNTUE = a.DITUE;
    a.DMFND = a.DNFND = a.DIFNT;
    a.DMTUI = a.DNTUI = 0.02f;
    a.DDFNW = 0.003f;
    a.NFNCR = 8;
    a.XDFNL = 1.0f;
    a.JMNT7 = 1;
    a.JMNT6 = 1;
    int status = 2;
    IBNDLE(a, status);
    ASSERT_EQ(status, 2);
    const std::string out = text(kMonitorUnit);
    const std::size_t layout = out.find(" SUBROUTINE IBNGPP - MONITOR LEVEL   1  1");
    const std::size_t family =
        out.find(std::string(" SUBROUTINE ") + c.family + " - MONITOR LEVEL   1  1");
    const std::size_t bundle = out.find(" SUBROUTINE IBNDLE - MONITOR LEVEL   1  1");
    ASSERT_NE(family, std::string::npos);
    EXPECT_LT(layout, family);
    EXPECT_LT(family, bundle);
    EXPECT_NE(bundle, std::string::npos);
    const std::string block = out.substr(family, bundle - family);
    for (const char* title : {"\n INPUT DATA\n", "\n CONTROL DATA\n", "\n OUTPUT DATA\n"})
      EXPECT_NE(block.find(title), std::string::npos) << title;
    for (const std::string& label : c.labels)
      EXPECT_NE(block.find("  " + label + " = "), std::string::npos) << label;
    const std::string tail = out.substr(bundle);
    for (const char* label : {" ARHTM =", " KFNTP =", " ANLYT =", " ZDFNS =", "STATUS ="})
      EXPECT_NE(tail.find(label), std::string::npos) << label;
  }
  // Without the second level only the completed inputs and the outputs.
  ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "out"));
  IBNDLEArgs a = circularFinArgs();
  a.JMNT7 = 1;
  a.JMNT6 = 2;
  int status = 2;
  IBNDLE(a, status);
  const std::string out = text(kMonitorUnit);
  EXPECT_EQ(out.find("INPUT DATA\n"), std::string::npos);
  EXPECT_NE(out.find("INPUT/OUTPUT DATA"), std::string::npos);
  EXPECT_NE(out.find("SUBROUTINE IBNGFN - MONITOR LEVEL   1  2"), std::string::npos);
  // Level 7 off: nothing.
  ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "out"));
  a.JMNT7 = 2;
  IBNDLE(a, status);
  EXPECT_TRUE(lines(kMonitorUnit).empty());
}

}  // namespace bundle_geometry_test
}  // namespace keld::engine
