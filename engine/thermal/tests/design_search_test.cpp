#include "engine/thermal/design_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/propcalc/pptint.h"
#include "engine/thermal/design_printout.h"
#include "engine/thermal/element_geometry.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

// The design-results block keeps its slots in the block's order.
TEST(DesignResultsBlock, SlotsInOrder) {
  struct Slot {
    std::size_t offset;
    std::size_t words;
  };
  const Slot slots[] = {
      {offsetof(UDESGN, GDXDIU), 1}, {offsetof(UDESGN, CPXDIU), 1}, {offsetof(UDESGN, GXXDMU), 1},
      {offsetof(UDESGN, HTXDBU), 1}, {offsetof(UDESGN, GDTDIU), 1}, {offsetof(UDESGN, GXTDFU), 4},
      {offsetof(UDESGN, ZDTDLU), 4}, {offsetof(UDESGN, PGTDLU), 4}, {offsetof(UDESGN, HTTDCU), 4},
      {offsetof(UDESGN, CKTDPU), 1}, {offsetof(UDESGN, CITDPU), 1}, {offsetof(UDESGN, CKTDHU), 1},
      {offsetof(UDESGN, CITDHU), 1}, {offsetof(UDESGN, RTTXLU), 1}, {offsetof(UDESGN, RTTXTU), 1},
      {offsetof(UDESGN, RTTXVU), 1}};
  std::size_t word = 0;
  for (const Slot& s : slots) {
    EXPECT_EQ(s.offset, word * sizeof(float));
    word += s.words;
  }
  EXPECT_EQ(sizeof(UDESGN), word * sizeof(float));
}

TEST(DesignFit, LeastSquaresLine) {
  // An exact power law y = 10^0.3 g^-1.7 from four points.
  const double one[4] = {1, 1, 1, 1};
  const double g[4] = {120.0, 260.0, 410.0, 900.0};
  double v[4], y[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = std::log10(g[i]);
    y[i] = 0.3 - 1.7 * v[i];
  }
  FitResult f = MDTFIT(4, one, v, y, one);
  EXPECT_EQ(f.flag, 0);
  EXPECT_NEAR(f.a, 0.3, 1e-10);
  EXPECT_NEAR(f.b, -1.7, 1e-10);
  EXPECT_NEAR(f.t, 4.303, 5e-4);
  EXPECT_NEAR(f.s2, 0.0, 1e-20);
  // Scattered points: the textbook line through (0,1), (1,3), (2,2), (3,5):
  // b = 5.5 / 5, a = 2.75 - 1.5 b, residual squares 2.7 over 2 degrees of
  // freedom, var b = s2 / 5.
  const double v2[4] = {0, 1, 2, 3};
  const double y2[4] = {1, 3, 2, 5};
  f = MDTFIT(4, one, v2, y2, one);
  EXPECT_NEAR(f.b, 1.1, 1e-12);
  EXPECT_NEAR(f.a, 1.1, 1e-12);
  EXPECT_NEAR(f.s2, 1.35, 1e-12);
  EXPECT_NEAR(f.varB, 0.27, 1e-12);
  // Two points: the line, no variances.
  f = MDTFIT(2, one, v2, y2, one);
  EXPECT_EQ(f.flag, 0);
  EXPECT_NEAR(f.b, 2.0, 1e-12);
  EXPECT_EQ(f.s2, 0.0);
  EXPECT_EQ(f.varA, 0.0);
  EXPECT_EQ(f.t, 0.0);
  f = MDTFIT(1, one, v2, y2, one);
  EXPECT_EQ(f.flag, 1);
  EXPECT_EQ(f.a, 0.0);
  EXPECT_EQ(f.b, 0.0);
}

// A step table of N steps with the given liquid and vapour flows.
DesignTable stepTable(int N, float liquid, float vapour) {
  DesignTable t;
  for (int i = 0; i <= N; ++i) {
    t(i, 2) = 0.0001f;
    t(i, 3) = 0.0002f;
    t(i, 4) = 1000.0f + 10.0f * i;
    t(i, 5) = 50.0f;
    t(i, 6) = 40.0f + i;
    t(i, 7) = 5.0f;
    t(i, 9) = 100.0f;
    t(i, 20) = -200.0f - i;
    t(i, 21) = liquid;
    t(i, 22) = vapour;
    t(i, 25) = -1.0f;
    t(i, 26) = -2.0f;
  }
  return t;
}

class DesignTest : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    resetStreamBlocks();
    resetGeometryBlocks();
    resetCalcBlocks();
    resetThermalBlocks();
    resetDesignCallees();
    engineSeams().WRTHDR = [this](int lines, int, int) { reserved += lines; };
  }
  void TearDown() override {
    resetDesignCallees();
    resetStreamTableServices();
    XsideTest::TearDown();
  }
  int reserved = 0;
};

TEST_F(DesignTest, AveragesWithoutPrinting) {
  qdvice.MWOUTQ = 1;
  DesignTable t = stepTable(4, 0.2f, 0.0f);
  DesignAverages a;
  WRTDES(t, 500.0f, 4, 1.0f, 0.9f, 0.25f, 0.15f, 1, a);
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(t(2, 25), -1.0f);
  EXPECT_EQ(t(2, 26), -2.0f);
  EXPECT_FLOAT_EQ(a.PGTSAV, -(201.0f + 202.0f + 203.0f + 204.0f) / 4.0f);
  EXPECT_FLOAT_EQ(a.HUTXO, (41.0f + 42.0f + 43.0f + 44.0f) / 4.0f);
  // All liquid: the liquid average is the overall one, the others 0.
  EXPECT_FLOAT_EQ(a.HUTXL, a.HUTXO);
  EXPECT_EQ(a.HUTXV, 0.0f);
  EXPECT_EQ(a.HUTXT, 0.0f);
  // The residual coefficient 1/(1/U - 1/h) of each step.
  double r = 0.0;
  for (int i = 1; i <= 4; ++i)
    r += 1.0 / (1.0 / (40.0 + i) - 1.0 / 50.0);
  EXPECT_NEAR(a.HTTDC, r / 4.0, 1e-3);
  // A step with no flow counts as liquid; vapour and two-phase classes.
  t = stepTable(2, 0.0f, 0.0f);
  t(2, 22) = 0.1f;
  WRTDES(t, 500.0f, 2, 1.0f, 0.5f, 0.25f, 0.25f, 1, a);
  EXPECT_FLOAT_EQ(a.HUTXL, 41.0f);
  EXPECT_FLOAT_EQ(a.HUTXV, 42.0f);
  t(1, 21) = 0.1f;
  t(1, 22) = 0.1f;
  WRTDES(t, 500.0f, 2, 1.0f, 0.5f, 0.25f, 0.25f, 1, a);
  EXPECT_FLOAT_EQ(a.HUTXT, 41.0f);
  EXPECT_EQ(a.HUTXL, 0.0f);
}

TEST_F(DesignTest, PrintoutRowsAndLastPosition) {
  constexpr int kPrinter = 63;
  ASSERT_TRUE(platform::openUnitMemory(kPrinter, "printer"));
  qdvice.MLNPRQ = kPrinter;
  qdvice.MWOUTQ = 2;
  streamTableServices().PPTVAL = [](int, int, int mode, float, float& t, float&, float&, float&,
                                    int& flag) {
    t = mode == 4 ? 300.0f : 310.0f;
    flag = 0;
  };
  // Limits given and not given (the input's unset value).
  qdesgn.PDTDMQ = 50000.0f;
  qdesgn.PDXDBQ = 150.0f;
  qdesgn.VUTDMQ = 2.0f;
  qdesgn.VUTDNQ = 0.5f;
  qdesgn.WXTDMQ = 1.0e-20f;
  qdesgn.WXTDNQ = 1.0e-20f;
  qdesgn.ZDTDMQ = 1.0e-20f;
  qdesgn.ZDTDNQ = 3.0f;
  DesignTable t = stepTable(3, 0.2f, 0.0f);
  DesignAverages a;
  WRTDES(t, 500.0f, 3, 1.25f, 0.6f, 0.25f, 0.1f, 2, a);
  {
    const std::vector<std::string>& printed = *platform::memoryRecords(kPrinter);
    ASSERT_GE(printed.size(), 6u);
    EXPECT_EQ(printed[3], "  5.0000E+04 1.5000E+02 2.0000E+00 5.0000E-01  NOT GIVEN  NOT GIVEN");
    EXPECT_EQ(printed[5].substr(0, 23), "   NOT GIVEN 3.0000E+00");
  }
  EXPECT_FLOAT_EQ(t(1, 25), 300.0f - 273.15f);
  EXPECT_FLOAT_EQ(t(1, 26), 310.0f - 273.15f);
  EXPECT_EQ(reserved, 6 + 3 + 5 + 4 + 3 + 5 + 4 + 3);
  const std::vector<std::string> lines = *platform::memoryRecords(kPrinter);
  bool title = false;
  int lastRows = 0;
  for (const std::string& l : lines) {
    if (l.find("TUBESIDE AND X-SIDE DESIGN RESULTS FOR THE SHORTEST TUBE LENGTH") != std::string::npos)
      title = true;
    // The last row of both tables stands at (N - 1) 0.25 + 0.1 = 0.6 m.
    if (l.rfind("   3  0.60", 0) == 0 || l.rfind("      3 0.60", 0) == 0) ++lastRows;
  }
  EXPECT_TRUE(title);
  EXPECT_EQ(lastRows, 2);
  // The heat in kW: 100 W a step, 0.30 kW in all.
  bool total = false;
  for (const std::string& l : lines)
    if (l.find("TOTALS") != std::string::npos && l.find("0.30") != std::string::npos) total = true;
  EXPECT_TRUE(total);
}

// The candidates of MDTPER with a double of MDTPGF that reaches the length
// target with a given gradient law.
class DesignCandidates : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    streamTableServices().PPTVAL = [](int, int, int mode, float, float& t, float& h, float& x,
                                      float&, int& flag) {
      if (mode == 2) {
        t = h / 2000.0f;
      } else {
        h = 2000.0f * t;
      }
      x = 0.0f;
      flag = 0;
    };
    qcntrl.JPHARQ = 1;
    qcntrl.JPHTSQ = 1;
    qgunit.JFOTSQ = 1;
    qgtube.DITUIQ(1) = 0.02f;
    qgtube.DITUEQ(1) = 0.025f;
    qgbund.NTURMQ = 30;
    qgtube.NTUSPQ = 10;
    upunit.GFARBU = 7.0f;
    utsinl.PSTSIU = 5e5f;
    utsinl.TTTSIU = 360.0f;
    utsout.TTTSOU = 330.0f;
    uarinl.PSARIU = 101325.0f;
    uarinl.TTARIU = 300.0f;
    qdesgn.PDTDMQ = 1e5f;
    qdesgn.PDXDBQ = 150.0f;
    qdesgn.ZDTDMQ = 12.0f;
    qdesgn.ZDTDNQ = 3.0f;
    qdesgn.NTDPMQ = 2;
    qdesgn.NTDPNQ = 1;
    designCallees().mdtpgf = [this](const CandidateStreams& st, FArray<float, 3>& L, int ILEN,
                                    float& F, CandidateResult& out, bool, bool&, int&) {
      flows.push_back(F);
      heated.push_back(candidateHeatedLength());
      density = st.GDTSI;
      out.ZDTUC = L(1);
      out.GXTS = F / (0.7853975f * 0.0004f);
      out.PGTSAV = sign * 2.0f * std::pow(out.GXTS, 1.8f);
      out.HTTDC = 3.0f * std::pow(out.GXTS, 0.8f);
      out.HUTXO = 40.0f;
      out.HUTXL = 40.0f;
      (void)ILEN;
    };
  }
  std::vector<float> flows;
  std::vector<float> heated;  // the heated length each candidate's elements take
  float density = 0.0f;
  float sign = -1.0f;
};

TEST_F(DesignCandidates, LawsFromTheCandidates) {
  designCallees().pptint = [](int, int, int phase, float, float, int, int, int, int, int, float& r1,
                              float&, float&, float&, float&, int& st) {
    r1 = phase == 1 ? 1000.0f : 5.0f;
    st = kPptintDone;
  };
  struct Case {
    float sign;
    float exponent;  // CITDPU
  };
  for (const Case c : {Case{-1.0f, 1.8f}, Case{1.0f, -1.8f}}) {
    flows.clear();
    sign = c.sign;
    qdesgn.VUTDMQ = qdesgn.VUTDNQ = 0.0f;
    int status = 2;
    MDTPER(status);
    ASSERT_EQ(status, 2);
    ASSERT_EQ(flows.size(), 4u);
    // No velocity or momentum limits: 1 and 100 m/s, the mean 50.5 m/s.
    EXPECT_FLOAT_EQ(qdesgn.VUTDNQ, 1.0f);
    EXPECT_FLOAT_EQ(qdesgn.VUTDMQ, 100.0f);
    EXPECT_NEAR(flows[0], 1000.0f * 50.5f * 0.7853975f * 0.0004f, 1e-3f);
    EXPECT_FLOAT_EQ(udesgn.GDTDIU, 1000.0f);
    EXPECT_NEAR(udesgn.CITDPU, c.exponent, 1e-4f);
    EXPECT_NEAR(udesgn.CKTDPU, 2.0f, 1e-3f);
    EXPECT_NEAR(udesgn.CITDHU, 0.8f, 1e-4f);
    EXPECT_NEAR(udesgn.CKTDHU, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(udesgn.RTTXLU, 1.0f);
    // Slots by increasing length: the longest candidate in slot 4.
    EXPECT_FLOAT_EQ(udesgn.ZDTDLU(4), 24.0f);
    EXPECT_FLOAT_EQ(udesgn.ZDTDLU(1), 3.0f);
    EXPECT_FLOAT_EQ(udesgn.ZDTDLU(2), 10.0f);
    EXPECT_FLOAT_EQ(udesgn.ZDTDLU(3), 17.0f);
    EXPECT_EQ(qgtube.NTUSPQ, 10);
    EXPECT_EQ(qgbund.NTURMQ, 30);
    // The candidates' elements take one pass as their heated length: 12 m of
    // the 24 m path of two passes of the longest tube, the 3 m of the single
    // shortest pass, and for the paths of 10 and 17 m between them passes in
    // proportion, 6 and 9 m; none outside the search.
    EXPECT_EQ(heated, (std::vector<float>{12.0f, 3.0f, 6.0f, 9.0f}));
    EXPECT_EQ(candidateHeatedLength(), 0.0f);
    heated.clear();
  }
  // Mixed signs: 3520, no laws, the saved values back.
  udesgn = UDESGN{};
  int calls = 0;
  designCallees().mdtpgf = [&](const CandidateStreams&, FArray<float, 3>& L, int, float& F,
                               CandidateResult& out, bool, bool&, int&) {
    out.ZDTUC = L(1);
    out.GXTS = F;
    out.PGTSAV = ++calls == 2 ? 5.0f : -5.0f;
    out.HTTDC = 100.0f;
  };
  int status = 2;
  MDTPER(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3520});
  EXPECT_EQ(udesgn.CKTDPU, 0.0f);
  EXPECT_EQ(udesgn.CKTDHU, 0.0f);
  EXPECT_EQ(qgtube.NTUSPQ, 10);
  EXPECT_EQ(upunit.GFARBU, 7.0f);
  // A candidate without a residual coefficient: no law can be fitted (6015).
  clearMessages();
  designCallees().mdtpgf = [&](const CandidateStreams&, FArray<float, 3>& L, int, float& F,
                               CandidateResult& out, bool, bool&, int&) {
    out.ZDTUC = L(1);
    out.GXTS = F;
    out.PGTSAV = -5.0f;
    out.HTTDC = 0.0f;
  };
  status = 2;
  MDTPER(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{6015});
  EXPECT_EQ(qgtube.NTUSPQ, 10);
  // The shortest candidate beyond the longest one's reach: 3514.
  clearMessages();
  qdesgn.ZDTDNQ = 21.0f;
  status = 2;
  MDTPER(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3514});
  // No density from the tables: the property message.
  clearMessages();
  resetDesignCallees();
  designCallees().pptint = [](int, int, int, float, float, int, int, int, int, int, float&, float&,
                              float&, float&, float&, int& st) { st = kPptintNoTable; };
  status = 2;
  MDTPER(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{6013});
  EXPECT_EQ(qgbund.NTURMQ, 30);
}

// The X-side design flow: a target equal to the drop at the second trial
// flow ends after one pass; the limit says so; no drop stops.
TEST_F(DesignTest, XsideDesignFlow) {
  qcntrl.JPHARQ = 1;
  uarinl.PSARIU = 101325.0f;
  uarinl.TTARIU = 300.0f;
  qgbund.NTURWQ = 4;
  qgtube.YDTUPQ = 0.06f;
  qgtube.ZDTUSQ = 0.5f;
  qgtube.JTPFNQ(1) = 8;
  qgtube.DITUEQ(1) = 0.025f;
  qgtube.ACBNSQ(1) = 0.015f;
  qcntrl.IITOLQ = 20;
  int calls = 0;
  float power = 1.8f;
  designCallees().pxtube = [&](float g, float, float, float, float& drop, int, int, int, int& st) {
    ++calls;
    drop = 10.0f * std::pow(g, power);
    st = 2;
  };
  qdesgn.PDXDBQ = 4.0f * 10.0f * std::pow(3.0f, 1.8f);
  int status = 2;
  MDXPER(status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(udesgn.GXXDMU, 3.0f / (0.06f * 0.5f), 1e-3f);
  EXPECT_GT(udesgn.HTXDBU, 0.0f);
  EXPECT_EQ(qpbund.HTARFQ(3), udesgn.HTXDBU);
  // Another target: found within 0.5 %.
  qdesgn.PDXDBQ = 150.0f;
  calls = 0;
  MDXPER(status);
  ASSERT_EQ(status, 2);
  const float g = udesgn.GXXDMU * 0.06f * 0.5f;
  EXPECT_NEAR(4.0f * 10.0f * std::pow(g, 1.8f), 150.0f, 150.0f * 0.01f);
  // The limit: a warning, the last estimate stands.
  qcntrl.IITOLQ = 1;
  MDXPER(status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(recordOf(6012).occurrences, 1);
  // A drop that does not grow with the flow: two trials with one drop.
  qcntrl.IITOLQ = 20;
  power = 0.0f;
  MDXPER(status);
  EXPECT_EQ(recordOf(4031).occurrences, 1);
  // No drop at all, or no target: 6014.
  for (float target : {150.0f, 0.0f}) {
    clearMessages();
    power = 1.8f;
    qdesgn.PDXDBQ = target;
    designCallees().pxtube = [&](float, float, float, float, float& drop, int, int, int, int& st) {
      drop = target > 0.0f ? 0.0f : 1.0f;
      st = 2;
    };
    status = 2;
    MDXPER(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatals(), std::vector<int>{6014});
  }
}

TEST_F(DesignCandidates, StopsBeforeAnyCandidate) {
  struct Case {
    float outlet;
    int message;
  };
  for (const Case c : {Case{370.0f, 3517}, Case{360.0f, 5508}, Case{300.0f, 3531}}) {
    TearDown();
    SetUp();
    utsout.TTTSOU = c.outlet;
    int status = 2;
    MDTPER(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatals(), std::vector<int>{c.message});
    EXPECT_TRUE(flows.empty());
    EXPECT_EQ(qgtube.NTUSPQ, 10);
  }
}

}  // namespace
}  // namespace keld::engine

namespace keld::engine {
namespace {

// One candidate with an element of fixed coefficients in place of QACALC.
class DesignCandidate : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    streamTableServices().PPTVAL = [](int, int, int mode, float, float& t, float& h, float& x,
                                      float&, int& flag) {
      if (mode == 2) {
        t = h / 2000.0f;
      } else {
        h = 2000.0f * t;
      }
      x = 0.0f;
      flag = 0;
    };
    designCallees().qacalc = [this](const ElementInputs& in, float&, StepTable& t, StepMarks&,
                                    ElementResults& out, int& st) {
      ++elements;
      out.HUARB = 100.0f;
      out.PGTSL = -50.0f;
      out.TTTSL = in.SHTSL / 2000.0f;
      out.XGTSL = 0.0f;
      t(in.KTUSP, 4) = 500.0f;
      t(in.KTUSP, 5) = 200.0f;
      t(in.KTUSP, 6) = 100.0f;
      st = 2;
    };
    qcntrl.JPHARQ = 1;
    qcntrl.JPHTSQ = 1;
    qgunit.JFOTSQ = 1;
    qgtube.NTUSPQ = 100;
    qgtube.ZDTUSQ = 0.1f;
    qgtube.DITUEQ(1) = 0.025f;
    qgtube.DITUIQ(1) = 0.02f;
    qgbund.NTURMQ = 1;
    st.GDTSI = 1000.0f;
    st.PSARI = 101325.0f;
    st.PSARO = 101000.0f;
    st.PSTSI = 5e5f;
    st.PSTSO = 4e5f;
    st.TTTSI = 360.0f;
    st.TTTSO = 330.0f;
    st.SHTSI = 2000.0f * 360.0f;
    st.SHTSO = 2000.0f * 330.0f;
    st.TTARI = 300.0f;
    setAirOutlet(340.0f);
    L(1) = 8.0f;
    L(2) = 9.6f;
    L(3) = 7.2f;
  }
  void setAirOutlet(float t) {
    st.TTARO = t;
    float hd = 0, td = 0, ta = st.TTARI;
    int s = 2;
    XXTHG(0.0f, st.PSARI, st.SHARI, ta, hd, td, 1, 1, s);
    ta = t;
    XXTHG(0.0f, st.PSARO, st.SHARO, ta, hd, td, 1, 1, s);
  }
  CandidateStreams st;
  FArray<float, 3> L;
  int elements = 0;
};

TEST_F(DesignCandidate, ReachesTheOutletWithinTheLengthBounds) {
  for (const int orientation : {1, 2}) {
    qgunit.JFOTSQ = orientation;
    // Flows the same way: the X-side leaves below the tube-side outlet.
    if (orientation == 2) setAirOutlet(320.0f);
    FArray<float, 3> lengths = L;
    float F = 0.05f;
    CandidateResult out;
    bool retry = true;
    int status = 2;
    MDTPGF(st, lengths, 1, F, out, false, retry, status);
    ASSERT_EQ(status, 2) << orientation;
    EXPECT_FALSE(retry);
    EXPECT_GE(out.ZDTUC, lengths(3));
    EXPECT_LE(out.ZDTUC, lengths(2));
    EXPECT_NEAR(out.GXTS, F / (0.7853975f * 0.0004f), 1e-2f);
    EXPECT_FLOAT_EQ(out.PGTSAV, -50.0f);
    EXPECT_NEAR(out.HTTDC, 1.0f / (1.0f / 100.0f - 1.0f / 200.0f), 1e-3f);
    EXPECT_FLOAT_EQ(out.HUTXL, 100.0f);
    // The X-side flow of the element from the overall balance.
    EXPECT_NEAR(upunit.GFARBU / 100.0f * (st.SHARO - st.SHARI), (st.SHTSI - st.SHTSO) * F,
                1e-2f * (st.SHTSI - st.SHTSO) * F);
  }
}

// A candidate slower than the search's smallest inlet velocity VUTDNQ is not
// printed as a design; its averages still come back for the laws. The
// candidate ends at 0.081 m/s.
TEST_F(DesignCandidate, ACandidateBelowTheSmallestVelocityIsNoDesign) {
  constexpr int kPrinter = 63;
  ASSERT_TRUE(platform::openUnitMemory(kPrinter, "printer"));
  qdvice.MLNPRQ = kPrinter;
  qdvice.MWOUTQ = 2;
  for (const float smallest : {0.05f, 0.5f}) {
    SCOPED_TRACE(smallest);
    qdesgn.VUTDNQ = smallest;
    const std::size_t before = platform::memoryRecords(kPrinter)->size();
    FArray<float, 3> lengths = L;
    float F = 0.05f;
    CandidateResult out;
    bool retry = false;
    int status = 2;
    MDTPGF(st, lengths, 1, F, out, false, retry, status);
    ASSERT_EQ(status, 2);
    const float velocity = out.GXTS / st.GDTSI;
    EXPECT_NEAR(velocity, 0.0812f, 0.001f);
    EXPECT_NEAR(out.HTTDC, 1.0f / (1.0f / 100.0f - 1.0f / 200.0f), 1e-3f) << "averages";
    const std::vector<std::string>& printed = *platform::memoryRecords(kPrinter);
    const auto from = printed.begin() + static_cast<std::ptrdiff_t>(before);
    const bool titled = std::any_of(from, printed.end(), [](const std::string& l) {
      return l.find("DESIGN RESULTS FOR THE LONGEST TUBE LENGTH") != std::string::npos;
    });
    EXPECT_EQ(titled, smallest < velocity);
    if (smallest > velocity) {
      EXPECT_EQ(printed.size(), before) << "no line at all";
    }
  }
}

TEST_F(DesignCandidate, ApproachAndAttempts) {
  // An X-side outlet 1 K from the tube-side inlet: too close an approach asks
  // for a lower X-side outlet temperature, unless the flows run the same way.
  setAirOutlet(359.0f);
  FArray<float, 3> lengths = L;
  float F = 0.05f;
  CandidateResult out;
  bool retry = false;
  int status = 2;
  MDTPGF(st, lengths, 1, F, out, false, retry, status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(retry);
  qgunit.JFOTSQ = 2;
  setAirOutlet(328.0f);
  lengths = L;
  F = 0.05f;
  MDTPGF(st, lengths, 1, F, out, false, retry, status);
  EXPECT_FALSE(retry) << "no approach test when the flows run the same way";
  qgunit.JFOTSQ = 1;
  // Bounds that no length meets: the 40th attempt stops with 3515.
  setAirOutlet(340.0f);
  lengths(2) = 0.5f;
  lengths(3) = 0.6f;
  F = 0.05f;
  retry = false;
  MDTPGF(st, lengths, 1, F, out, false, retry, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3515});
  EXPECT_EQ(recordOf(3515).intValues(1), 41);
}

}  // namespace
}  // namespace keld::engine
