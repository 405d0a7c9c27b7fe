#include "engine/reports/result_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/seams.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/tests/report_fixture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

class ResultArraysTest : public test::ReportFixture {
 protected:
  static UnitLabels pass(int system) {
    UnitLabels u;
    WRTPRP(u, system);
    return u;
  }
};

TEST_F(ResultArraysTest, TemperaturesInKelvinCelsiusAndFahrenheit) {
  utsinl.TTTSIU = 300.0f;
  uarinl.TTARIU = 300.0f;
  qfanhw.TTFAWQ = 263.15f;
  whunit.TDEFMW = 10.0f;
  ResultArrays a;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDSTRM(1), 300.0f);
  EXPECT_EQ(a.WDHEAT(22), 10.0f);
  for (int system : {1, 3}) {
    WRTFIL(1, pass(system).DTGNV, a);
    EXPECT_NEAR(a.WDSTRM(1), 26.85f, 1e-4f) << system;
    EXPECT_NEAR(a.WDFANS(15), 26.85f, 1e-4f) << system;
    EXPECT_NEAR(a.WDFANS(19), -10.0f, 1e-4f) << system;
    EXPECT_NEAR(a.WDHEAT(22), 10.0f, 1e-6f) << system;
  }
  WRTFIL(1, pass(2).DTGNV, a);
  // 26.85 C = 80.33 F; the table's 0.55556 gives 80.3295.
  EXPECT_NEAR(a.WDSTRM(1), 80.33f, 0.001f);
  EXPECT_NEAR(a.WDFANS(19), 14.0f, 0.001f);
  EXPECT_NEAR(a.WDHEAT(22), 18.0f, 0.001f);
}

// A value not given (the unset marker) is no quantity: every pass keeps it
// as the marker instead of scaling it into a small number that reads as a
// result (a clean tube's fouling, a fan speed the deck leaves out, an
// absolute temperature not computed). A region load within the rounding of
// its side's total is no load, in every units system.
TEST_F(ResultArraysTest, UnsetMarkersPassAndResidueIsNoLoad) {
  whunit.HRTFBW = 1.0e-20f;
  qfanhw.RVFANQ = 1.0e-20f;
  qfanhw.TTFAWQ = 1.0e-20f;
  whunit.QDTSTW(3) = 1.2e6f;
  whunit.QDTSTW(1) = 3.0f;  // rounding of the sum
  whunit.QDTOTW(1) = 1.2e6f + 3.0f;
  whunit.QDXSTW(1) = -1.2e6f;
  whunit.QDXSTW(3) = -14.0f;  // above 1E-5 of the total: a load
  whunit.QDTOTW(2) = -1.2e6f - 14.0f;
  for (int system : {1, 2, 3}) {
    SCOPED_TRACE(system);
    ResultArrays a;
    WRTFIL(1, pass(system).DTGNV, a);
    EXPECT_EQ(a.WDHEAT(13), 1.0e-20f);
    EXPECT_EQ(a.WDFANS(6), 1.0e-20f);
    EXPECT_EQ(a.WDFANS(19), 1.0e-20f);
    EXPECT_EQ(a.WDHEAT(1), 0.0f);
    EXPECT_LT(a.WDHEAT(6), 0.0f);
  }
}

TEST_F(ResultArraysTest, DiagonalPitchAndLayoutAngle) {
  platform::test::FpTraps traps;
  qgtube.YDTUPQ = 0.06f;
  qgtube.XDTUPQ = 0.04f;
  qgbund.JTPBNQ = 3;
  ResultArrays a;
  WRTFIN(1, a);
  EXPECT_NEAR(a.WDTUBE(44), 0.05f, 1e-7f);
  // arctan(0.03 / 0.04) = 36.86990 degrees (36.86993 with the engine's 3.14159).
  EXPECT_NEAR(a.WDTUBE(45), 36.87f, 0.001f);
  WRTFIL(1, pass(2).DTGNV, a);
  EXPECT_NEAR(a.WDTUBE(44), 0.05f / 0.0254f, 1e-5f);  // from the converted pitches
  EXPECT_NEAR(a.WDTUBE(45), 36.87f, 0.001f);          // an angle is not converted

  qgbund.JTPBNQ = 1;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDTUBE(44), 0.06f);
  EXPECT_EQ(a.WDTUBE(45), 90.0f);

  // A zero longitudinal pitch of a staggered bundle gives 90 degrees under
  // the traps, not a division by zero.
  qgbund.JTPBNQ = 2;
  qgtube.XDTUPQ = 0.0f;
  WRTFIN(1, a);
  EXPECT_NEAR(a.WDTUBE(44), 0.03f, 1e-7f);
  EXPECT_EQ(a.WDTUBE(45), 90.0f);
  qgtube.YDTUPQ = 0.0f;
  WRTFIL(1, pass(2).DTGNV, a);
  EXPECT_EQ(a.WDTUBE(44), 0.0f);
  EXPECT_EQ(a.WDTUBE(45), 90.0f);
}

TEST_F(ResultArraysTest, XsideTotalsWithAndWithoutFans) {
  for (int i = 1; i <= 13; ++i)
    wpdarx.PDARXW(i) = static_cast<float>(i);
  ResultArrays a;
  qgunit.NFABYQ = 0;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDPRES(25), 91.0f);
  EXPECT_EQ(a.WDPRES(20), 91.0f);
  EXPECT_EQ(a.WDPRES(21), 91.0f - (8.0f + 9.0f + 10.0f));
  qgunit.NFABYQ = 2;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDPRES(20), -5.0f);
  EXPECT_EQ(a.WDPRES(21), -5.0f - 27.0f);
  // British: every drop in inches of water, the totals from the converted drops.
  WRTFIL(1, pass(2).DTGNV, a);
  EXPECT_NEAR(a.WDPRES(20), -5.0f / 249.089f, 1e-7f);
  EXPECT_NEAR(a.WDPRES(25), 91.0f / 249.089f, 1e-6f);
}

TEST_F(ResultArraysTest, PassSumsOfTheTubeSideDrops) {
  for (int p = 1; p <= NTSPSA; ++p)
    wpdtsx.PDTSCW(p) = 1.0f;
  for (int k = 1; k <= 3 * NTSPSA; ++k)
    wpdtsx.PDTSPW(k) = 2.0f;
  ResultArrays a;
  WRTFIN(3, a);
  EXPECT_EQ(a.WDPRES(16), 3.0f);
  EXPECT_EQ(a.WDPRES(17), 18.0f);
  WRTFIN(0, a);
  EXPECT_EQ(a.WDPRES(16), 0.0f);
  EXPECT_EQ(a.WDPRES(17), 0.0f);
  // A pass count beyond the per-pass tables stops at their last pass.
  WRTFIN(NTSPSA + 10, a);
  EXPECT_EQ(a.WDPRES(16), 50.0f);
  EXPECT_EQ(a.WDPRES(17), 300.0f);
}

TEST_F(ResultArraysTest, ShapeAndFinTypeSelectTheirElements) {
  qgtube.JSHTUQ = 0;
  for (int k = 1; k <= 4; ++k) {
    qgtube.DITUIQ(k) = 0.02f;
    qgtube.ACTUIQ(k) = 7.0e-4f;
    qgtube.DIFNRQ(k) = 0.025f;
    qgtube.DDFNRQ(k) = 0.001f;
    qgtube.DIFNTQ(k) = 0.05f;
    qgtube.XDFNLQ(k) = 0.3f;
  }
  qgtube.DITUIQ(3) = 0.0f;
  qgtube.JTPFNQ(2) = 7;
  for (int i = 1; i <= 2; ++i) {
    wstprp.RETSGW(i) = 1000.0f;
    wstprp.RETSLW(i) = 2000.0f;
    wstprp.REARGW(i) = 3000.0f;
    wstprp.RETHGW(i) = 4000.0f;
    wstprp.RETHLW(i) = 5000.0f;
    wstprp.REXHGW(i) = 6000.0f;
  }
  ResultArrays a;
  WRTFIN(1, a);
  EXPECT_FLOAT_EQ(a.WDFLOW(19), 0.7853975f * 0.02f * 0.02f);
  EXPECT_EQ(a.WDFLOW(21), 0.0f);  // no inside diameter for tube type 3
  EXPECT_EQ(a.WDTUBE(3), 0.025f);
  EXPECT_EQ(a.WDTUBE(4), 0.05f);
  EXPECT_EQ(a.WDTUBE(5), 0.3f);  // fin type 7 stores its plate length
  EXPECT_EQ(a.WDTUBE(26), 0.3f);
  EXPECT_EQ(a.WDTUBE(27), 0.3f);
  for (int e : {31, 32, 33, 34, 39, 40})
    EXPECT_GT(a.WDPROP(e), 0.0f) << e;
  for (int e : {43, 44, 45, 46})
    EXPECT_EQ(a.WDPROP(e), 0.0f) << e;
  EXPECT_EQ(a.WDPROP(47), 6000.0f);

  qgtube.JSHTUQ = 1;
  WRTFIN(1, a);
  for (int e = 19; e <= 22; ++e)
    EXPECT_EQ(a.WDFLOW(e), 7.0e-4f) << e;
  for (int e : {3, 33, 34, 43})
    EXPECT_EQ(a.WDTUBE(e), 0.001f) << e;
  for (int e : {31, 32, 33, 34, 39, 40})
    EXPECT_EQ(a.WDPROP(e), 0.0f) << e;
  for (int e : {43, 44})
    EXPECT_EQ(a.WDPROP(e), 4000.0f) << e;
  for (int e : {45, 46})
    EXPECT_EQ(a.WDPROP(e), 5000.0f) << e;
}

TEST_F(ResultArraysTest, GuardedRowsAndHumidity) {
  platform::test::FpTraps traps;
  whunit.QDTOTW(1) = 5000.0f;
  whunit.QDRTUW = 0.5f;
  whunit.HRTSBW = 2.0e-4f;
  whunit.HRXSBW = 3.0e-4f;
  whunit.HRTWBW = 5.0e-5f;
  qgtube.GDEXMQ(2) = 2700.0f;
  qgtube.CNEXMQ(2) = 200.0f;
  qgtube.GDEXMQ(3) = 8900.0f;  // fin group 2 has no conductivity
  uarinl.GHARIU = 0.01f;
  qcntrl.JPHARQ = 3;
  qgunit.NFABYQ = 2;
  qgunit.NBNBYQ = 0;  // no bundles per bay: no coverage rather than a division by 0
  qgbund.DDBNWQ = 3.0f;
  qgbund.DDBNLQ = 10.0f;
  qfanhw.DIFAEQ = 3.0f;
  ResultArrays a;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDHEAT(18), 10000.0f);
  EXPECT_NEAR(a.WDHEAT(21), 5.5e-4f, 1e-9f);
  EXPECT_NEAR(a.WDHEAT(20), 1.0f / 5.5e-4f, 0.01f);
  EXPECT_EQ(a.WDSTRM(24), 2700.0f);
  EXPECT_EQ(a.WDSTRM(25), 0.0f);
  EXPECT_EQ(a.WDSTRM(5), 1.0f);
  EXPECT_EQ(a.WDSTRM(6), 1.0f);
  EXPECT_EQ(a.WDFANS(31), 0.0f);

  // Coverage: 2 fans of 3 m over one bundle of 3 m x 10 m is 47.1 per cent,
  // the same in every pass.
  qgunit.NBNBYQ = 1;
  WRTFIL(1, pass(2).DTGNV, a);
  EXPECT_NEAR(a.WDFANS(31), 2.0f * 314.159f * 9.0f / 120.0f, 1e-3f);
  whunit.QDRTUW = 5.0e-6f;
  whunit.HRTSBW = 1.0e-5f;
  whunit.HRXSBW = 0.0f;
  WRTFIN(1, a);
  EXPECT_EQ(a.WDHEAT(18), 0.0f);
  EXPECT_EQ(a.WDHEAT(20), 0.0f);
  EXPECT_EQ(a.WDHEAT(21), 0.0f);
  // Nothing set at all still runs under the traps.
  resetCommons();
  WRTFIN(1, a);
  WRTFIL(1, pass(3).DTGNV, a);
}

TEST_F(ResultArraysTest, EveryUnnamedElementIsZeroAfterEachCall) {
  ResultArrays a;
  ResultArray* all[] = {&a.WDGEOM, &a.WDFLOW, &a.WDHEAT, &a.WDSTRM, &a.WDPRES,
                        &a.WDPROP, &a.WDTUBE, &a.WDUNIT, &a.WDFANS, &a.WDWGHT};
  for (ResultArray* r : all)
    std::fill(r->begin(), r->end(), 7.0f);
  qgbund.JTPBNQ = 1;  // keeps the angle at 90 and the diagonal at the pitch (0)
  WRTFIL(1, pass(2).DTGNV, a);
  // With every block at zero only the constants of the map are left.
  for (ResultArray* r : all) {
    for (int e = 1; e <= kResultArraySize; ++e) {
      if (r == &a.WDTUBE && e == 45) continue;  // 90.0 for an in-line bundle
      if (r == &a.WDSTRM && e <= 4) continue;   // 0 K prints as -459.67 F
      if (r == &a.WDFANS && (e == 15 || e == 19 || e == 34)) continue;
      EXPECT_EQ((*r)(e), 0.0f) << "element " << e;
    }
  }
  EXPECT_EQ(a.WDTUBE(45), 90.0f);
  // WRTFIN leaves the weights alone.
  std::fill(a.WDWGHT.begin(), a.WDWGHT.end(), 7.0f);
  WRTFIN(1, a);
  EXPECT_EQ(a.WDWGHT(1), 7.0f);
  EXPECT_EQ(a.WDWGHT(50), 7.0f);
  EXPECT_EQ(a.WDSTRM(1), 0.0f);
}

// Conversion class of an element, as the result pages read it: a quantity
// index 1..22, or one of the special classes.
enum Class : int { kNone = 0, kR = 100, kT = 101, kD = 102 };

struct Range {
  ResultArray ResultArrays::*array;
  int first;
  int last;
  int cls;
};

// The class of every element that the arrays fill (derived elements by the
// quantity they come out in). Written from the element tables, apart from the
// code's own map.
const Range kClasses[] = {
    {&ResultArrays::WDGEOM, 1, 1, kNone},   {&ResultArrays::WDGEOM, 2, 4, 1},
    {&ResultArrays::WDGEOM, 5, 5, kNone},   {&ResultArrays::WDGEOM, 6, 46, 2},
    {&ResultArrays::WDFLOW, 1, 8, 4},       {&ResultArrays::WDFLOW, 11, 18, 4},
    {&ResultArrays::WDFLOW, 19, 27, 1},     {&ResultArrays::WDHEAT, 1, 8, 14},
    {&ResultArrays::WDHEAT, 9, 9, 16},      {&ResultArrays::WDHEAT, 10, 10, kR},
    {&ResultArrays::WDHEAT, 11, 11, 16},    {&ResultArrays::WDHEAT, 12, 15, kR},
    {&ResultArrays::WDHEAT, 16, 16, 16},    {&ResultArrays::WDHEAT, 17, 17, kR},
    {&ResultArrays::WDHEAT, 18, 18, 14},    {&ResultArrays::WDHEAT, 19, 19, kNone},
    {&ResultArrays::WDHEAT, 20, 20, 16},    {&ResultArrays::WDHEAT, 21, 21, kR},
    {&ResultArrays::WDHEAT, 22, 22, kD},    {&ResultArrays::WDHEAT, 23, 23, kNone},
    {&ResultArrays::WDSTRM, 1, 4, kT},      {&ResultArrays::WDSTRM, 5, 6, kNone},
    {&ResultArrays::WDSTRM, 7, 12, 6},      {&ResultArrays::WDSTRM, 13, 16, 8},
    {&ResultArrays::WDSTRM, 17, 18, kNone}, {&ResultArrays::WDSTRM, 19, 20, 8},
    {&ResultArrays::WDSTRM, 21, 22, kNone}, {&ResultArrays::WDSTRM, 23, 28, 9},
    {&ResultArrays::WDPRES, 1, 13, 20},     {&ResultArrays::WDPRES, 14, 19, 7},
    {&ResultArrays::WDPRES, 20, 21, 20},    {&ResultArrays::WDPRES, 25, 25, 20},
    {&ResultArrays::WDPROP, 1, 2, 9},       {&ResultArrays::WDPROP, 3, 4, 10},
    {&ResultArrays::WDPROP, 5, 6, 11},      {&ResultArrays::WDPROP, 7, 8, 12},
    {&ResultArrays::WDPROP, 9, 10, 13},     {&ResultArrays::WDPROP, 11, 14, 9},
    {&ResultArrays::WDPROP, 15, 18, 10},    {&ResultArrays::WDPROP, 19, 22, 11},
    {&ResultArrays::WDPROP, 23, 26, 12},    {&ResultArrays::WDPROP, 27, 30, 15},
    {&ResultArrays::WDPROP, 31, 48, kNone}, {&ResultArrays::WDTUBE, 1, 5, 2},
    {&ResultArrays::WDTUBE, 6, 6, 3},       {&ResultArrays::WDTUBE, 7, 9, 2},
    {&ResultArrays::WDTUBE, 10, 11, 17},    {&ResultArrays::WDTUBE, 12, 12, 2},
    {&ResultArrays::WDTUBE, 13, 14, kNone}, {&ResultArrays::WDTUBE, 15, 17, 12},
    {&ResultArrays::WDTUBE, 18, 18, 3},     {&ResultArrays::WDTUBE, 19, 20, kNone},
    {&ResultArrays::WDTUBE, 21, 38, 2},     {&ResultArrays::WDTUBE, 39, 40, 17},
    {&ResultArrays::WDTUBE, 41, 42, 12},    {&ResultArrays::WDTUBE, 43, 44, 2},
    {&ResultArrays::WDTUBE, 45, 45, kNone}, {&ResultArrays::WDTUBE, 46, 47, 2},
    {&ResultArrays::WDUNIT, 1, 1, kNone},   {&ResultArrays::WDUNIT, 3, 3, kNone},
    {&ResultArrays::WDUNIT, 4, 5, 2},       {&ResultArrays::WDUNIT, 6, 8, 3},
    {&ResultArrays::WDUNIT, 9, 12, 2},      {&ResultArrays::WDUNIT, 13, 13, kNone},
    {&ResultArrays::WDUNIT, 15, 18, 2},     {&ResultArrays::WDFANS, 1, 3, 3},
    {&ResultArrays::WDFANS, 4, 5, kNone},   {&ResultArrays::WDFANS, 6, 9, 19},
    {&ResultArrays::WDFANS, 10, 10, 18},    {&ResultArrays::WDFANS, 11, 11, 8},
    {&ResultArrays::WDFANS, 12, 14, kNone}, {&ResultArrays::WDFANS, 15, 15, kT},
    {&ResultArrays::WDFANS, 16, 18, kNone}, {&ResultArrays::WDFANS, 19, 19, kT},
    {&ResultArrays::WDFANS, 20, 20, 21},    {&ResultArrays::WDFANS, 21, 23, kNone},
    {&ResultArrays::WDFANS, 24, 24, 21},    {&ResultArrays::WDFANS, 25, 27, kNone},
    {&ResultArrays::WDFANS, 28, 28, 3},     {&ResultArrays::WDFANS, 29, 29, 8},
    {&ResultArrays::WDFANS, 30, 30, 18},    {&ResultArrays::WDFANS, 31, 31, kNone},
    {&ResultArrays::WDFANS, 32, 32, 9},     {&ResultArrays::WDFANS, 33, 33, 6},
    {&ResultArrays::WDFANS, 34, 34, kT},
};

// Every source of the arrays set to its own value, so that each element is
// non-zero and a swapped element shows.
void fillEveryBlock() {
  float next = 1.0f;
  auto v = [&next]() { return next += 0.37f; };
  auto fill = [&v](auto& array) {
    for (auto& x : array)
      x = v();
  };
  QGTUBE& t = qgtube;
  qgunit.ANARFQ = v();
  qgunit.ANBNRQ = v();
  qgunit.ANTUIQ = v();
  for (float* f : {&qgunit.DDHDIQ, &qgunit.DDHDOQ, &qgunit.DINZIQ, &qgunit.DINZOQ, &qgunit.DDHDWQ,
                   &qgunit.DDHDXQ, &qgunit.PKPPPQ})
    *f = v();
  for (float* f : {&qgbund.DDBNLQ, &qgbund.DDBNWQ, &qgbund.DDBNHQ, &qgbund.ACBNFQ})
    *f = v();
  fill(qgbund.DIBNHQ);
  for (auto* a : {&t.DITUEQ, &t.DITUIQ, &t.DDTUWQ, &t.DMFNDQ, &t.DMTUEQ, &t.DMTUIQ, &t.DNFNDQ,
                  &t.DNTUEQ, &t.DNTUIQ, &t.DIFNRQ, &t.DIFNTQ, &t.ZDFNTQ, &t.ZDFNFQ, &t.DDFNWQ,
                  &t.RDFNHQ, &t.XDFNLQ, &t.ZDFNPQ, &t.ZDFNSQ, &t.DITUHQ, &t.DDFNRQ, &t.ACTUIQ})
    fill(*a);
  fill(t.ACBNSQ);
  fill(t.CNEXMQ);
  fill(t.GDEXMQ);
  for (float* f : {&t.ZDTUEQ, &t.YDTUPQ, &t.XDTUPQ, &t.ZDTUTQ, &t.DDTUPQ})
    *f = v();
  t.NTUSPQ = 3;
  qgbund.NTURMQ = 4;
  qgbund.JTPBNQ = 2;
  qgunit.NFABYQ = 2;
  qgunit.NBNBYQ = 1;
  WHUNIT& w = whunit;
  for (float* f : {&w.ARBNBW, &w.ARBNEW, &w.ARTFTW, &w.ARRTBW, &w.DDUNDW, &w.DDUNLW, &w.DDUNWW,
                   &w.HRTFBW, &w.HRTSBW, &w.HRTWBW, &w.HRTXBW, &w.HRXFBW, &w.HRXSBW, &w.HTTSBW,
                   &w.HTXSBW, &w.HUTXBW, &w.QDRTUW, &w.TDEFMW, &w.HTFRCW})
    *f = v();
  fill(w.ESARFW);
  fill(w.QDTSTW);
  fill(w.QDXSTW);
  fill(w.QDTOTW);
  // Temperatures in K, pressures in Pa: room for the offsets.
  utsinl.TTTSIU = 400.0f;
  utsout.TTTSOU = 350.0f;
  uarinl.TTARIU = 300.0f;
  uarout.TTAROU = 320.0f;
  qfanhw.TTFAWQ = 260.0f;
  wnoise.TTARSW = 288.15f;
  utsinl.PSTSIU = 5.0e5f;
  utsout.PSTSOU = 4.5e5f;
  uarinl.PSARIU = 101325.0f;
  uarout.PSAROU = 90000.0f;
  for (float* f : {&utsinl.XGTSIU, &utsout.XGTSOU, &uarinl.GHARIU, &uarout.GHAROU})
    *f = v();
  for (float* f : {&wpdtsx.PDTS1W, &wpdtsx.PDTS2W, &wpdtsx.PDTS3W, &wpdtsx.PDTS4W})
    *f = v();
  fill(wpdtsx.PDTSCW);
  fill(wpdtsx.PDTSPW);
  fill(wpdarx.PDARXW);
  WGFTSX& g = wgftsx;
  for (float* f : {&g.GFTSUW, &g.GFTSNW, &g.GFTSCW, &g.GFTSSW, &g.GFARUW, &g.GFARNW, &g.GFARCW,
                   &g.GFARSW, &g.VUTSIW, &g.VUTSOW, &g.VUARIW, &g.VUAROW, &g.VUNZIW, &g.VUNZOW})
    *f = v();
  for (auto* a : {&g.GFTSGW, &g.GFTSLW, &g.GFARGW, &g.GFARLW})
    fill(*a);
  WSTPRP& s = wstprp;
  for (auto* a :
       {&s.CNARGW, &s.CNTSGW, &s.CNTSLW, &s.CPARGW, &s.CPTSGW, &s.CPTSLW, &s.GDARGW, &s.GDTSGW,
        &s.GDTSLW, &s.PNARGW, &s.PNTSGW, &s.PNTSLW, &s.REARGW, &s.RETSGW, &s.RETSLW, &s.REXHGW,
        &s.SLARGW, &s.SLTSGW, &s.SRTSLW, &s.VDARGW, &s.VDTSGW, &s.VDTSLW, &s.RETHGW, &s.RETHLW})
    fill(*a);
  s.OGARSW = v();
  s.OGTSSW = v();
  QFANHW& h = qfanhw;
  for (float* f : {&h.DHUNCQ, &h.DHBNEQ, &h.DIFAEQ, &h.EYFADQ, &h.EYFASQ, &h.RVFANQ, &h.DHPNAQ})
    *f = v();
  WNOISE& n = wnoise;
  for (auto* a : {&n.RVFANW, &n.WAFANW, &n.WAUNWW, &n.PAFA1W, &n.PAFA3W})
    fill(*a);
  for (float* f :
       {&n.VRFANW, &n.VUFACW, &n.WWFASW, &n.WWFAWW, &n.VUFASW, &n.VRFASW, &n.GDARSW, &n.PSARSW})
    *f = v();
  WEIGHT& m = weight;
  for (float* f : {&m.GWHDIW, &m.GWHDOW, &m.GWNZIW, &m.GWNZOW, &m.GWTUFW, &m.GWSFTW, &m.GWBNEW,
                   &m.GWBNFW, &m.GWUNEW, &m.GWUNFW})
    *f = v();
}

// Back to SI by the element's class with the pass's factors.
float toSI(float v, int cls, const UnitLabels& u) {
  const float t = u.DTGNV(5);
  const float offset = (t >= 1.77779f && t <= 1.80001f) ? 32.0f : 0.0f;
  switch (cls) {
  case kNone: return v;
  case kR: return v / (1.0f / u.DTGNV(16));
  case kT: return (v - offset) / t + 273.15f;
  case kD: return v / t;
  default: return v / u.DTGNV(cls);
  }
}

TEST_F(ResultArraysTest, BritishAndMetricPassesConvertBackToSI) {
  fillEveryBlock();
  ResultArrays si;
  WRTFIN(3, si);
  const float masses[10] = {weight.GWHDIW, weight.GWHDOW, weight.GWNZIW, weight.GWNZOW,
                            weight.GWTUFW, weight.GWSFTW, weight.GWBNEW, weight.GWBNFW,
                            weight.GWUNEW, weight.GWUNFW};
  for (int shape : {0, 1})
    for (int system : {1, 2, 3}) {
      SCOPED_TRACE(system == 1 ? "S.I." : system == 2 ? "British" : "Metric");
      SCOPED_TRACE(shape == 0 ? "round tubes" : "non-round tubes");
      qgtube.JSHTUQ = shape;
      WRTFIN(3, si);
      const UnitLabels u = pass(system);
      ResultArrays p;
      WRTFIL(3, u.DTGNV, p);
      ResultArrays covered;  // 1 where the class table names an element
      for (const Range& r : kClasses) {
        for (int e = r.first; e <= r.last; ++e) {
          // The Reynolds numbers of the other shape stay 0.
          const bool otherShape =
              r.array == &ResultArrays::WDPROP &&
              (shape == 0 ? (e >= 43 && e <= 46) : ((e >= 31 && e <= 34) || e == 39 || e == 40));
          const float expected = (si.*r.array)(e);
          if (otherShape) {
            EXPECT_EQ(expected, 0.0f) << e;
            EXPECT_EQ((p.*r.array)(e), 0.0f) << e;
            continue;
          }
          ASSERT_NE(expected, 0.0f) << "element " << e << " of range " << r.first << "-" << r.last
                                    << " is not filled by the fixture";
          const float back = toSI((p.*r.array)(e), r.cls, u);
          EXPECT_NEAR(back, expected, std::fabs(expected) * 3.0e-5f)
              << "element " << e << " class " << r.cls;
          (covered.*r.array)(e) = 1.0f;
        }
      }
      for (int e = 1; e <= 10; ++e) {
        EXPECT_NEAR(toSI(p.WDWGHT(e), 22, u), masses[e - 1], masses[e - 1] * 2.0e-5f) << e;
        covered.WDWGHT(e) = 1.0f;
      }
      // Nothing else is stored, in SI or in the pass.
      for (auto array : {&ResultArrays::WDGEOM, &ResultArrays::WDFLOW, &ResultArrays::WDHEAT,
                         &ResultArrays::WDSTRM, &ResultArrays::WDPRES, &ResultArrays::WDPROP,
                         &ResultArrays::WDTUBE, &ResultArrays::WDUNIT, &ResultArrays::WDFANS,
                         &ResultArrays::WDWGHT}) {
        for (int e = 1; e <= kResultArraySize; ++e) {
          if ((covered.*array)(e) != 0.0f) continue;
          EXPECT_EQ((p.*array)(e), 0.0f) << "unnamed element " << e;
          if (array != &ResultArrays::WDWGHT) {
            EXPECT_EQ((si.*array)(e), 0.0f) << e;
          }
        }
      }
    }
}

TEST_F(ResultArraysTest, MonitorBlockOfThePressureDrops) {
  qmontr.JMNTRQ(24) = 1;
  for (int i = 1; i <= 13; ++i)
    wpdarx.PDARXW(i) = 100.0f * static_cast<float>(i);
  wpdtsx.PDTS1W = 1000.0f;
  wpdtsx.PDTSCW(1) = 50.0f;
  wpdtsx.PDTSPW(1) = 10.0f;
  qgunit.NFABYQ = 1;
  ResultArrays a;
  WRTFIN(0, a);
  EXPECT_TRUE(headers.empty());
  std::vector<std::string> l = monitor();
  ASSERT_EQ(l.size(), 21u);
  EXPECT_EQ(l[1], " WRTFIN:   MONITOR OUTPUT - JMNTRQ(24)=1");
  EXPECT_EQ(l[2], "  WDPRES IN PURE SI UNITS ");
  EXPECT_EQ(l[4], "   0.1000E+03   0.2000E+03   0.3000E+03   0.4000E+03   0.5000E+03");
  EXPECT_EQ(l[6], "   0.1100E+04   0.1200E+04   0.1300E+04");
  EXPECT_EQ(l[7], "                      TUBESIDE PD");
  // Elements 14 to 25: 20 is minus the fan drop, 21 that less the steam coil,
  // bundle and louvre drops, 25 the sum of the 13.
  EXPECT_EQ(l[8], "   0.1000E+04   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00");
  EXPECT_EQ(l[20], "");
  EXPECT_EQ(l[9], "   0.0000E+00  -0.5000E+03  -0.3200E+04   0.0000E+00   0.0000E+00");
  EXPECT_EQ(l[10], "   0.0000E+00   0.9100E+04");
  EXPECT_EQ(l[11], " INPUT VALUES:       PDS");
  EXPECT_EQ(l[13], "   0.1000E+04  0.0000E+00  0.0000E+00  0.0000E+00");
  // No passes: each pass heading is followed by the empty record its layout
  // starts, never by a value.
  EXPECT_EQ(l[14], "       PDTSCW ");
  EXPECT_EQ(l[15], "");
  EXPECT_EQ(l[16], "       PDTSPW ");
  EXPECT_EQ(l[17], "");
  EXPECT_EQ(l[19], " *** END OF WRTFIN MONITOR OUTPUT ***");

  // WRTFIL on the lineprinter: a new page of 16 lines, the two factors, and
  // the tube-side drops as held, in SI.
  const UnitLabels si = pass(1);
  ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
  qdvice.MONTRQ = kLineprinterUnit;
  WRTFIL(1, si.DTGNV, a);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].lines, 16);
  EXPECT_EQ(headers[0].newPage, 1);
  l = *platform::memoryRecords(kLineprinterUnit);
  EXPECT_EQ(l[2],
            "  WDPRES CONVERTED:  CONVERSION FACTORS-  BCPDW BCPRW   0.1000E-04   0.1000E-04");
  EXPECT_EQ(l[4], "   0.1000E+03   0.2000E+03   0.3000E+03   0.4000E+03   0.5000E+03");
  EXPECT_EQ(l[13], "   0.1000E+04  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(l[14], "       PDTSCW ");
  EXPECT_EQ(l[15], "   0.5000E+02");
  EXPECT_EQ(l[16], "       PDTSPW ");
  EXPECT_EQ(l[17], "   0.1000E+02   0.0000E+00   0.0000E+00");
  ASSERT_EQ(l.size(), 21u);
  EXPECT_EQ(l[18], "");
  EXPECT_EQ(l[19], " *** END OF WRTFIL MONITOR OUTPUT ***");
}

}  // namespace
}  // namespace keld::engine
