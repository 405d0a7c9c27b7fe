#include "engine/correlations/ctsf01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/shell_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

using FrictionFactors = CorrelationTest;

// The twisted tape of the reference script: twist pitch 0.1 m, thickness
// 0.001 m in a tube of 0.02 m.
void twistedTape() {
  qtinsr.insertCode = 2;
  qtinsr.tapeTwistPitch = 0.1f;
  qtinsr.tapeThickness = 0.001f;
  cxgeom.insideDiameter = 0.02f;
}

// Performance-table set 2 (positions 17-19): Re 1E3, 1E4, 1E5 with friction
// factors 0.01, 0.006, 0.004 and Colburn factors 0.004, 0.003, 0.002.
void performanceTable() {
  EnhancementPoints& e = enhancementPoints;
  e.firstSet = 2;
  e.startIndex(2) = 17;
  e.endIndex(2) = 19;
  const float re[] = {1.0e3f, 1.0e4f, 1.0e5f};
  const float f[] = {0.01f, 0.006f, 0.004f};
  const float j[] = {0.004f, 0.003f, 0.002f};
  for (int i = 0; i < 3; ++i) {
    e.lnReynolds(17 + i) = std::log(re[i]);
    e.lnFriction(17 + i) = std::log(f[i]);
    e.lnColburn(17 + i) = std::log(j[i]);
  }
}

// A low-finned bank (fin-type-10 flag) of the reference script.
void lowFinBank() {
  cxgeom.finType10 = 1;
  cxgeom.layoutCode = 1;
  cxgeom.finRootDiameter = 0.0254f;
  cxgeom.finTipDiameter = 0.0572f;
  cxgeom.finSpacing = 0.0023f;
  cxgeom.finHeight = 0.0159f;
  cxgeom.transversePitch = 0.0635f;
  cxgeom.longitudinalPitch = 0.055f;
  cxgeom.flowAreaLength = 0.5f;
}

void bankLayout(int code) {
  cxgeom.layoutCode = code;
  cxgeom.pitchRatio = 2.0f;
}

struct FrictionCase {
  const char* why;
  std::function<void()> setUp;
  float Re;
  int phase;
  int kind;
  double expected;  // from intube_reference.py or the closed form beside it
};

TEST_F(FrictionFactors, LawsGiveTheirValuesByChannelKind) {
  const auto none = [] {};
  const std::vector<FrictionCase> cases = {
      {"laminar: Hagen-Poiseuille 16 / Re", none, 100.0f, 0, 0, 0.16},
      {"single-phase law, laminar up to Re 836", none, 836.0f, 0, 0, 16.0 / 836.0},
      {"single-phase turbulent from Re 837", none, 837.0f, 0, 0, 0.01913361},
      {"vapour (code 1) takes the same law", none, 1.0e4f, 1, 0, 0.009015742},
      {"single-phase law at Re 1E5", none, 1.0e5f, 0, 0, 0.005597027},
      {"two-phase law: laminar up to Re 1448.88", none, 1448.88f, 2, 0, 0.011043},
      {"two-phase law: constant 0.011043 at Re 2000", none, 2000.0f, 2, 0, 0.011043},
      {"two-phase law: constant up to Re 3000", none, 3000.0f, 2, 0, 0.011043},
      {"two-phase law: smooth-tube form beyond Re 3000", none, 3001.0f, 2, 0, 0.01104239},
      {"two-phase law at Re 1E5", none, 1.0e5f, 2, 0, 0.004539858},
      {"kind 4 carries no friction", none, 1.0e4f, 0, 4, 0.0},
      {"kind 4 carries no friction, laminar", none, 10.0f, 2, 4, 0.0},
      {"gaps: 11 / Re up to Re 80", none, 80.0f, 0, 2, 0.1375},
      {"gaps: 0.28 Re^-0.162 beyond", none, 1000.0f, 0, 3, 0.09144459},
      {"exchanger tube side without inserts: plain tube", none, 1.0e4f, 0, 8, 0.009015742},
      {"kind 8 takes the twisted tape", twistedTape, 1000.0f, 0, 8, 0.0778816},
      {"kind 0 ignores the twisted tape", twistedTape, 1000.0f, 0, 0, 0.01800788},
      {"kind 8 takes the table before the tape",
       [] {
         twistedTape();
         performanceTable();
       },
       1.0e4f, 0, 8, 0.006},
      {"kind 0 ignores the table", performanceTable, 1.0e4f, 0, 0, 0.009015742},
      {"rectangular lane a / b = 0.5: laminar lane law above the tube law",
       [] {
         shellChannels.a = 0.005f;
         shellChannels.b = 0.01f;
       },
       100.0f, 0, 5, 0.1885428},
      {"kind 6 uses the second depth (a / b2 = 0.25)",
       [] {
         shellChannels.a = 0.005f;
         shellChannels.b = 0.01f;
         shellChannels.b2 = 0.02f;
       },
       100.0f, 0, 6, 0.3561306},
      {"rectangular lane: turbulent tube law above the lane law",
       [] {
         shellChannels.a = 0.005f;
         shellChannels.b = 0.01f;
       },
       1.0e4f, 0, 5, 0.009015742},
      {"rectangular lane without dimensions keeps the tube law", none, 100.0f, 0, 5, 0.16},
      {"bank layout 1 between Re 10 and 133.8", [] { bankLayout(1); }, 50.0f, 0, 1, 0.5555575},
      {"bank layout 2 times 0.75", [] { bankLayout(2); }, 50.0f, 0, 7, 0.4166681},
      {"in-line bank below Re 37.5", [] { bankLayout(3); }, 20.0f, 0, 1, 0.7363032},
      {"in-line bank, second law", [] { bankLayout(3); }, 500.0f, 0, 1, 0.06021712},
      {"in-line bank, third law (gap 1)", [] { bankLayout(3); }, 5000.0f, 0, 1, 0.05166638},
      {"in-line bank, last law", [] { bankLayout(3); }, 1.0e5f, 0, 1, 0.05011872},
      {"bank layout 4, middle law", [] { bankLayout(4); }, 50.0f, 0, 1, 0.3233851},
      {"bank layout outside 1-4: guard 0", [] { bankLayout(5); }, 50.0f, 0, 1, 0.0},
      {"low-fin bank", lowFinBank, 1000.0f, 0, 1, 0.8983902},
      {"low-fin bank below Re 100: Re 100 extended as 1 / Re", lowFinBank, 50.0f, 0, 1,
       1.538385 * 2.0},
      {"low-fin bank in line times 0.666",
       [] {
         lowFinBank();
         cxgeom.layoutCode = 3;
       },
       1000.0f, 0, 1, 0.5983279},
      {"no flow: 0", none, 0.0f, 0, 0, 0.0},
      {"phase code outside 0-2 on the tube law: 0", none, 1.0e4f, 3, 0, 0.0},
  };
  for (const FrictionCase& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    c.setUp();
    const float f = CTSF01(c.Re, c.phase, c.kind);
    if (c.expected == 0.0) {
      EXPECT_EQ(f, 0.0f);
    } else {
      EXPECT_TRUE(relativelyNear(f, c.expected, 2.0e-5));
    }
  }
}

// Relative jumps of more than 0.1 % between neighbouring Reynolds numbers
// 1E-4 apart (a smooth law changes by at most 1E-4 there), from Re lo to hi.
struct Jump {
  double Re;
  double size;  // f(just above) / f(below) - 1
};
std::vector<Jump> jumps(const std::function<float(float)>& law, double lo, double hi) {
  std::vector<Jump> found;
  double before = law(static_cast<float>(lo));
  for (double Re = lo * 1.0001; Re <= hi; Re *= 1.0001) {
    const double f = law(static_cast<float>(Re));
    if (std::fabs(f / before - 1.0) > 1.0e-3) found.push_back({Re, f / before - 1.0});
    before = f;
  }
  return found;
}

TEST_F(FrictionFactors, PlainTubeAndTwistedTapeLawsAreContinuous) {
  EXPECT_TRUE(relativelyNear(CTSF01(837.0f, 0, 0), 16.0 / 836.0, 1.0e-3));
  EXPECT_TRUE(relativelyNear(CTSF01(1448.89f, 2, 0), 0.011043, 1.0e-3));
  EXPECT_TRUE(relativelyNear(CTSF01(3000.01f, 2, 0), 0.011043, 1.0e-3));
  for (int phase : {0, 1, 2}) {
    SCOPED_TRACE(phase);
    EXPECT_TRUE(jumps([&](float Re) { return CTSF01(Re, phase, 0); }, 1.0, 1.0e7).empty());
  }
  // Tapes from tight to loose twist, thin and thick: the laminar and
  // turbulent laws and their tenth-power mean meet at ratios 10 and 0.1.
  for (float pitch : {0.05f, 0.1f, 0.4f}) {
    for (float thickness : {0.0005f, 0.002f}) {
      SCOPED_TRACE(pitch);
      SCOPED_TRACE(thickness);
      twistedTape();
      qtinsr.tapeTwistPitch = pitch;
      qtinsr.tapeThickness = thickness;
      EXPECT_TRUE(jumps([](float Re) { return CTSF01(Re, 0, 8); }, 1.0, 1.0e6).empty());
    }
  }
  shellChannels.a = 0.005f;
  shellChannels.b = 0.01f;
  EXPECT_TRUE(jumps([](float Re) { return CTSF01(Re, 0, 5); }, 1.0, 1.0e6).empty());
  lowFinBank();
  EXPECT_TRUE(jumps([](float Re) { return CTSF01(Re, 0, 1); }, 1.0, 1.0e6).empty());
}

// The bank and gap laws are published with constants that do not quite meet:
// their only jumps are at the switch points, of the size those constants give.
TEST_F(FrictionFactors, BankAndGapLawsJumpOnlyAtTheirSwitchPoints) {
  struct Expected {
    const char* why;
    int layout;
    int kind;
    std::vector<Jump> at;
  };
  const Expected laws[] = {
      {"gaps at Re 80", 0, 2, {{80.0, 0.001278}}},
      {"layout 1 at Re 10 (and 133.8 within 0.1 %)", 1, 1, {{10.0, 0.010248}}},
      {"layout 4 at Re 25 (and 100.7 within 0.1 %)", 4, 1, {{25.0, 0.001717}}},
      {"in line at Re 37.5 (gap 1: 881.1 and 31031 within 0.1 %)", 3, 1, {{37.5, -0.005539}}},
  };
  for (const Expected& law : laws) {
    SCOPED_TRACE(law.why);
    resetCommons();
    bankLayout(law.layout);
    const std::vector<Jump> found =
        jumps([&](float Re) { return CTSF01(Re, 0, law.kind); }, 1.0, 1.0e6);
    ASSERT_EQ(found.size(), law.at.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_TRUE(relativelyNear(found[i].Re, law.at[i].Re, 2.0e-4));
      // The neighbours straddle the switch point: their ratio holds the jump
      // and up to one step (1E-4) of the laws' own change.
      EXPECT_NEAR(found[i].size, law.at[i].size, 2.0e-4);
    }
  }
}

// Published forms the plain-tube laws follow: Hagen-Poiseuille exactly, and
// for the two-phase law (Drew, Koo and McAdams' smooth-tube form) the
// Prandtl-Karman smooth-tube factor within 3 % over the turbulent range.
TEST_F(FrictionFactors, PlainTubeLawsFollowThePublishedForms) {
  for (float Re : {1.0f, 10.0f, 500.0f, 836.0f})
    EXPECT_TRUE(relativelyNear(CTSF01(Re, 0, 0), 16.0 / Re, 1.0e-6)) << Re;
  for (double Re = 3001.0; Re <= 1.0e6; Re *= 1.5) {
    double fPK = 0.005;
    for (int i = 0; i < 100; ++i)
      fPK = std::pow(4.0 * std::log10(Re * std::sqrt(fPK)) - 0.4, -2.0);
    EXPECT_TRUE(relativelyNear(CTSF01(static_cast<float>(Re), 2, 0), fPK, 0.031)) << Re;
  }
  // The turbulent twisted-tape law of a loose, thin tape tends to Blasius'
  // 0.0791 Re^-0.25 on the half-tube hydraulic factor ((pi + 2) / pi)^1.25.
  twistedTape();
  qtinsr.tapeTwistPitch = 1.0e4f;
  qtinsr.tapeThickness = 0.0f;
  const double pi = 3.14159;
  for (double Re : {2.0e4, 1.0e5, 1.0e6})
    EXPECT_TRUE(relativelyNear(CTSF01(static_cast<float>(Re), 0, 8),
                               0.0791 / std::pow(Re, 0.25) * std::pow((pi + 2.0) / pi, 1.25),
                               1.0e-5))
        << Re;
}

TEST_F(FrictionFactors, TwistedTapeRefusesWhatItCannotEvaluate) {
  twistedTape();
  float f = 1.0f;
  CTSTTF(1000.0f, 0.02f, f);
  EXPECT_TRUE(relativelyNear(f, 0.0778816, 2.0e-5));
  const auto expectZero = [](const char* why) {
    SCOPED_TRACE(why);
    float g = 1.0f;
    CTSTTF(1000.0f, 0.02f, g);
    EXPECT_EQ(g, 0.0f);
  };
  qtinsr.insertCode = 1;
  expectZero("no twisted tape");
  twistedTape();
  qtinsr.tapeThickness = 0.016f;
  expectZero("4 thickness / D above pi");
  twistedTape();
  qtinsr.tapeTwistPitch = 0.0f;
  expectZero("no twist pitch");
  twistedTape();
  f = 1.0f;
  CTSTTF(0.0f, 0.02f, f);
  EXPECT_EQ(f, 0.0f);
  CTSTTF(1000.0f, 0.0f, f);
  EXPECT_EQ(f, 0.0f);
}

TEST_F(FrictionFactors, PerformanceTableInterpolatesInLogarithms) {
  performanceTable();
  struct TableCase {
    const char* why;
    float Re;
    double f;
    double j;
    int messages;
  };
  const TableCase cases[] = {
      {"on a point", 1.0e4f, 0.006, 0.003, 0},
      {"between points, log-log", 3162.2777f, std::sqrt(0.01 * 0.006), std::sqrt(0.004 * 0.003), 0},
      {"on the last point: not extrapolated", 1.0e5f, 0.004, 0.002, 0},
      {"above the table: extrapolated", 1.0e6f, 0.004 * 0.004 / 0.006, 0.002 * 0.002 / 0.003, 1},
      {"below the table: extrapolated", 100.0f, 0.01 * 0.01 / 0.006, 0.004 * 0.004 / 0.003, 1},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.why);
    startRecording();
    float z1 = 0.0f;
    float z2 = 0.0f;
    EXPECT_EQ(performanceTableFactors(2, c.Re, z1, z2), c.messages == 1);
    EXPECT_EQ(cpkmsb.count(29), 0) << "the factors alone count no message";
    float y1 = 0.0f;
    float y2 = 0.0f;
    CTSUTB(2, c.Re, y1, y2);
    EXPECT_EQ(y1, z1);
    EXPECT_EQ(y2, z2);
    EXPECT_TRUE(relativelyNear(y1, c.f, 2.0e-5));
    EXPECT_TRUE(relativelyNear(y2, c.j, 2.0e-5));
    EXPECT_EQ(cpkmsb.count(29), c.messages) << "message 29 once per extrapolating call";
    EXPECT_TRUE(relativelyNear(CTSF01(c.Re, 0, 8), c.f, 2.0e-5));
  }
  for (int set : {0, 1, 21}) {
    float y1 = 1.0f;
    float y2 = 1.0f;
    CTSUTB(set, 1.0e4f, y1, y2);
    EXPECT_EQ(y1, 0.0f) << "set " << set;
    EXPECT_EQ(y2, 0.0f) << "set " << set;
  }
  float y1 = 1.0f;
  float y2 = 1.0f;
  CTSUTB(2, 0.0f, y1, y2);
  EXPECT_EQ(y1, 0.0f);
  EXPECT_EQ(y2, 0.0f);
}

// The factors of the last lookup are kept with the points they came from: a
// point changed in place, or a set ending earlier, gives the new table's
// factors at the same Reynolds number.
TEST_F(FrictionFactors, PerformanceTableLookupFollowsItsPoints) {
  performanceTable();
  float y1 = 0.0f;
  float y2 = 0.0f;
  EXPECT_FALSE(performanceTableFactors(2, 1.0e4f, y1, y2));
  EXPECT_TRUE(relativelyNear(y1, 0.006, 2.0e-5));
  enhancementPoints.lnFriction(18) = std::log(0.008f);
  EXPECT_FALSE(performanceTableFactors(2, 1.0e4f, y1, y2));
  EXPECT_TRUE(relativelyNear(y1, 0.008, 2.0e-5)) << "a changed friction factor";
  EXPECT_TRUE(relativelyNear(y2, 0.003, 2.0e-5));
  enhancementPoints.lnColburn(18) = std::log(0.0025f);
  EXPECT_FALSE(performanceTableFactors(2, 1.0e4f, y1, y2));
  EXPECT_TRUE(relativelyNear(y2, 0.0025, 2.0e-5)) << "a changed Colburn factor";
  enhancementPoints.lnReynolds(18) = std::log(2.0e4f);
  EXPECT_FALSE(performanceTableFactors(2, 2.0e4f, y1, y2));
  EXPECT_TRUE(relativelyNear(y1, 0.008, 2.0e-5)) << "a moved point";

  EXPECT_FALSE(performanceTableFactors(2, 1.0e5f, y1, y2));
  EXPECT_TRUE(relativelyNear(y1, 0.004, 2.0e-5));
  enhancementPoints.endIndex(2) = 18;
  EXPECT_TRUE(performanceTableFactors(2, 1.0e5f, y1, y2)) << "beyond the shortened set";
}

// A factor of 1E30 beside an ordinary one makes the extrapolation run to the
// ends of the float range: above it the factor stays at exp(88), below the
// normal floats it is 0, never a denormal that a later operation could not
// take under the traps.
TEST_F(FrictionFactors, PerformanceTableStaysWithinTheFloats) {
  EnhancementPoints& e = enhancementPoints;
  e.firstSet = 1;
  e.startIndex(1) = 1;
  e.endIndex(1) = 2;
  e.lnReynolds(1) = std::log(3000.0f);
  e.lnReynolds(2) = std::log(5000.0f);
  e.lnFriction(1) = std::log(1.0e30f);
  e.lnFriction(2) = std::log(0.015681f);
  e.lnColburn(1) = std::log(0.005827f);
  e.lnColburn(2) = std::log(1.0e30f);
  float y1 = 0.0f;
  float y2 = 0.0f;
  CTSUTB(1, 1600.0f, y1, y2);
  EXPECT_EQ(y1, std::exp(88.0f));
  EXPECT_EQ(y2, 0.0f);
  CTSUTB(1, 1.0e5f, y1, y2);
  EXPECT_EQ(y1, 0.0f);
  EXPECT_EQ(y2, std::exp(88.0f));
}

}  // namespace
}  // namespace keld::engine
